#include "analysis/cost_lines.h"

#include "analysis/line_columns.h"
#include "analysis/log_state.h"
#include "analysis/session.h"
#include "config/log_types.h"
#include "foundation/money.h"

namespace qv {

using cols::At;
using cols::Ch;

namespace {

// One of the two layouts of the charge line: a blank or quote at K, 'R' and
// 'T' further right, then "C:<units>" or "Free" at FieldCol. Out of line, as
// is the amount of a "Charge:" line: every line of a day is tested for a
// charge, and the test alone then needs no frame for the amounts.
[[gnu::noinline]] bool ChargeForm(std::string_view Line, int FieldCol, double& Cost,
                                  double UnitPrice) {
    if (At(Line, FieldCol, "C:") && Ch(Line, FieldCol + 2) != ' ') {
        Cost = StrToReal(cols::Slice(Line, FieldCol + 2, 5)) * UnitPrice;
        return true;
    }
    if (At(Line, FieldCol, "Free") && Cost == COST_NOT_COMPUTED) {
        Cost = 0;
        return true;
    }
    return false;
}

// The amount of a "Charge:" line at K + 15.
[[gnu::noinline]] bool ChargeAmount(std::string_view Line, int K, double& Cost, uint8_t Direction,
                                    double UnitPrice) {
    if (!At(Line, K + 15, " 0")) {
        Cost = StrToReal(cols::Slice(Line, K + 15, 7)) * UnitPrice;
        return true;
    }
    if (Cost == COST_NOT_COMPUTED && Direction == DIR_INBOUND) {
        Cost = 0;
        return true;
    }
    return false;
}

// The amount behind Marker: up to 5 characters, trimmed, to the first blank.
bool FeeAfter(std::string_view Line, std::string_view Marker, double& Cost) {
    const size_t at = Line.find(Marker);
    if (at == std::string_view::npos) return false;
    std::string_view amount = TrimBlanksView(Line.substr(at + Marker.size(), 5));
    amount = cols::CutAt(amount, " ");
    const double value = StrToReal(CentsToDecimal(amount));
    if (value == 0) return false;
    Cost = value;
    return true;
}

} // namespace

std::string CentsToDecimal(std::string_view Text) {
    if (Text.empty() || Text.find_first_of(",.") != std::string_view::npos)
        return std::string(Text);
    if (Text.size() == 1) return "0,0" + std::string(Text);
    if (Text.size() == 2) return "0," + std::string(Text);
    std::string out(Text.substr(0, Text.size() - 2));
    out += ',';
    out += Text.substr(Text.size() - 2);
    return out;
}

bool ParseChargeLine(std::string_view Line, uint8_t Type, uint8_t Column, double& Cost,
                     uint8_t Direction, double UnitPrice) {
    const int K = Type == MAILER_TM ? 1 : Column;
    const int length = static_cast<int>(Line.size());
    bool set = false;
    if (length > K + 32 && Ch(Line, K) == ' ' && Ch(Line, K + 14) == 'R' && Ch(Line, K + 23) == 'T')
        set |= ChargeForm(Line, K + 30, Cost, UnitPrice);
    if (length > K + 23 && Ch(Line, K) == '\'' && Ch(Line, K + 5) == 'R' && Ch(Line, K + 14) == 'T')
        set |= ChargeForm(Line, K + 21, Cost, UnitPrice);
    if (length > K + 11 && At(Line, K + 3, "Charge:")) {
        set |= ChargeAmount(Line, K, Cost, Direction, UnitPrice);
    }
    return set;
}

bool ParseChargeLine(std::string_view Line, double& Cost, uint8_t Direction, double UnitPrice) {
    return ParseChargeLine(Line, CurMailerType, MsgColumn, Cost, Direction, UnitPrice);
}

bool ParseFeeLine(std::string_view Line, uint8_t Type, uint8_t Column, double& Cost) {
    const int C = Column;
    if (Type == MAILER_BINK) {
        bool set = false;
        if (At(Line, C, "Seconds:") && !cols::Contains(Line, "Ext Mail")) {
            set |= FeeAfter(Line, " Fee:", Cost);
            set |= FeeAfter(Line, "RFee:", Cost);
        } else if (At(Line, C, "Sekunden:")) {
            set |= FeeAfter(Line, " Kosten:", Cost);
            set |= FeeAfter(Line, "AKosten:", Cost);
        }
        return set;
    }
    if (Type == MAILER_MM) {
        if (Ch(Line, 1) != '#' || !At(Line, C, "Transfer")) return false;
        const size_t at = Line.find("Cost:");
        if (at == std::string_view::npos) return false;
        const std::string_view amount =
            TrimBlanksView(cols::From(Line, static_cast<int>(at) + 1 + 6));
        Cost = StrToReal(CentsToDecimal(amount));
        return true;
    }
    return false;
}

bool ParseFeeLine(std::string_view Line, double& Cost) {
    return ParseFeeLine(Line, CurMailerType, MsgColumn, Cost);
}

} // namespace qv
