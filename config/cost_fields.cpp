#include "config/cost_fields.h"

#include <algorithm>
#include <vector>

#include "config/cfg_text.h"
#include "config/keyword_rows.h"
#include "foundation/money.h"
#include "foundation/numbers.h"
#include "foundation/strings.h"

namespace qv {

TariffNode_T ReadCostNodeFields(std::string_view Value) {
    const RowValue_T W("COST NODES", Value);
    return {W.Cut(0), StrToByte(W.At(1))};
}

CostZoneFields_T ReadCostZoneFields(std::string_view Value) {
    const RowValue_T W("COST ZONE", Value);
    CostZoneFields_T Z;
    Z.Zone = StrToByte(W.At(0));
    Z.From = W.Cut(1);
    Z.To = W.Cut(2);
    Z.UnitSeconds = StrToReal(W.At(3));
    Z.Days = W.Cut(4);
    Z.PriceText = std::string(W.At(5));
    Z.Price = PriceValue(Z.PriceText);
    return Z;
}

std::optional<CostItem> CostItemByWord(std::string_view Word) {
    const std::string Upper = UpCaseAscii(Word);
    for (size_t I = 0; I < std::size(COST_ITEM_WORDS); ++I)
        if (Upper == COST_ITEM_WORDS[I]) return static_cast<CostItem>(I);
    return std::nullopt;
}

double PriceValue(std::string_view Word) {
    return StrToReal(Word);
}

double UnitPriceValue(std::string_view Value) {
    std::string_view Rest = Value;
    return PriceValue(TakeWord(Rest));
}

uint8_t ZoneDaysOf(std::string_view Days) {
    if (Days.empty()) return ZONE_EVERY_DAY;
    if (Days.size() == 7 && Days.find_first_not_of("+-") == std::string_view::npos) {
        uint8_t Mask = 0;
        for (size_t I = 0; I < 7; ++I)
            if (Days[I] == '+') Mask |= static_cast<uint8_t>(1u << (6 - I));
        return Mask;
    }
    return UpCaseAscii(Days) == "HOLIDAY" ? ZONE_HOLIDAY : 0;
}

CostHolidayFields_T ReadCostHolidayFields(std::string_view Value) {
    const RowValue_T W("COST HOLIDAY", Value);
    const std::string_view Word = W.At(0);
    CostHolidayFields_T H;
    H.DayMonth = W.Cut(0);
    H.Day = StrToByte(Word.substr(0, 2));
    H.Month = StrToByte(Word.substr(std::min<size_t>(2, Word.size()), 2));
    H.Valid = H.Day != NOT_SET_BYTE && H.Month != NOT_SET_BYTE;
    return H;
}

} // namespace qv
