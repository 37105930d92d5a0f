#include "setup/config/config_parse.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <type_traits>

#include "config/colors.h"
#include "config/config_reader.h"
#include "config/cost_fields.h"
#include "config/highlight_rules.h"
#include "config/keyword_rows.h"
#include "config/list_fields.h"
#include "config/record_texts.h"
#include "config/value_forms.h"
#include "config/value_rows.h"
#include "foundation/money.h"
#include "foundation/numbers.h"
#include "foundation/strings.h"
#include "setup/config/config_fields.h"
#include "setup/config/keyword_table.h"

namespace qv::setup {

namespace {

std::string Cut(std::string_view S, size_t Width) {
    return std::string(S.substr(0, Width));
}

// A list keyword's list is emptied at its first line of a reading; a line
// beyond the capacity gives nothing and stays in the file as written.
template <typename T>
bool RoomFor(std::vector<T>& List, size_t Capacity, bool& Seen, ParseResult_T& Result) {
    if (!Seen) {
        List.clear();
        Seen = true;
    }
    if (List.size() >= Capacity) {
        Result.Outcome = ParseOutcome::Kept;
        return false;
    }
    Result.Entry = static_cast<int>(List.size());
    return true;
}

uint8_t ArcModeOf(arc_t Mode) {
    return Mode == arc_t::arc ? ARC_YES : Mode == arc_t::noarc ? ARC_NO : ARC_DEFAULT;
}

// A cut number the line leaves empty (or gives no number) is held empty: the
// viewer takes the global CUT_* value for it, where -1 would never cut.
CutNumber_T CutNumberOf(int32_t N) {
    if (N == NOT_SET_LONG) return std::nullopt;
    return N;
}

// LOG as the viewer reads it: path, title (always the second field, even
// when it reads like a cut style), then the cut style, the archive word and
// four numbers.
SetupLog_T ParseLogEntry(std::string_view Value) {
    const LogLineFields_T F = ReadLogLineFields(KeywordId::LOG, Value);
    SetupLog_T Log;
    Log.Path = Cut(F.Path, SETUP_TEXT_LEN);
    Log.Title = Cut(F.Title, SETUP_TEXT_LEN);
    LogListEntry_T Settings;
    ParseLogCutSettings(F.CutFields, Settings);
    Log.CutStyle = Settings.CutStyle == cutstyle_t::fdstyle     ? CUT_FD
                   : Settings.CutStyle == cutstyle_t::binkstyle ? CUT_BINK
                   : Settings.CutStyle == cutstyle_t::sizeonly  ? CUT_SIZE_ONLY
                                                                : CUT_NONE;
    Log.ArcMode = ArcModeOf(Settings.ArcMode);
    Log.Cut1 = CutNumberOf(Settings.CutSizeAbove);
    Log.Cut2 = CutNumberOf(Settings.CutToSize);
    Log.Cut3 = CutNumberOf(Settings.CutAfterDays);
    Log.Cut4 = CutNumberOf(Settings.CutDays);
    return Log;
}

// MAILER_LOG and BBS_LOG as the viewer reads them: path, title, then the
// archive word and four numbers, each of which may be left empty. The
// viewer cuts such a log in the date form of its mailer or BBS, by the
// numbers the line gives and the global ones for those it leaves empty: the
// log is held with a dated cut style whatever fields the line has.
SetupLog_T ParseTaskLog(std::string_view Value) {
    const LogLineFields_T F = ReadLogLineFields(KeywordId::MAILER_LOG, Value);
    SetupLog_T Log;
    Log.Path = Cut(F.Path, SETUP_TEXT_LEN);
    Log.Title = Cut(F.Title, SETUP_TEXT_LEN);
    CutSettings_T Settings;
    ParseCutSettings(F.CutFields, Settings);
    Log.ArcMode = ArcModeOf(Settings.ArcMode);
    Log.Cut1 = CutNumberOf(Settings.CutSizeAbove);
    Log.Cut2 = CutNumberOf(Settings.CutToSize);
    Log.Cut3 = CutNumberOf(Settings.CutAfterDays);
    Log.Cut4 = CutNumberOf(Settings.CutDays);
    Log.CutStyle = CUT_FD;
    return Log;
}

// REPORT_TO as the viewer reads it; the template's text is kept as written.
SetupRecipient_T ParseRecipient(std::string_view Value) {
    SetupRecipient_T R = ReadReportToFields(Value);
    R.Template.resize(std::min(R.Template.size(), SETUP_TEXT_LEN));
    return R;
}

// A rule's column as the viewer reads it: none or 0 is anywhere (held as
// 0); false for a column no log line reaches, which the viewer drops.
bool ReadRulePos(const RowValue_T& F, size_t I, uint8_t& Pos) {
    const NumberField_T N = F.Number(I);
    if (N.Status == NumberRead::OutOfRange) return false;
    Pos = N.Status == NumberRead::Ok ? static_cast<uint8_t>(N.Value) : 0;
    return true;
}

// A highlight rule: text[,pos],fg,bg,flag, read by its row. A colour the
// viewer leaves unchanged (none given, or a word that is no colour) is held
// as such. False for a rule the viewer drops.
bool ParseHighlight(KeywordId Keyword, std::string_view Value, bool WithPos,
                    HighlightEntry_T& Entry) {
    const RowValue_T F(Keyword, Value);
    Entry.Text = Cut(StripQuotesView(F.At(0)), SETUP_RULE_TEXT_LEN);
    if (Entry.Text.empty()) return false;
    size_t I = 1;
    if (WithPos && !ReadRulePos(F, I++, Entry.Pos)) return false;
    const uint8_t Fg = FgColorByName(TrimTrailingBlanksView(F.At(I++)));
    const uint8_t Bg = BgColorByName(TrimTrailingBlanksView(F.At(I++)));
    Entry.Keep = static_cast<uint8_t>((Fg > 15 ? KEEP_FG : 0) | (Bg > 15 ? KEEP_BG : 0));
    Entry.Attr = static_cast<uint8_t>((Fg > 15 ? 0 : Fg) + 16 * (Bg > 15 ? 0 : Bg));
    // Only a "+" makes the rule case-sensitive to the viewer.
    Entry.Plus = F.At(I).starts_with('+');
    return true;
}

// A number held as the viewer uses it (SAVER 99 is 59, REREAD_INT -5 is 1,
// SAVER off is 0), within what the member can hold. False when the line
// changes nothing (LINES four). A value the line leaves not set is held as
// what means the same to the viewer: a cut value as -1 (no cut, as the log
// entries hold it), MAX_TASKS and WEEKLY_STAT_ON as the keyword's default
// (one task; no weekly statistics).
template <typename T> bool StoreNumber(T& Field, const ValueRow_T& Row, std::string_view Value) {
    std::optional<int32_t> Used = NumberByValueRow(Row, Value);
    if (!Used) return false;
    if (*Used == NOT_SET_LONG) Used = -1;
    // (The intervals' 255 for no number is 255 seconds, a word's value.)
    if (std::is_same_v<T, uint8_t> && *Used == CFG_NOT_SET_BYTE &&
        NumberField(Row)->NotGiven == CFG_NOT_SET_BYTE)
        Used = NumberByValueRow(Row, DefaultValueText(Row.Id).value_or(""));
    if (!Used) return false;
    Field = static_cast<T>(
        std::clamp<int64_t>(*Used, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    return true;
}

ParseResult_T ParseSimple(SetupConfig_T& Config, const SimpleField_T& Field, std::string_view Value,
                          bool& Seen) {
    const ValueRow_T& Row = *Field.Row;
    switch (Field.Type) {
    case FieldType::Text: {
        std::optional<std::string> Text = TextByRow(Row, Value);
        // A value the viewer refuses leaves what an earlier line set.
        if (!Text) return {ParseOutcome::Kept};
        if (Row.Lines == LineRule::First) {
            // A line after one that gave a value is not read by the viewer.
            if (Seen && !(Config.*Field.Text).empty()) return {ParseOutcome::Kept};
            Seen = true;
        } else if (Row.Lines == LineRule::Every) {
            // The viewer gathers every line; the setup edits the first and
            // keeps the others as they are.
            if (Seen) return {ParseOutcome::Kept};
            Seen = true;
        }
        Config.*Field.Text = std::move(*Text);
        break;
    }
    case FieldType::Flag:
        Config.*Field.Byte = SwitchByRow(Row, Value);
        break;
    case FieldType::Byte:
        if (!StoreNumber(Config.*Field.Byte, Row, Value)) return {ParseOutcome::Kept};
        break;
    case FieldType::Word:
        if (!StoreNumber(Config.*Field.Word, Row, Value)) return {ParseOutcome::Kept};
        break;
    case FieldType::Long:
        if (!StoreNumber(Config.*Field.Long, Row, Value)) return {ParseOutcome::Kept};
        break;
    }
    return {};
}

// Index of the per-task entry for Task in List, appended when there is none.
template <typename T> int TaskEntry(std::vector<T>& List, int Task) {
    for (size_t I = 0; I < List.size(); ++I)
        if (List[I].Task == Task) return static_cast<int>(I);
    List.emplace_back();
    List.back().Task = static_cast<uint8_t>(Task);
    return static_cast<int>(List.size() - 1);
}

// MAILER, BBS, MAILER_LOG, BBS_LOG: the general line sets every task and
// ends what earlier "[n]" lines said; a "[n]" line sets task n alone.
ParseResult_T ParsePerTask(SetupConfig_T& Config, int Index, std::string_view Value, bool& Seen) {
    int Task = -1;
    if (!SplitTaskValue(Value, Task)) return {ParseOutcome::Kept};
    ParseResult_T Result;
    Result.Task = Task;
    const bool IsLog = Index == kw::MAILER_LOG || Index == kw::BBS_LOG;
    if (Task < 0) {
        if (IsLog) {
            (Index == kw::MAILER_LOG ? Config.MailerLog : Config.BbsLog) = ParseTaskLog(Value);
            (Index == kw::MAILER_LOG ? Config.MailerLogTasks : Config.BbsLogTasks).clear();
            // The general line is the first of the log's lines.
            Result.Entry = 0;
        } else {
            ParseSimple(Config, *SimpleField(Index), Value, Seen);
            (Index == kw::MAILER ? Config.MailerTasks : Config.BbsTasks).clear();
        }
        return Result;
    }
    if (IsLog) {
        auto& List = Index == kw::MAILER_LOG ? Config.MailerLogTasks : Config.BbsLogTasks;
        const int At = TaskEntry(List, Task);
        List[static_cast<size_t>(At)].Log = ParseTaskLog(Value);
        Result.Entry = At + 1;
    } else {
        auto& List = Index == kw::MAILER ? Config.MailerTasks : Config.BbsTasks;
        const int At = TaskEntry(List, Task);
        List[static_cast<size_t>(At)].Code = *TextByRow(*SimpleField(Index)->Row, Value);
        Result.Entry = At + 1;
    }
    return Result;
}

} // namespace

int ColourNumber(std::string_view Word) {
    const uint8_t Colour = FgColorByName(Word);
    return Colour <= 15 ? Colour : -1;
}

int ColorAreaNumber(std::string_view Word) {
    const std::string Upper = UpCaseAscii(Word);
    for (size_t I = 0; I < COLOR_AREAS; ++I)
        if (Upper == ColorAreas()[I].Name) return static_cast<int>(I);
    return -1;
}

int CostItemNumber(std::string_view Word) {
    const std::optional<CostItem> Item = CostItemByWord(Word);
    return Item ? static_cast<int>(*Item) : -1;
}

ParseResult_T ParseKeywordValue(SetupConfig_T& Config, int Index, std::string_view Value,
                                ListFirstSeen_T& Lists) {
    ParseResult_T Result;
    bool& Seen = Lists.Seen[0][Index];
    if (Index == kw::MAILER || Index == kw::BBS || Index == kw::MAILER_LOG || Index == kw::BBS_LOG)
        return ParsePerTask(Config, Index, Value, Seen);
    if (const SimpleField_T* Field = SimpleField(Index))
        return ParseSimple(Config, *Field, Value, Seen);
    switch (Index) {
    case kw::START_APP: {
        // The viewer knows only W (a window); F and any other word mean none.
        Config.StartApp = StartAppWindowedValue(Value) ? 2 : 1;
        break;
    }
    case kw::EXT_MAILER:
        if (RoomFor(Config.ExtMailers, MAX_EXT_MAILERS, Seen, Result))
            Config.ExtMailers.push_back(*TextByRow(RowOf(KeywordId::EXT_MAILER), Value));
        break;
    case kw::AKA:
        if (RoomFor(Config.Aka, MAX_SETUP_AKAS, Seen, Result))
            Config.Aka.push_back(RowValue_T(KeywordId::AKA, ValueWord(Value)).Text(0));
        break;
    case kw::BBS_SUBST: {
        // As the viewer reads it: a task that is none, or a substitute that
        // is no task, leaves the line without effect; a substitute that is
        // no number ("NO", "NONE") means no BBS log.
        const RowValue_T F(KeywordId::BBS_SUBST, Value);
        const NumberField_T From = F.Number(0);
        const NumberField_T To = F.Number(1);
        if (From.Status != NumberRead::Ok ||
            (To.Status == NumberRead::OutOfRange && To.Value != NO_TASK))
            return {ParseOutcome::Kept};
        if (RoomFor(Config.BbsSubst, MAX_SETUP_BBS_SUBST, Seen, Result))
            Config.BbsSubst.push_back(
                {static_cast<uint8_t>(From.Value),
                 To.Status == NumberRead::Ok ? static_cast<uint8_t>(To.Value) : SUBST_NONE});
        break;
    }
    case kw::LOG:
        if (RoomFor(Config.Log, MAX_SETUP_LOGS, Seen, Result))
            Config.Log.push_back(ParseLogEntry(Value));
        break;
    case kw::FAX_LOG: {
        // Another word keeps the kind as it was, as the viewer does.
        FaxLogFields_T F = ReadFaxLogFields(Value);
        if (F.Kind) Config.FaxLogKind = static_cast<uint8_t>(*F.Kind);
        Config.FaxLogPath = Cut(F.Path, SETUP_TEXT_LEN);
        Config.FaxLogTitle = std::move(F.Title);
        break;
    }
    case kw::FAX_CALLER:
        if (RoomFor(Config.FaxCaller, MAX_SETUP_FAX_CALLERS, Seen, Result)) {
            Config.FaxCaller.push_back(ReadFaxCallerFields(Value));
        }
        break;
    case kw::REPLACE_IN_FAXNR:
        if (RoomFor(Config.ReplaceInFaxNr, MAX_SETUP_FAX_REPLACE, Seen, Result)) {
            Config.ReplaceInFaxNr.push_back(ReadFaxNrReplaceFields(Value));
        }
        break;
    case kw::REPORT_TO:
        if (RoomFor(Config.ReportTo, MAX_SETUP_RECIPIENTS, Seen, Result))
            Config.ReportTo.push_back(ParseRecipient(Value));
        break;
    case kw::HIDE_LINE: {
        const RowValue_T F(KeywordId::HIDE_LINE, Value);
        HideLineEntry_T E;
        E.Text = Cut(StripQuotesView(F.At(0)), SETUP_RULE_TEXT_LEN);
        // A rule the viewer drops stays as written.
        if (E.Text.empty() || !ReadRulePos(F, 1, E.Pos)) return {ParseOutcome::Kept};
        // Only a "+" makes the rule case-sensitive to the viewer.
        E.Plus = F.At(2).starts_with('+');
        if (RoomFor(Config.HideLine, MAX_SETUP_RULES, Seen, Result))
            Config.HideLine.push_back(std::move(E));
        break;
    }
    case kw::HIGHLIGHT_LINE:
    case kw::HIGHLIGHT_IF:
    case kw::HIGHLIGHT: {
        std::vector<HighlightEntry_T>& List = Index == kw::HIGHLIGHT_LINE ? Config.HighlightLine
                                              : Index == kw::HIGHLIGHT_IF ? Config.HighlightIf
                                                                          : Config.Highlight;
        HighlightEntry_T E;
        if (!ParseHighlight(KeywordTable()[static_cast<size_t>(Index)].Id, Value,
                            Index == kw::HIGHLIGHT_LINE, E))
            return {ParseOutcome::Kept};
        if (RoomFor(List, MAX_SETUP_RULES, Seen, Result)) List.push_back(std::move(E));
        break;
    }
    default:
        return {ParseOutcome::Kept};
    }
    return Result;
}

ParseResult_T ParseColorValue(SetupConfig_T& Config, std::string_view Value, LineKey_T& Key) {
    const ColorLineWords_T Words = SplitColorLine(Value);
    const int Area = ColorAreaNumber(Words.Area);
    Key = {};
    if (Area < 0) return {ParseOutcome::Kept};
    Key = {1, Area};
    const ColorArea_T& A = ColorAreas()[static_cast<size_t>(Area)];
    for (size_t I = 0; I < A.Elements.size(); ++I) {
        if (A.Elements[I] != Words.Element) continue;
        // The colours as the viewer reads them: a missing or unknown one is 0.
        Config.Colors[A.First + I] = ParseColorAttr(Words.Colours);
        return {ParseOutcome::Stored, static_cast<int>(I)};
    }
    return {ParseOutcome::Kept};
}

ParseResult_T ParseCostValue(SetupConfig_T& Config, std::string_view Value, LineKey_T& Key,
                             std::string_view LastComment, ListFirstSeen_T& Lists) {
    std::string_view Rest = Value;
    const int Item = CostItemNumber(TakeWord(Rest));
    Key = {};
    if (Item < 0) return {ParseOutcome::Kept};
    Key = {2, Item};
    ParseResult_T Result;
    bool& Seen = Lists.Seen[2][Item];
    switch (Item) {
    case COST_NODES:
        if (RoomFor(Config.CostNodes, MAX_SETUP_COST_NODES, Seen, Result)) {
            Config.CostNodes.push_back(ReadCostNodeFields(Rest));
        }
        break;
    case COST_UNIT:
        // The price's word, which the viewer reads as it reads a zone's price.
        Config.CostUnit = std::string(ValueWord(Rest));
        break;
    case COST_CURRENCY:
        Config.CostCurrency = CutByField(*CostValueField(CostItem::Currency), Rest);
        break;
    case COST_HOLIDAY:
        if (RoomFor(Config.CostHoliday, MAX_SETUP_HOLIDAYS, Seen, Result))
            Config.CostHoliday.push_back(ReadCostHolidayFields(Rest).DayMonth);
        break;
    case COST_ZONE:
        if (RoomFor(Config.CostZone, MAX_SETUP_ZONES, Seen, Result)) {
            CostZoneFields_T F = ReadCostZoneFields(Rest);
            SetupCostZone_T Z;
            Z.Zone = F.Zone;
            Z.From = std::move(F.From);
            Z.To = std::move(F.To);
            Z.UnitSeconds = F.UnitSeconds;
            Z.Days = ZoneDaysOf(F.Days);
            Z.Price = std::move(F.PriceText);
            // A zone's later bands carry the name of its first.
            Z.Name = Cut(LastComment, ZONE_NAME_LEN);
            for (const SetupCostZone_T& Earlier : Config.CostZone)
                if (Z.Name.empty() && Earlier.Zone == Z.Zone) Z.Name = Earlier.Name;
            Config.CostZone.push_back(std::move(Z));
        }
        break;
    case COST_READ_FROM_LOG:
        Config.CostReadFromLog = SwitchValue(Rest);
        break;
    }
    return Result;
}

} // namespace qv::setup
