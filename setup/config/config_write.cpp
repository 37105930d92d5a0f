#include "setup/config/config_write.h"

#include <cstdio>
#include <initializer_list>

#include "config/colors.h"
#include "config/config_reader.h"
#include "config/value_forms.h"
#include "foundation/national_case.h"
#include "foundation/strings.h"
#include "setup/config/config_fields.h"
#include "setup/config/help_texts.h"
#include "setup/config/keyword_table.h"

namespace qv::setup {

namespace {

std::string Num(int64_t N) {
    return std::to_string(N);
}

// Three states: a value other than 0 and 1 gives an empty field, which is neither plus nor minus.
std::string PlusMinus(uint8_t Flag) {
    return Flag == 1 ? "+" : Flag == 0 ? "-" : "";
}

// A cut number as its field: -1 stays -1 ("do not cut"), an empty field
// stays empty (the global CUT_* value).
std::string CutText(const CutNumber_T& N) {
    return N ? Num(*N) : std::string();
}

// The fields after the cut style: the archive word, then the numbers; the
// empty fields at the end are left away, which the viewer reads the same.
std::string CutFields(const SetupLog_T& Log, std::initializer_list<CutNumber_T> Numbers) {
    const arc_t Mode = Log.ArcMode == ARC_YES  ? arc_t::arc
                       : Log.ArcMode == ARC_NO ? arc_t::noarc
                                               : arc_t::default_;
    std::string Fields = "," + std::string(ArcWord(Mode));
    for (const CutNumber_T& N : Numbers)
        Fields += "," + CutText(N);
    // Only the end is trimmed, because the fields are read by position. Numbers 30, empty, 5,
    // empty add ",30,,5," and leave ",30,,5": the gap in the middle must stay or 5 would move into
    // the second place.
    while (!Fields.empty() && Fields.back() == ',')
        Fields.pop_back();
    return Fields;
}

// A 0 in the first two numbers of a dated style is written as "not set".
CutNumber_T ZeroIsUnset(const CutNumber_T& N) {
    // An empty number is not equal to 0 and passes through, so "use the global value" is not
    // turned into "do not cut".
    return N == 0 ? CutNumber_T(-1) : N;
}

// The cut style decides how much follows the title. A style without a case here ends the line at
// the title, so the log's archive mode and its numbers are not written for it.
std::string LogLine(std::string_view Keyword, const SetupLog_T& Log) {
    std::string Line = std::string(Keyword) + " " + Log.Path + "," + Log.Title;
    switch (Log.CutStyle) {
    case CUT_FD:
    case CUT_BINK:
        Line += "," + std::string(CutStyleWord(static_cast<cutstyle_t>(Log.CutStyle))) +
                CutFields(Log, {ZeroIsUnset(Log.Cut1), ZeroIsUnset(Log.Cut2), Log.Cut3, Log.Cut4});
        break;
    // This style has two numbers only, and a 0 stays a 0 here, unlike in the dated styles above.
    case CUT_SIZE_ONLY:
        Line += "," + std::string(CutStyleWord(cutstyle_t::sizeonly)) +
                CutFields(Log, {Log.Cut1, Log.Cut2});
        break;
    default:
        break;
    }
    return Line;
}

// The viewer reads the archive word right after the title of these two. It
// cuts every such log: one that is not to be cut says -1 in all four.
std::string TaskLogLine(std::string_view Prefix, const SetupLog_T& Log) {
    const std::string Line = std::string(Prefix) + Log.Path + "," + Log.Title;
    // Since "-1" is text and not an empty field, CutFields trims none of the four.
    if (Log.CutStyle == CUT_NONE) return Line + CutFields(Log, {-1, -1, -1, -1});
    return Line + CutFields(Log, {Log.Cut1, Log.Cut2, Log.Cut3, Log.Cut4});
}

// Attr holds the foreground in its low four bits and the background in the high four: 0x1E is
// colour 14 on colour 1. The last comma is written even when PlusMinus gives nothing, so the field
// count does not depend on Plus.
std::string HighlightLine(std::string_view Keyword, const HighlightEntry_T& E, bool WithPos) {
    std::string Line = std::string(Keyword) + " " + E.Text;
    if (WithPos) Line += "," + Num(E.Pos);
    // A colour the rule leaves as it is stays an empty field.
    const uint8_t Bg = static_cast<uint8_t>(E.Attr >> 4);
    Line += "," + (E.Keep & KEEP_FG ? std::string() : std::string(ColorName(E.Attr & 15)));
    Line += "," + (E.Keep & KEEP_BG ? std::string()
                   : Bg <= 7        ? std::string(ColorName(Bg))
                                    : Num(Bg));
    return Line + "," + PlusMinus(E.Plus);
}

// An entry the user emptied in a list editor gives no line ("AKA " or
// "HIDE_LINE ,1" would mean something else to the viewer). It keeps its
// place as an empty group, so entries and their numbers stay aligned.
bool Blank(std::string_view S) {
    return TrimBlanksView(S).empty();
}
bool IsEmptyEntry(const std::string& S) {
    return Blank(S);
}
// Two numbers have no emptied state, so such a pair gives its line whatever it holds. The overload
// must exist because PerEntry asks it for each list type.
bool IsEmptyEntry(const BbsSubst_T&) {
    return false;
}
bool IsEmptyEntry(const SetupLog_T& L) {
    return Blank(L.Path);
}
// One of the two is enough to keep the line; flags or a template alone are not.
bool IsEmptyEntry(const SetupRecipient_T& R) {
    return Blank(R.Name) && Blank(R.Address);
}
bool IsEmptyEntry(const HideLineEntry_T& H) {
    return Blank(H.Text);
}
bool IsEmptyEntry(const HighlightEntry_T& H) {
    return Blank(H.Text);
}
bool IsEmptyEntry(const FaxCallerEntry_T& F) {
    return Blank(F.Number);
}
// Only From counts: a rule with an empty To is still written, with nothing after the comma.
bool IsEmptyEntry(const FaxReplaceEntry_T& F) {
    return Blank(F.From);
}
bool IsEmptyEntry(const CostNode_T& N) {
    return Blank(N.Pattern);
}
bool IsEmptyEntry(const SetupCostZone_T& Z) {
    return Blank(Z.From) && Blank(Z.To);
}

template <typename T, typename F> EntryLines PerEntry(const std::vector<T>& List, F&& Line) {
    EntryLines Out;
    for (const T& Entry : List) {
        if (IsEmptyEntry(Entry))
            Out.emplace_back();
        else
            Out.push_back({Line(Entry)});
    }
    return Out;
}

EntryLines Single(std::string Line) {
    return {{std::move(Line)}};
}

// The general line first, then one "[n]" line per task: the viewer takes the
// general value for every task and then each task's own.
EntryLines TaskLogLines(const std::string& Kw, const SetupLog_T& General,
                        const std::vector<TaskLog_T>& Tasks) {
    EntryLines Out;
    // Without a path the general line would say nothing.
    if (Blank(General.Path))
        Out.emplace_back();
    else
        Out.push_back({TaskLogLine(Kw + " ", General)});
    for (const TaskLog_T& T : Tasks)
        Out.push_back({TaskLogLine(Kw + " [" + Num(T.Task) + "] ", T.Log)});
    return Out;
}

EntryLines TaskCodeLines(const std::string& Kw, const std::string& General,
                         const std::vector<TaskCode_T>& Tasks) {
    // The general code gets its line even when it is empty, unlike the general log above. The
    // tasks follow from group 1 on.
    EntryLines Out{{Kw + " " + General}};
    for (const TaskCode_T& T : Tasks)
        Out.push_back({Kw + " [" + Num(T.Task) + "] " + T.Code});
    return Out;
}

EntryLines KeywordLines(const SetupConfig_T& C, int Index, const TextLookup& Texts) {
    const std::string Kw(KeywordTable()[static_cast<size_t>(Index)].Keyword);
    // These two come before the field lookup because neither the simple fields nor the switch
    // further down writes task codes.
    if (Index == kw::MAILER) return TaskCodeLines(Kw, C.Mailer, C.MailerTasks);
    if (Index == kw::BBS) return TaskCodeLines(Kw, C.Bbs, C.BbsTasks);
    // A simple field names its place in the record by a member pointer, and Type tells which
    // pointer to follow. Flag and Byte both go through Byte and differ only in how the value is
    // spelled.
    if (const SimpleField_T* Field = SimpleField(Index)) {
        switch (Field->Type) {
        case FieldType::Text: {
            const std::string& Value = C.*Field->Text;
            // Empty, it would mean something else to the viewer: no new-mail
            // directory.
            if (Index == kw::NEWMAIL_NM && Value.empty()) return Single(";;" + Kw + " ");
            if (Field->Row->Form == ValueForm::Quoted)
                return Single(Kw + " " + QuotedTextForm(Value));
            return Single(Kw + " " + Value);
        }
        case FieldType::Flag:
            // This form has a third state beside yes and no. It must be caught before YesNo, whose
            // bool parameter would fold it into one of the two.
            if (Field->Row->Form == ValueForm::NewMailFlag && C.*Field->Byte == NEW_MAIL_LASTREAD)
                return Single(Kw + " L");
            return Single(Kw + " " + YesNo(C.*Field->Byte, Texts));
        case FieldType::Byte:
            // The marker value is written as its word; as a number it would look like a real line
            // count.
            if (Field->Row->Form == ValueForm::Lines && C.*Field->Byte == LINES_DETECT)
                return Single(Kw + " " + std::string(LINES_DETECT_WORD));
            return Single(Kw + " " + Num(C.*Field->Byte));
        case FieldType::Word:
            return Single(Kw + " " + Num(C.*Field->Word));
        case FieldType::Long:
            return Single(Kw + " " + Num(C.*Field->Long));
        }
    }
    switch (Index) {
    case kw::START_APP: {
        // 0 is no line's word; 1 and 2 are the modes' words.
        const std::span<const Choice_T> Modes = ChoicesOf(KeywordId::START_APP);
        // The modes count from 1 and the list from 0, so StartApp 2 takes Modes[1]. The range test
        // guards that index; a value outside it leaves only the keyword and a blank.
        return Single(Kw + " " +
                      (C.StartApp >= 1 && C.StartApp <= Modes.size()
                           ? std::string(Modes[C.StartApp - 1].Word)
                           : std::string()));
    }
    case kw::AKA:
        return PerEntry(C.Aka, [&](const std::string& A) { return Kw + " " + A; });
    case kw::EXT_MAILER:
        return PerEntry(C.ExtMailers, [&](const std::string& M) { return Kw + " " + M; });
    case kw::BBS_SUBST:
        return PerEntry(C.BbsSubst, [&](const BbsSubst_T& P) {
            return Kw + " " + Num(P.From) + " " +
                   (P.To == SUBST_NONE ? std::string(NO_SUBSTITUTE_WORD) : Num(P.To));
        });
    case kw::MAILER_LOG:
        return TaskLogLines(Kw, C.MailerLog, C.MailerLogTasks);
    case kw::BBS_LOG:
        return TaskLogLines(Kw, C.BbsLog, C.BbsLogTasks);
    case kw::LOG:
        return PerEntry(C.Log, [&](const SetupLog_T& L) { return LogLine(Kw, L); });
    case kw::REPORT_TO:
        return PerEntry(C.ReportTo, [&](const SetupRecipient_T& R) {
            std::string Line = Kw + " " + R.Name + "," + R.Address;
            // A flag that is off leaves no empty field, so the fields move up. Hold and Direct
            // with template T give "name,address,-HLD,-DIR,T".
            if (R.Hold) Line += ",-HLD";
            if (R.Crash) Line += ",-CRA";
            if (R.Direct) Line += ",-DIR";
            if (R.Immediate) Line += ",-IMM";
            if (!R.Template.empty()) Line += "," + R.Template;
            return Line;
        });
    case kw::HIDE_LINE:
        return PerEntry(C.HideLine, [&](const HideLineEntry_T& H) {
            // The plus field is there or missing; no "-" is written, unlike in the highlight
            // lines.
            return Kw + " " + H.Text + "," + Num(H.Pos) + (H.Plus ? ",+" : "");
        });
    case kw::HIGHLIGHT_LINE:
        return PerEntry(C.HighlightLine,
                        [&](const HighlightEntry_T& H) { return HighlightLine(Kw, H, true); });
    case kw::HIGHLIGHT_IF:
        return PerEntry(C.HighlightIf,
                        [&](const HighlightEntry_T& H) { return HighlightLine(Kw, H, false); });
    case kw::HIGHLIGHT:
        return PerEntry(C.Highlight,
                        [&](const HighlightEntry_T& H) { return HighlightLine(Kw, H, false); });
    case kw::FAX_LOG: {
        const std::span<const Choice_T> Kinds = ChoicesOf(KeywordId::FAX_LOG);
        // A kind beyond the list counts as kind 0, which keeps the index below valid.
        const uint8_t Kind = C.FaxLogKind < Kinds.size() ? C.FaxLogKind : 0;
        // The internal kind reads no log file, but SHOW_ALL offers one it names.
        if (Kind == 0 && C.FaxLogPath.empty() && C.FaxLogTitle.empty())
            return Single(Kw + " " + std::string(Kinds[Kind].Word));
        // Both commas are written even if only one of path and title is set, so a title alone is
        // not taken for the path.
        return Single(Kw + " " + std::string(Kinds[Kind].Word) + "," + C.FaxLogPath + "," +
                      C.FaxLogTitle);
    }
    case kw::FAX_CALLER:
        return PerEntry(C.FaxCaller, [&](const FaxCallerEntry_T& F) {
            return Kw + " " + F.Number + "," + F.Name;
        });
    case kw::REPLACE_IN_FAXNR:
        return PerEntry(C.ReplaceInFaxNr,
                        [&](const FaxReplaceEntry_T& F) { return Kw + " " + F.From + "," + F.To; });
    // A keyword with no form here gives no group at all, which differs from an empty group for an
    // emptied entry.
    default:
        return {};
    }
}

EntryLines AreaLines(const SetupConfig_T& C, int Area) {
    const ColorArea_T& A = ColorAreas()[static_cast<size_t>(Area)];
    const size_t Pad = Area == 0 ? 7 : 6;
    EntryLines Out;
    for (size_t I = 0; I < A.Elements.size(); ++I) {
        std::string Element(A.Elements[I]);
        // Tested first because resize would also cut a longer name. In area 0 a name of 4
        // characters gets 3 blanks, and ColourPair then adds its own separator, so the colours
        // line up.
        if (Element.size() < Pad) Element.resize(Pad, ' ');
        // The colours of an area stand one after another in Colors, beginning at First, in the
        // order of its elements.
        Out.push_back({"COLOR " + std::string(A.Name) + " " + Element +
                       ColourPair(C.Colors[A.First + I], ' ')});
    }
    return Out;
}

// A fraction as short as it is exact: "90", "22.5".
std::string FractionText(double Value) {
    // "%.6g" keeps six significant digits and drops zeros at the end; with sign and exponent that
    // is well under 32 characters.
    char Buf[32];
    std::snprintf(Buf, sizeof Buf, "%.6g", Value);
    return Buf;
}

// One sign per bit, bit 6 first: 0x41 gives "+-----+". The holiday value is compared as a whole
// before the bits are read, so it does not come out as a mask.
std::string ZoneDays(uint8_t Days) {
    if (Days == DAYS_HOLIDAY) return "HOLIDAY";
    std::string Mask;
    for (int Bit = 6; Bit >= 0; --Bit)
        Mask += (Days >> Bit) & 1 ? '+' : '-';
    return Mask;
}

EntryLines CostLines(const SetupConfig_T& C, int Item, const TextLookup& Texts) {
    // Item is used as an index before the switch sees it, so the default case does not cover a
    // number outside COST_ITEMS.
    const std::string Prefix = "COST " + std::string(COST_ITEMS[Item]) + " ";
    switch (Item) {
    case COST_NODES:
        return PerEntry(C.CostNodes, [&](const CostNode_T& N) {
            return Prefix + N.Pattern + " " + Num(N.Zone);
        });
    case COST_UNIT:
        return Single(Prefix + C.CostUnit);
    case COST_CURRENCY:
        return Single(Prefix + C.CostCurrency);
    case COST_HOLIDAY:
        return PerEntry(C.CostHoliday, [&](const std::string& H) { return Prefix + H; });
    // Has its own loop because a zone can take three lines, while PerEntry makes one. An emptied
    // zone still adds its empty group.
    case COST_ZONE: {
        EntryLines Out;
        for (const SetupCostZone_T& Z : C.CostZone) {
            std::vector<std::string> Lines;
            if (IsEmptyEntry(Z)) {
                Out.push_back(std::move(Lines));
                continue;
            }
            // The empty line and the name comment share the group of the zone's line, so they move
            // or go away together with it.
            if (Z.NameLine) {
                Lines.emplace_back();
                Lines.push_back(";;" + Z.Name);
            }
            std::string Line = Prefix + Num(Z.Zone) + " " + Z.From + " " + Z.To + " " +
                               PadToWidth(FractionText(Z.UnitSeconds), 4, true) + " " +
                               ZoneDays(Z.Days);
            if (!Z.Price.empty()) Line += " " + Z.Price;
            Lines.push_back(std::move(Line));
            Out.push_back(std::move(Lines));
        }
        return Out;
    }
    case COST_READ_FROM_LOG:
        return Single(Prefix + YesNo(C.CostReadFromLog, Texts));
    default:
        return {};
    }
}

} // namespace

std::vector<std::string> FileHeader() {
    // With ";;" the row is 80 characters, as wide as a full help line.
    const std::string Stars = ";;" + std::string(78, '*');
    return {Stars, ";;Created by Quorvel-Setup for " + std::string(DEFAULT_PROGRAM_TITLE),
            ";;Quorvel-Setup keeps every line of this file that it does not change.", Stars, ";;"};
}

std::vector<std::string> HelpBlock(std::string_view Text1, std::string_view Text2,
                                   std::string_view Text3) {
    // Positions count from 1, as the wrap is described.
    std::string Buffer = " " + std::string(Text1) + std::string(Text2) + std::string(Text3) + " ";
    // The index of the closing blank. It gives the last line a place to break, so the search
    // backwards stops there at once. With three empty texts L is 1, and the result is an empty
    // line and a bare ";;".
    const size_t L = Buffer.size() - 1;
    std::vector<std::string> Out{""};
    size_t Pos = 0;
    size_t Made = 0;
    do {
        const size_t Start = Pos + 1;
        std::string Line(HELP_WIDTH, ' ');
        const size_t Tilde = Buffer.find('~', 1);
        if (Tilde != std::string::npos && Tilde < Pos + HELP_WIDTH) {
            // The character after the mark still belongs to this line. "ab~ cd" gives ";;ab" and
            // ";;cd". Blanking the mark hides it from the text and lets the next search, which
            // starts at 1 again, find the following one.
            Pos = Tilde + 1;
            Buffer[Tilde] = ' ';
        } else {
            // Takes a full width and goes back to the last blank or hyphen. Pos does not fall
            // below Start, so each turn uses up at least one character and the loop ends.
            Pos = std::min(Pos + HELP_WIDTH, L);
            while (Buffer[Pos] != ' ' && Buffer[Pos] != '-' && Pos > Start)
                --Pos;
        }
        const size_t Count = std::min(Pos + 1 - Start, HELP_WIDTH);
        Line.replace(0, Count, Buffer, Start, Count);
        // The width is the wrap's; the written line carries no trailing blanks.
        Out.push_back(";;" + std::string(TrimTrailingBlanksView(Line)));
        // Counts help lines without the empty line in front. Text left after the last permitted
        // line is dropped.
        ++Made;
    } while (Made < MAX_HELP_LINES && Pos != 0 && Pos < L);
    return Out;
}

std::string YesNo(bool Flag, const TextLookup& Texts) {
    std::string Word = Texts ? UpCaseStrNational(Texts(Flag ? TEXT_YES : TEXT_NO)) : std::string();
    const bool ReadsYes = !Word.empty() && (Word.front() == 'J' || Word.front() == 'Y');
    // The word must read back as the flag it stands for. "JA" stays, while "OUI" for true becomes
    // "YES", and a word for no that begins with J or Y becomes "NO". Without a lookup the word is
    // empty and takes the same way.
    if (Word.empty() || ReadsYes != Flag) Word = Flag ? "YES" : "NO";
    return Word;
}

// The viewer names backgrounds only up to LGRAY: a brighter one (the blink
// bit) is written as its number, which it reads.
std::string ColourPair(uint8_t Attr, char Sep) {
    // The highest bit counts as part of the background here: 0x9E gives background 9, written as
    // "9", beside the name of colour 14.
    const uint8_t Bg = static_cast<uint8_t>(Attr >> 4);
    return std::string(1, Sep) + std::string(ColorName(Attr & 15)) + std::string(1, Sep) +
           (Bg <= 7 ? std::string(ColorName(Bg)) : Num(Bg));
}

EntryLines KeyLines(const SetupConfig_T& Config, LineKey_T Key, const TextLookup& Texts) {
    switch (Key.Section) {
    case 0:
        return KeywordLines(Config, Key.Index, Texts);
    case 1:
        return AreaLines(Config, Key.Index);
    case 2:
        return CostLines(Config, Key.Index, Texts);
    default:
        return {};
    }
}

std::vector<std::string> KeyBlock(const SetupConfig_T& Config, LineKey_T Key,
                                  const TextLookup& Texts) {
    std::vector<std::string> Out;
    // Only in section 0 is Index a position in the keyword table, so only there can a help number
    // be looked up. Areas and cost items start directly with their lines.
    if (Key.Section == 0) {
        const HelpRow_T& Row = HelpTexts()[KeywordTable()[static_cast<size_t>(Key.Index)].HelpNo];
        // Number 0 means no text and is answered here without asking the lookup, as is a missing
        // lookup.
        auto Text = [&](uint16_t N) { return Texts && N != 0 ? Texts(N) : std::string(); };
        Out = HelpBlock(Text(Row[0]), Text(Row[1]), Text(Row[2]));
    }
    // The grouping ends here: an empty group adds nothing, so the block shows no trace of an
    // emptied entry.
    for (const std::vector<std::string>& Entry : KeyLines(Config, Key, Texts))
        Out.insert(Out.end(), Entry.begin(), Entry.end());
    Out.emplace_back();
    return Out;
}

} // namespace qv::setup
