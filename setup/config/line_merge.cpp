#include "setup/config/line_merge.h"

#include <algorithm>
#include <vector>

#include "config/keyword_rows.h"
#include "foundation/strings.h"
#include "setup/config/config_write.h"
#include "setup/config/keyword_table.h"

namespace qv::setup {

namespace {

// The row of a key made of fields; nullptr for a key of one value.
const KeywordRow_T* FieldsRow(const LineKey_T& Key) {
    if (Key.Section == 0) {
        const KeywordRow_T& Row = RowOf(KeywordTable()[static_cast<size_t>(Key.Index)].Id);
        return Row.Fields.empty() ? nullptr : &Row;
    }
    if (Key.Section == 2) return FindKeywordRow("COST " + std::string(COST_ITEMS[Key.Index]));
    return nullptr;
}

// Where the value of a line begins: after the keyword, a COST item and a
// task's "[n]".
size_t ValueStart(const LineKey_T& Key, std::string_view Line) {
    std::string_view Rest = Line;
    TakeWord(Rest);
    if (Key.Section == 2) TakeWord(Rest);
    if ((Key == LineKey_T{0, kw::MAILER_LOG} || Key == LineKey_T{0, kw::BBS_LOG}) &&
        Rest.starts_with('[')) {
        const size_t Close = Rest.find(']');
        Rest = Close == std::string_view::npos ? std::string_view()
                                               : TrimLeadingBlanksView(Rest.substr(Close + 1));
    }
    return Line.size() - Rest.size();
}

// The key line Text reads as, written as the setup writes it; empty when it
// gives no entry.
std::string ReadsAs(const LineKey_T& Key, std::string_view Text) {
    SetupConfig_T Scratch;
    SetViewerDefaults(Scratch, false);
    ListFirstSeen_T Lists;
    std::string_view Value = Text;
    TakeWord(Value);
    if (Key.Section == 2) {
        LineKey_T Found;
        if (ParseCostValue(Scratch, Value, Found, "", Lists).Outcome != ParseOutcome::Stored ||
            !(Found == Key))
            return {};
    } else if (ParseKeywordValue(Scratch, Key.Index, Value, Lists).Outcome !=
               ParseOutcome::Stored) {
        return {};
    }
    // The general log line of a scratch record is empty: the entry read is
    // the one group with a line.
    for (const std::vector<std::string>& Group : KeyLines(Scratch, Key, nullptr))
        if (!Group.empty()) return Group.back();
    return {};
}

} // namespace

std::optional<std::string> MergeEditedLine(const LineKey_T& Key, std::string_view Now,
                                           std::string_view Before, std::string_view Source) {
    const KeywordRow_T* Row = FieldsRow(Key);
    if (Row == nullptr) return std::nullopt;
    const size_t NowAt = ValueStart(Key, Now), BeforeAt = ValueStart(Key, Before),
                 SourceAt = ValueStart(Key, Source);
    const std::vector<std::string_view> NowF = SplitRowFields(*Row, Now.substr(NowAt));
    const std::vector<std::string_view> BeforeF = SplitRowFields(*Row, Before.substr(BeforeAt));
    const std::vector<std::string_view> SourceF = SplitRowFields(*Row, Source.substr(SourceAt));
    const auto At = [](const std::vector<std::string_view>& F, size_t I) {
        return I < F.size() ? TrimTrailingBlanksView(F[I]) : std::string_view();
    };
    std::vector<std::string> Fields;
    const size_t Count = std::max(NowF.size(), BeforeF.size());
    for (size_t I = 0; I < Count; ++I) {
        // A field the file does not have and the edit did not give stays
        // away (",-" for "not case-sensitive", an empty colour).
        const bool Untouched = At(NowF, I) == At(BeforeF, I);
        Fields.emplace_back(!Untouched           ? At(NowF, I)
                            : I < SourceF.size() ? SourceF[I]
                                                 : std::string_view());
    }
    // What the file has beyond what the setup writes (empty fields at the
    // end of a log line, a comment) stays.
    for (size_t I = Count; I < SourceF.size(); ++I)
        Fields.emplace_back(SourceF[I]);
    // Between words an empty field is no field at all: a price the edit
    // took away leaves no blank at the line's end.
    while (!Fields.empty() && Fields.back().empty() &&
           (Fields.size() > SourceF.size() || Row->Separator == ' '))
        Fields.pop_back();
    const std::string_view Prefix = Now.substr(0, NowAt) == Before.substr(0, BeforeAt)
                                        ? Source.substr(0, SourceAt)
                                        : Now.substr(0, NowAt);
    std::string Line(Prefix);
    // A line whose value began right after the keyword needs the blank back.
    if (!Line.empty() && Line.back() != ' ' && Line.back() != '\t') Line += ' ';
    Line += JoinRowFields(*Row, Fields);
    // A value the setup holds as read may have no line of its own that reads
    // back as it (an address cut at its width just after a blank): the
    // merged line, which keeps what followed, then reads as Now itself.
    const std::string Reads = ReadsAs(Key, Line);
    if (Reads != Now && Reads != ReadsAs(Key, Now)) return std::nullopt;
    return Line;
}

} // namespace qv::setup
