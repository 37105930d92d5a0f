#include "setup/config/config_parse.h"

#include <charconv>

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
    // The archive word as the viewer reads it: any case, blanks around it.
    Log.ArcMode = UpCaseAscii(TrimBlanksView(FieldAt(F, 3))) == "ARC" ? 1 : 0;
    Log.Cut1 = CutNumber(FieldAt(F, 4));
    Log.Cut2 = CutNumber(FieldAt(F, 5));
    Log.Cut3 = CutNumber(FieldAt(F, 6));
    Log.Cut4 = CutNumber(FieldAt(F, 7));
    return Log;
}

// MAILER_LOG and BBS_LOG in the viewer's form: path, title, archive word,
// four numbers. A line with cut fields is held with a cut style, so that
// the writer gives them back.
SetupLog_T ParseTaskLog(std::string_view Value) {
    const std::vector<std::string> F = Fields(Value, 7);
    SetupLog_T Log;
    Log.Path = Cut(FieldAt(F, 0), SETUP_TEXT_LEN);
    Log.Title = Cut(FieldAt(F, 1), SETUP_TEXT_LEN);
    bool AnyCut = false;
    for (size_t I = 2; I < F.size(); ++I)
        AnyCut = AnyCut || !TrimBlanksView(F[I]).empty();
    if (!AnyCut) return Log;
    Log.CutStyle = CUT_FD;
    Log.ArcMode = UpCaseAscii(TrimBlanksView(FieldAt(F, 2))) == "ARC" ? 1 : 0;
    Log.Cut1 = CutNumber(FieldAt(F, 3));
    Log.Cut2 = CutNumber(FieldAt(F, 4));
    Log.Cut3 = CutNumber(FieldAt(F, 5));
    Log.Cut4 = CutNumber(FieldAt(F, 6));
    return Log;
}

// The viewer's form of MAILER_LOG and BBS_LOG has no way to say "default
// archive choice" other than leaving the word out; such a line, and one
// whose numbers the setup cannot hold, is kept as written.
bool TaskLogFits(std::string_view Value) {
    const std::vector<std::string> F = Fields(Value, 8);
    if (F.size() > 7) return false;
    bool AnyCut = false;
    for (size_t I = 2; I < F.size(); ++I)
        AnyCut = AnyCut || !TrimBlanksView(F[I]).empty();
    if (!AnyCut) return F.size() <= 2;
    const std::string Arc = UpCaseAscii(TrimBlanksView(FieldAt(F, 2)));
    return Arc == "ARC" || Arc == "NO_ARC";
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
    const int Fg = ColourNumber(TrimBlanksView(TakeWordSep(Rest, ',')));
    const int Bg = ColourNumber(TrimBlanksView(TakeWordSep(Rest, ',')));
    if (Fg < 0 || Bg < 0) return false;
    Entry.Attr = static_cast<uint8_t>(Fg + 16 * Bg);
    Entry.Plus = ParseYesNo(TakeWordSep(Rest, ','));
    return true;
}

ParseResult_T ParseSimple(SetupConfig_T& Config, int Index, const SimpleField_T& Field,
                          std::string_view Value) {
    switch (Field.Type) {
    case FieldType::Text: {
        std::string Text = Cut(Value, Field.Width);
        if (Index == kw::MAILER || Index == kw::BBS) {
            if (UpCaseAscii(Text) == "SD") Text = Index == kw::MAILER ? "MSD" : "BSD";
        } else if (Index == kw::LANGUAGE && !Text.empty()) {
            const char First = UpCaseAsciiChar(Text.front());
            if (First == 'D' || First == 'G') Text = "Deutsch";
            if (First == 'E') Text = "English";
        }
        Config.*Field.Text = std::move(Text);
        break;
    }
    case FieldType::Flag:
        Config.*Field.Byte = ParseYesNo(Value);
        break;
    case FieldType::Byte:
        Config.*Field.Byte = ParseByte(Value);
        break;
    case FieldType::Word:
        Config.*Field.Word = ParseWord(Value);
        break;
    case FieldType::Long:
        Config.*Field.Long = ParseLong(Value);
        break;
    }
    return {};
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
    const std::string Upper = UpCaseAscii(Word);
    for (size_t I = 0; I < std::size(COLOUR_NAMES); ++I)
        if (Upper == COLOUR_NAMES[I]) return static_cast<int>(I);
    if (!Word.empty() && AllCharsIn(Word, "0123456789") && Word.size() <= 2) {
        const int N = ParseByte(Word);
        if (N <= 15) return N;
    }
    return -1;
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
    const bool PerTask = !Value.empty() && Value.front() == '[';
    if (PerTask && (Index == kw::MAILER || Index == kw::BBS || Index == kw::MAILER_LOG ||
                    Index == kw::BBS_LOG))
        return {ParseOutcome::Kept};
    if (const SimpleField_T* Field = SimpleField(Index))
        return ParseSimple(Config, Index, *Field, Value);
    bool& Seen = Lists.Seen[0][Index];
    switch (Index) {
    case kw::START_APP: {
        const char First = Value.empty() ? '\0' : UpCaseAsciiChar(Value.front());
        if (First == 'F') Config.StartApp = 1;
        if (First == 'W') Config.StartApp = 2;
        break;
    }
    case kw::AKA:
        if (RoomFor(Config.Aka, MAX_SETUP_AKAS, Seen, Result))
            Config.Aka.push_back(Cut(Value, SETUP_ADDR_LEN));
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
    case kw::MAILER_LOG:
    case kw::BBS_LOG:
        if (!TaskLogFits(Value)) return {ParseOutcome::Kept};
        (Index == kw::MAILER_LOG ? Config.MailerLog : Config.BbsLog) = ParseTaskLog(Value);
        break;
    case kw::FAX_LOG: {
        std::string Rest(Value);
        const std::string Kind = TakeWordSep(Rest, ',');
        int Found = -1;
        for (size_t I = 0; I < std::size(FAX_LOG_KINDS); ++I)
            if (Kind == FAX_LOG_KINDS[I]) Found = static_cast<int>(I);
        // The viewer knows more spellings (TM, INTERNAL...): those lines
        // stay as written.
        if (Found < 0) return {ParseOutcome::Kept};
        Config.FaxLogKind = static_cast<uint8_t>(Found);
        Config.FaxLogPath = Cut(TakeWordSep(Rest, ','), SETUP_TEXT_LEN);
        Config.FaxLogTitle = Cut(Rest, SETUP_TEXT_LEN);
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
    const std::string Element = UpCaseAscii(TakeWordSep(Rest, ' '));
    const int Fg = ColourNumber(TakeWordSep(Rest, ' '));
    const int Bg = ColourNumber(TrimBlanksView(TakeWordSep(Rest, ' ')));
    for (size_t I = 0; I < A.Elements.size(); ++I) {
        if (A.Elements[I] != Element) continue;
        if (Fg < 0 || Bg < 0) return {ParseOutcome::Kept};
        const size_t Slot = A.First + I;
        Config.Colors[Slot] = static_cast<uint8_t>(Fg + 16 * Bg);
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
