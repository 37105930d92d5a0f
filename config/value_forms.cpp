#include "config/value_forms.h"

#include "config/choices.h"
#include "config/config_records.h"
#include "foundation/numbers.h"
#include "foundation/strings.h"

namespace qv {

std::string_view ValueWord(std::string_view Value) {
    std::string_view Rest = Value;
    return TakeWord(Rest);
}

int32_t NumberValue(std::string_view Value) {
    return StrToLong(ValueWord(Value));
}

bool SwitchValue(std::string_view Value) {
    return IsSwitchOn(Value);
}

char FirstLetterOf(std::string_view Value) {
    return Value.empty() ? '\0' : UpCaseAsciiChar(Value.front());
}

std::string_view QuotedTextValue(std::string_view Value) {
    return StripQuotesView(TrimTrailingBlanksView(Value));
}

CutLogKinds_T CutLogKindsValue(std::string_view Value) {
    const std::string Letters = UpCaseAscii(Value.substr(0, 3));
    CutLogKinds_T Kinds;
    Kinds.Mailer = Letters.find('M') != std::string::npos;
    Kinds.Bbs = Letters.find('B') != std::string::npos;
    Kinds.Other = Letters.find('L') != std::string::npos;
    if (!Kinds.Mailer && !Kinds.Bbs && !Kinds.Other) return CutLogKinds_T{};
    return Kinds;
}

std::string QuotedTextForm(std::string_view Text) {
    // A line's value begins at its first non-blank character.
    const bool LeadingBlank = !Text.empty() && (Text.front() == ' ' || Text.front() == '\t');
    if (QuotedTextValue(Text) == Text && !LeadingBlank) return std::string(Text);
    return "\"" + std::string(Text) + "\"";
}

bool DetectLinesValue(std::string_view Value) {
    return UpCaseAscii(Value.substr(0, LINES_DETECT_WORD.size())) == LINES_DETECT_WORD;
}

bool SplitTaskValue(std::string_view& Value, int& Task) {
    Task = -1;
    if (Value.empty() || Value.front() != '[') return true;
    const size_t Close = Value.find(']');
    const int32_t Number = StrToLong(
        Value.substr(1, Close == std::string_view::npos ? std::string_view::npos : Close - 1));
    if (Number == NOT_SET_LONG || Number < 0 || Number > LAST_TASK) return false;
    Task = Number;
    Value = Close == std::string_view::npos ? std::string_view()
                                            : TrimLeadingBlanksView(Value.substr(Close + 1));
    return true;
}

std::optional<FaxLog_T> FaxLogKindByName(std::string_view Kind) {
    const std::string Upper = UpCaseAscii(Kind);
    // "INTERNAL" as written in old files: INTERN... is enough.
    if (Upper.starts_with("INTERN")) return FaxLog_T::internal;
    if (Upper.starts_with("TM")) return FaxLog_T::tm;
    for (const Choice_T& Known : FAX_LOG_KINDS)
        if (Known.Value != static_cast<uint8_t>(FaxLog_T::internal) &&
            Upper.starts_with(UpCaseAscii(Known.Word)))
            return static_cast<FaxLog_T>(Known.Value);
    return std::nullopt;
}

NewMailMode_T NewMailFlagMode(std::string_view Value) {
    const char Letter = FirstLetterOf(Value);
    return {Letter == 'J' || Letter == 'L' || Letter == 'Y', Letter != 'L'};
}

uint8_t OnlineUserLogValue(std::string_view Value) {
    const char Letter = FirstLetterOf(Value);
    return Letter == 'B' ? 1 : Letter == 'M' ? 2 : 3;
}

bool StartAppWindowedValue(std::string_view Value) {
    return FirstLetterOf(Value) == 'W';
}

} // namespace qv
