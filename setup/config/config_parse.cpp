#include "setup/config/config_parse.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

#include "config/colors.h"
#include "config/config_reader.h"
#include "config/value_forms.h"
#include "foundation/numbers.h"
#include "foundation/strings.h"
#include "setup/config/config_fields.h"
#include "setup/config/keyword_table.h"

namespace qv::setup {

namespace {

constexpr std::string_view COLOUR_NAMES[] = {
    "BLACK", "BLUE",  "GREEN",  "CYAN",  "RED",  "MAGENTA",  "BROWN",  "LGRAY",
    "GRAY",  "LBLUE", "LGREEN", "LCYAN", "LRED", "LMAGENTA", "YELLOW", "WHITE"};

std::string Cut(std::string_view S, size_t Width) {
    return std::string(S.substr(0, Width));
}

template <typename T> T ParseWhole(std::string_view S) {
    S = TrimBlanksView(S);
    if (S.empty() || (!IsAsciiDigit(S.front()) && S.front() != '-')) return 0;
    T Value{};
    const auto [End, Error] = std::from_chars(S.data(), S.data() + S.size(), Value);
    if (Error != std::errc() || End != S.data() + S.size()) return 0;
    return Value;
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

// The comma-separated fields of Value, as many as there are.
std::vector<std::string> Fields(std::string_view Value, size_t Max) {
    std::vector<std::string> Out;
    std::string Rest(Value);
    while (Out.size() < Max && (!Rest.empty() || Out.empty()))
        Out.push_back(TakeWordSep(Rest, ','));
    return Out;
}

std::string FieldAt(const std::vector<std::string>& F, size_t I) {
    return I < F.size() ? F[I] : std::string();
}

int32_t CutNumber(std::string_view Field) {
    const std::string_view S = TrimBlanksView(Field);
    if (S.empty()) return -1;
    int32_t Value = 0;
    const auto [End, Error] = std::from_chars(S.data(), S.data() + S.size(), Value);
    return Error == std::errc() && End == S.data() + S.size() ? Value : -1;
}

uint8_t ArcModeOf(std::string_view Field) {
    const std::string Upper = UpCaseAscii(TrimBlanksView(Field));
    if (Upper == "ARC") return ARC_YES;
    if (Upper == "NO_ARC") return ARC_NO;
    return ARC_DEFAULT;
}

uint8_t CutStyleOf(std::string_view Field) {
    const std::string Upper = UpCaseAscii(TrimBlanksView(Field));
    if (Upper == "FD") return CUT_FD;
    if (Upper == "BINK") return CUT_BINK;
    if (Upper == "SIZE_ONLY") return CUT_SIZE_ONLY;
    return CUT_NONE;
}

// LOG: path, [title], cut style, archive word, four numbers.
SetupLog_T ParseLogEntry(std::string_view Value) {
    std::vector<std::string> F = Fields(Value, 8);
    if (CutStyleOf(FieldAt(F, 1)) != CUT_NONE) F.insert(F.begin() + 1, std::string());
    SetupLog_T Log;
    Log.Path = Cut(FieldAt(F, 0), SETUP_TEXT_LEN);
    Log.Title = Cut(FieldAt(F, 1), SETUP_TEXT_LEN);
    Log.CutStyle = CutStyleOf(FieldAt(F, 2));
    Log.ArcMode = ArcModeOf(FieldAt(F, 3));
    Log.Cut1 = CutNumber(FieldAt(F, 4));
    Log.Cut2 = CutNumber(FieldAt(F, 5));
    Log.Cut3 = CutNumber(FieldAt(F, 6));
    Log.Cut4 = CutNumber(FieldAt(F, 7));
    return Log;
}

// MAILER_LOG and BBS_LOG as the viewer reads them: path, title, then the
// archive word and four numbers, each of which may be left empty. A line
// with any of those is held with a cut style, so that the writer gives
// them back.
SetupLog_T ParseTaskLog(std::string_view Value) {
    SetupLog_T Log;
    Log.Path = Cut(TrimTrailingBlanksView(TakeField(Value, ',')), SETUP_TEXT_LEN);
    Log.Title = Cut(TrimTrailingBlanksView(TakeField(Value, ',')), SETUP_TEXT_LEN);
    CutSettings_T Settings;
    ParseCutSettings(Value, Settings);
    const auto Number = [](int32_t N) { return N == NOT_SET_LONG ? -1 : N; };
    Log.ArcMode = Settings.ArcMode == arc_t::arc     ? ARC_YES
                  : Settings.ArcMode == arc_t::noarc ? ARC_NO
                                                     : ARC_DEFAULT;
    Log.Cut1 = Number(Settings.CutSizeAbove);
    Log.Cut2 = Number(Settings.CutToSize);
    Log.Cut3 = Number(Settings.CutAfterDays);
    Log.Cut4 = Number(Settings.CutDays);
    const bool AnyCut = Log.ArcMode != ARC_DEFAULT || Log.Cut1 != -1 || Log.Cut2 != -1 ||
                        Log.Cut3 != -1 || Log.Cut4 != -1;
    Log.CutStyle = AnyCut ? CUT_FD : CUT_NONE;
    return Log;
}

SetupRecipient_T ParseRecipient(std::string_view Value) {
    SetupRecipient_T R;
    std::string Rest(Value);
    R.Hold = TakeFlagToken(Rest, "-HLD", ',');
    R.Crash = TakeFlagToken(Rest, "-CRA", ',');
    R.Direct = TakeFlagToken(Rest, "-DIR", ',');
    R.Immediate = TakeFlagToken(Rest, "-IMM", ',');
    std::vector<std::string> Parts;
    while (Parts.size() < 3 && !Rest.empty())
        Parts.push_back(TakeWordSep(Rest, ','));
    R.Name = Cut(FieldAt(Parts, 0), SETUP_TEXT_LEN);
    R.Address = "0:0/0.0";
    // An address may carry a domain ("2:240/1000@fidonet"), as the viewer
    // reads it.
    auto Place = [&R](const std::string& Part, std::string_view AddressChars) {
        const std::string_view Number = std::string_view(Part).substr(0, Part.find('@'));
        if (!Number.empty() && AllCharsIn(Number, AddressChars))
            R.Address = Cut(Part, SETUP_ADDR_LEN);
        else
            R.Template = Cut(Part, SETUP_TEXT_LEN);
    };
    if (Parts.size() >= 2) Place(Parts[1], "0123456789/.:*");
    if (Parts.size() >= 3) Place(Parts[2], "0123456789/.:");
    return R;
}

// A highlight rule: text[,pos],fg,bg,flag. False when a colour is no colour
// the setup can name.
bool ParseHighlight(std::string_view Value, bool WithPos, HighlightEntry_T& Entry) {
    std::string Rest(Value);
    Entry.Text = Cut(TakeWordSep(Rest, ','), SETUP_RULE_TEXT_LEN);
    if (WithPos) Entry.Pos = ParseByte(TakeWordSep(Rest, ','));
    // The colours as the viewer reads them; one it leaves unchanged (no
    // colour at all) the entry cannot hold.
    const uint8_t Fg = FgColorByName(TrimBlanksView(TakeWordSep(Rest, ',')));
    const uint8_t Bg = BgColorByName(TrimBlanksView(TakeWordSep(Rest, ',')));
    if (Fg > 15 || Bg > 15) return false;
    Entry.Attr = static_cast<uint8_t>(Fg + 16 * Bg);
    // Only a "+" makes the rule case-sensitive to the viewer.
    Entry.Plus = !Rest.empty() && Rest.front() == '+';
    return true;
}

// Keywords whose value the viewer takes up to its first blank.
bool IsWordValue(int Index) {
    static const int Words[] = {
        KeywordIndex("SEMA"),       KeywordIndex("FAX_PATH"),    KeywordIndex("NETMAIL"),
        KeywordIndex("NEWMAIL_NM"), KeywordIndex("REPORT_TEXT"), KeywordIndex("STATIST_TEXT"),
        KeywordIndex("SAVE_FILE"),  KeywordIndex("PKT_AKA"),     KeywordIndex("MONTHLY_STAT_ON")};
    return std::find(std::begin(Words), std::end(Words), Index) != std::end(Words);
}

// Keywords of which the viewer takes the first line that gives a value.
bool IsFirstLineWins(int Index) {
    static const int First[] = {KeywordIndex("EDITOR"), KeywordIndex("FAX_VIEWER")};
    return std::find(std::begin(First), std::end(First), Index) != std::end(First);
}

template <typename T> bool StoreNumber(T& Field, std::string_view Value) {
    const int32_t Number = NumberValue(Value);
    if (Number == NOT_SET_LONG) return false;
    Field = static_cast<T>(
        std::clamp<int64_t>(Number, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    return true;
}

ParseResult_T ParseSimple(SetupConfig_T& Config, int Index, const SimpleField_T& Field,
                          std::string_view Value, bool& Seen) {
    switch (Field.Type) {
    case FieldType::Text: {
        if (IsWordValue(Index)) Value = ValueWord(Value);
        // A quoted text is what stands between its quotes, as the viewer reads it.
        Value = IsQuotedTextKeyword(Field.Keyword) ? QuotedTextValue(Value)
                                                   : TrimTrailingBlanksView(Value);
        std::string Text = Cut(Value, Field.Width);
        if (Index == kw::MAILER || Index == kw::BBS) {
            Text = UpCaseAscii(Text);
            if (Text == "SD") Text = Index == kw::MAILER ? "MSD" : "BSD";
        } else if (Index == kw::LANGUAGE) {
            // Every word but one beginning with E means German to the viewer.
            Text = FirstLetterOf(Text) == 'E' ? "English" : "Deutsch";
        } else if (IsFirstLineWins(Index)) {
            // A line after one that gave a value is not read by the viewer.
            if (Seen && !(Config.*Field.Text).empty()) return {ParseOutcome::Kept};
            Seen = true;
        } else if (Index == KeywordIndex("EXT_MAILER")) {
            // The viewer gathers every EXT_MAILER line; the setup edits the
            // first and keeps the others as they are.
            if (Seen) return {ParseOutcome::Kept};
            Seen = true;
        }
        Config.*Field.Text = std::move(Text);
        break;
    }
    case FieldType::Flag:
        if (Index == KeywordIndex("NEW_MAIL_FLAG")) {
            const NewMailMode_T Mode = NewMailFlagMode(Value);
            Config.*Field.Byte = !Mode.Check ? 0 : Mode.ScanFlags ? 1 : NEW_MAIL_LASTREAD;
        } else {
            Config.*Field.Byte = SwitchValue(Value);
        }
        break;
    // A number that is none leaves what the viewer would hold in doubt: the
    // line stays as written and the record keeps its value.
    case FieldType::Byte:
        // LINES DETECT keeps the terminal's own line count: held as 0.
        if (Index == KeywordIndex("LINES") && DetectLinesValue(Value)) {
            Config.Lines = LINES_DETECT;
            break;
        }
        if (!StoreNumber(Config.*Field.Byte, Value)) return {ParseOutcome::Kept};
        break;
    case FieldType::Word:
        if (!StoreNumber(Config.*Field.Word, Value)) return {ParseOutcome::Kept};
        break;
    case FieldType::Long:
        if (!StoreNumber(Config.*Field.Long, Value)) return {ParseOutcome::Kept};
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
        } else {
            ParseSimple(Config, Index, *SimpleField(Index), Value, Seen);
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
        std::string Code = UpCaseAscii(Cut(TrimTrailingBlanksView(Value), 4));
        if (Code == "SD") Code = Index == kw::MAILER ? "MSD" : "BSD";
        List[static_cast<size_t>(At)].Code = std::move(Code);
        Result.Entry = At + 1;
    }
    return Result;
}

} // namespace

std::string TakeWordSep(std::string& S, char Sep) {
    const std::string_view Trimmed = TrimLeadingBlanksView(S);
    const size_t At = Trimmed.find(Sep);
    std::string Word(Trimmed.substr(0, At));
    S = At == std::string_view::npos ? std::string()
                                     : std::string(TrimLeadingBlanksView(Trimmed.substr(At + 1)));
    return Word;
}

bool TakeFlagToken(std::string& S, std::string_view Token, char Sep) {
    size_t At = S.find(Token);
    if (At == std::string::npos) return false;
    size_t Length = Token.size();
    if (At > 0 && S[At - 1] == Sep) {
        --At;
        ++Length;
    }
    S.erase(At, Length);
    if (!S.empty() && S.front() == Sep) S.erase(0, 1);
    return true;
}

bool AllCharsIn(std::string_view S, std::string_view Chars) {
    return S.find_first_not_of(Chars) == std::string_view::npos;
}

bool ParseYesNo(std::string_view S) {
    if (S.empty()) return false;
    const char C = S.front();
    return C == '+' || C == 'J' || C == 'Y' || C == 'j' || C == 'y';
}

uint8_t ParseByte(std::string_view S) {
    return ParseWhole<uint8_t>(S);
}

uint16_t ParseWord(std::string_view S) {
    return ParseWhole<uint16_t>(S);
}

int32_t ParseLong(std::string_view S) {
    return ParseWhole<int32_t>(S);
}

int ColourNumber(std::string_view Word) {
    const uint8_t Colour = FgColorByName(Word);
    return Colour <= 15 ? Colour : -1;
}

std::string_view ColourName(uint8_t Colour) {
    return COLOUR_NAMES[Colour & 15];
}

int ColorAreaNumber(std::string_view Word) {
    const std::string Upper = UpCaseAscii(Word);
    for (size_t I = 0; I < COLOR_AREAS; ++I)
        if (Upper == ColorAreas()[I].Name) return static_cast<int>(I);
    return -1;
}

int CostItemNumber(std::string_view Word) {
    const std::string Upper = UpCaseAscii(Word);
    for (size_t I = 0; I < std::size(COST_ITEMS); ++I)
        if (Upper == COST_ITEMS[I]) return static_cast<int>(I);
    return -1;
}

ParseResult_T ParseKeywordValue(SetupConfig_T& Config, int Index, std::string_view Value,
                                ListFirstSeen_T& Lists) {
    ParseResult_T Result;
    bool& Seen = Lists.Seen[0][Index];
    if (Index == kw::MAILER || Index == kw::BBS || Index == kw::MAILER_LOG || Index == kw::BBS_LOG)
        return ParsePerTask(Config, Index, Value, Seen);
    if (const SimpleField_T* Field = SimpleField(Index))
        return ParseSimple(Config, Index, *Field, Value, Seen);
    switch (Index) {
    case kw::START_APP: {
        // The viewer knows only W (a window); F and any other word mean none.
        const char First = FirstLetterOf(Value);
        Config.StartApp = First == 'W' ? 2 : First == 'F' ? 1 : 0;
        break;
    }
    case kw::AKA:
        if (RoomFor(Config.Aka, MAX_SETUP_AKAS, Seen, Result))
            Config.Aka.push_back(Cut(ValueWord(Value), SETUP_ADDR_LEN));
        break;
    case kw::BBS_SUBST:
        if (RoomFor(Config.BbsSubst, MAX_SETUP_BBS_SUBST, Seen, Result)) {
            std::string Rest(Value);
            BbsSubst_T Pair;
            Pair.From = ParseByte(TakeWordSep(Rest, ' '));
            const std::string To = TakeWordSep(Rest, ' ');
            Pair.To = UpCaseAscii(To) == "NO" ? SUBST_NONE : ParseByte(To);
            Config.BbsSubst.push_back(Pair);
        }
        break;
    case kw::LOG:
        if (RoomFor(Config.Log, MAX_SETUP_LOGS, Seen, Result))
            Config.Log.push_back(ParseLogEntry(Value));
        break;
    case kw::FAX_LOG: {
        // Another word keeps the kind as it was, as the viewer does.
        std::string_view Rest = Value;
        if (const std::optional<FaxLog_T> Kind = FaxLogKindByName(TakeField(Rest, ',')))
            Config.FaxLogKind = static_cast<uint8_t>(*Kind);
        Config.FaxLogPath = Cut(TrimTrailingBlanksView(TakeField(Rest, ',')), SETUP_TEXT_LEN);
        Config.FaxLogTitle = Cut(TrimTrailingBlanksView(TakeField(Rest, ',')), SETUP_TEXT_LEN);
        break;
    }
    case kw::FAX_CALLER:
        if (RoomFor(Config.FaxCaller, MAX_SETUP_FAX_CALLERS, Seen, Result)) {
            std::string Rest(Value);
            FaxCallerEntry_T E;
            E.Number = Cut(TakeWordSep(Rest, ','), 32);
            E.Name = Cut(Rest, SETUP_TEXT_LEN);
            Config.FaxCaller.push_back(std::move(E));
        }
        break;
    case kw::REPLACE_IN_FAXNR:
        if (RoomFor(Config.ReplaceInFaxNr, MAX_SETUP_FAX_REPLACE, Seen, Result)) {
            std::string Rest(Value);
            FaxReplaceEntry_T E;
            E.From = Cut(TakeWordSep(Rest, ','), 32);
            E.To = Cut(Rest, 32);
            Config.ReplaceInFaxNr.push_back(std::move(E));
        }
        break;
    case kw::REPORT_TO:
        if (RoomFor(Config.ReportTo, MAX_SETUP_RECIPIENTS, Seen, Result))
            Config.ReportTo.push_back(ParseRecipient(Value));
        break;
    case kw::HIDE_LINE:
        if (RoomFor(Config.HideLine, MAX_SETUP_RULES, Seen, Result)) {
            std::string Rest(Value);
            HideLineEntry_T E;
            E.Text = Cut(TakeWordSep(Rest, ','), SETUP_RULE_TEXT_LEN);
            E.Pos = ParseByte(Rest);
            // The viewer's third field (",+") has no place in the setup's
            // entry: the line stays as written.
            if (Rest.find(',') != std::string::npos) {
                Result = {ParseOutcome::Kept};
                break;
            }
            Config.HideLine.push_back(std::move(E));
        }
        break;
    case kw::HIGHLIGHT_LINE:
    case kw::HIGHLIGHT_IF:
    case kw::HIGHLIGHT: {
        std::vector<HighlightEntry_T>& List = Index == kw::HIGHLIGHT_LINE ? Config.HighlightLine
                                              : Index == kw::HIGHLIGHT_IF ? Config.HighlightIf
                                                                          : Config.Highlight;
        HighlightEntry_T E;
        if (!ParseHighlight(Value, Index == kw::HIGHLIGHT_LINE, E)) return {ParseOutcome::Kept};
        if (RoomFor(List, MAX_SETUP_RULES, Seen, Result)) List.push_back(std::move(E));
        break;
    }
    default:
        return {ParseOutcome::Kept};
    }
    return Result;
}

ParseResult_T ParseColorValue(SetupConfig_T& Config, std::string_view Value, LineKey_T& Key) {
    std::string Rest(Value);
    const int Area = ColorAreaNumber(TakeWordSep(Rest, ' '));
    Key = {};
    if (Area < 0) return {ParseOutcome::Kept};
    Key = {1, Area};
    const ColorArea_T& A = ColorAreas()[static_cast<size_t>(Area)];
    const std::string Element = UpCaseAscii(TakeWordSep(Rest, ' ').substr(0, 20));
    for (size_t I = 0; I < A.Elements.size(); ++I) {
        if (A.Elements[I] != Element) continue;
        // The colours as the viewer reads them: a missing or unknown one is 0.
        Config.Colors[A.First + I] = ParseColorAttr(Rest);
        return {ParseOutcome::Stored, static_cast<int>(I)};
    }
    return {ParseOutcome::Kept};
}

ParseResult_T ParseCostValue(SetupConfig_T& Config, std::string_view Value, LineKey_T& Key,
                             std::string_view LastComment, ListFirstSeen_T& Lists) {
    std::string Rest(Value);
    const int Item = CostItemNumber(TakeWordSep(Rest, ' '));
    Key = {};
    if (Item < 0) return {ParseOutcome::Kept};
    Key = {2, Item};
    ParseResult_T Result;
    bool& Seen = Lists.Seen[2][Item];
    switch (Item) {
    case COST_NODES:
        if (RoomFor(Config.CostNodes, MAX_SETUP_COST_NODES, Seen, Result)) {
            CostNode_T Node;
            Node.Pattern = Cut(TakeWordSep(Rest, ' '), SETUP_ADDR_LEN);
            Node.Zone = ParseByte(Rest);
            Config.CostNodes.push_back(std::move(Node));
        }
        break;
    case COST_UNIT:
        Config.CostUnit = Cut(Rest, 10);
        break;
    case COST_CURRENCY:
        Config.CostCurrency = Cut(Rest, 4);
        break;
    case COST_HOLIDAY:
        if (RoomFor(Config.CostHoliday, MAX_SETUP_HOLIDAYS, Seen, Result))
            Config.CostHoliday.push_back(Cut(Rest, 4));
        break;
    case COST_ZONE:
        if (RoomFor(Config.CostZone, MAX_SETUP_ZONES, Seen, Result)) {
            SetupCostZone_T Z;
            Z.Zone = ParseByte(TakeWordSep(Rest, ' '));
            Z.From = Cut(TakeWordSep(Rest, ' '), 5);
            Z.To = Cut(TakeWordSep(Rest, ' '), 5);
            Z.UnitSeconds = ParseWord(TakeWordSep(Rest, ' '));
            const std::string Days = TakeWordSep(Rest, ' ').substr(0, 7);
            if (Days.empty()) {
                Z.Days = DAYS_EVERY_DAY;
            } else {
                Z.Days = 0;
                if (UpCaseAsciiChar(Days.front()) == 'H') {
                    Z.Days = DAYS_HOLIDAY;
                } else {
                    for (size_t K = 0; K < Days.size(); ++K)
                        if (Days[K] == '+') Z.Days |= static_cast<uint8_t>(1u << (6 - K));
                }
                Z.Price = Cut(TakeWordSep(Rest, ' '), 10);
            }
            Z.Name = Cut(LastComment, 10);
            Config.CostZone.push_back(std::move(Z));
        }
        break;
    case COST_READ_FROM_LOG:
        Config.CostReadFromLog = ParseYesNo(Rest);
        break;
    }
    return Result;
}

} // namespace qv::setup
