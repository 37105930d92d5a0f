// The viewer's reading is the oracle for the setup. For every keyword of the
// setup's table and the forms of its value that the viewer accepts (other
// spellings, lower case, comments after values, "[n]" lines): the setup reads
// the file and holds what the viewer uses; an edit saved by the setup gives
// the viewer the edited value and leaves every other keyword's value as it
// was.
#include <functional>

#include "config/config_reader.h"
#include "config/value_forms.h"
#include "config/value_rows.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "foundation/strings.h"
#include "setup/config/config_fields.h"
#include "setup/config/config_write.h"
#include "setup/config/keyword_table.h"
#include "setup/dialogs/color_editor.h"
#include "setup/dialogs/node_mask_editor.h"
#include "setup/dialogs/setting_dialogs.h"
#include "setup/dialogs/tariff_zone_editor.h"
#include "setup/menus/field_widgets.h"
#include "setup/menus/main_menu.h"
#include "setup/menus/menu.h"
#include "setup/menus/setup_state.h"
#include "setup/program/setup_main.h"
#include "setup/screen/screen_layout.h"
#include "setup/tools/assistant_mode.h"
#include "tests/setup/editor_test_support.h"
#include "tests/setup/setup_test_support.h"
#include "tests/setup/viewer_values.h"
#include "tests/support/headless_console.h"

namespace qv::test {
namespace {

using namespace qv::setup;
namespace keys = test::keys;

struct DiffCase {
    std::string Form;                         // the keyword's lines in the file
    std::function<void(SetupConfig_T&)> Edit; // what the sysop changes in the setup
    std::string Meant;                        // the lines that say what was meant
    bool Held = true;                         // the setup holds the form (false: kept as written)
};

class ViewerDifferential : public ViewerReadsBack<SetupConfigTest> {
  protected:
    void SetUp() override {
        SetupConfigTest::SetUp();
        RunViewerHere();
        for (const char* Log : {"a.log", "b.log", "one.log", "line0.log", "line1.log"})
            Temp.write(Log, "");
    }

    // Lines every file has: a mailer log (without one the viewer stops
    // reading), several tasks and a packer, so that the values that hang on
    // them can be seen.
    std::string Base() const {
        return "MAILER_LOG " + Temp.dir() +
               "line$TASK$.log,Line $TASK$\r\nMULTI_LINE Y\r\n"
               "MAX_TASKS 10\r\nARC_PACKER pack @archive@ @files@\r\n";
    }

    ViewerValues ValuesOf(const std::string& Text, const std::string& Name) {
        const std::string Path = Temp.write(Name, Text);
        ResetConfiguration();
        Messages.clear();
        ViewerReads(Path);
        CloseProgramLog();
        return ReadViewerValues();
    }

    // The keyword of a form; "; KEYWORD absent" names one the file lacks.
    static std::string KeyOf(std::string_view Form) {
        if (Form.starts_with("; ")) Form.remove_prefix(2);
        const size_t Blank = Form.find(' ');
        return UpCaseAscii(Form.substr(0, Blank));
    }

    LineKey_T SetupKey(const std::string& Keyword, std::string_view Form) {
        if (Keyword == "COLOR" || Keyword == "COST") {
            std::string_view Rest = Form.substr(Form.find(' ') + 1);
            const std::string Word = UpCaseAscii(TakeWord(Rest));
            return Keyword == "COLOR" ? LineKey_T{1, ColorAreaNumber(Word)}
                                      : LineKey_T{2, CostItemNumber(Word)};
        }
        return {0, KeywordIndex(Keyword)};
    }

    void Check(const DiffCase& Case) {
        SCOPED_TRACE(Case.Form);
        const std::string Keyword = KeyOf(Case.Form);
        const std::string Original = Base() + Case.Form + "\r\n";
        const ViewerValues Before = ValuesOf(Original, "ORIGINAL.CFG");
        const ViewerValues Meant = ValuesOf(Base() + Case.Meant + "\r\n", "MEANT.CFG");
        ASSERT_TRUE(Before.contains(Keyword)) << Keyword;

        const std::string Main = Temp.write("QUORV.CFG", Original);
        ASSERT_EQ(LoadPath(Main).Status, LoadStatus::Ok);
        if (Case.Held) {
            // What the setup holds, written alone, is what the viewer used.
            std::string Held;
            for (const std::vector<std::string>& Entry :
                 KeyLines(Config, SetupKey(Keyword, Case.Form), Texts))
                for (const std::string& Line : Entry)
                    Held += Line + "\r\n";
            EXPECT_EQ(ValuesOf(Base() + Held, "HELD.CFG").at(Keyword), Before.at(Keyword))
                << "held as:\n"
                << Held;
        }
        Case.Edit(Config);
        ASSERT_TRUE(Save().Ok);
        const std::string Saved = ReadFileBytes(Main);
        const ViewerValues After = ValuesOf(Saved, "QUORV.CFG");
        EXPECT_EQ(After.at(Keyword), Meant.at(Keyword)) << "saved as:\n" << Saved;
        for (const auto& [Other, Value] : Before) {
            if (ViewerValueDependsOn(Other, Keyword)) continue;
            EXPECT_EQ(After.at(Other), Value) << Other << " changed; saved as:\n" << Saved;
        }
    }
};

// ---- The keywords of one text, switch or number: every one of the table.

struct TextValues {
    std::string Old, New;
};

TextValues TextValuesOf(std::string_view Keyword) {
    static const std::map<std::string, TextValues, std::less<>> Special = {
        {"MAILER", {"BINK", "FD"}},
        {"BBS", {"MAX", "PRO"}},
        {"LANGUAGE", {"English", "Deutsch"}},
        {"BEGIN_COUNT", {"2", "3"}},
        {"CUT_LOGS", {"B", "ML"}},
        {"MONTHLY_STAT_ON", {"15", "LAST"}},
        {"OLUSER_SHOW_LOG", {"MAILER", "ASK"}},
        {"DATE_FORMAT", {"YYYY-MM-DD", "DD.MM.YY"}},
        {"PKT_AKA", {"2:240/1", "1:2/3"}},
        {"PKT_PASSWORD", {"secret", "other"}},
    };
    const auto Found = Special.find(Keyword);
    return Found != Special.end() ? Found->second : TextValues{"/srv/old/value", "/srv/new/value"};
}

int32_t NewNumber(std::string_view Keyword) {
    if (Keyword == "LINES") return 30;
    if (Keyword == "WEEKLY_STAT_ON") return 3;
    return 9;
}

TEST_F(ViewerDifferential, EverySimpleKeywordInEveryFormTheViewerAccepts) {
    for (size_t I = 0; I < MAIN_KEYWORD_COUNT; ++I) {
        const SimpleField_T* Field = SimpleField(static_cast<int>(I));
        if (Field == nullptr) continue;
        const std::string Kw(KeywordTable()[I].Keyword);
        std::string LowerKw = Kw;
        for (char& C : LowerKw)
            C = static_cast<char>(C >= 'A' && C <= 'Z' ? C - 'A' + 'a' : C);
        switch (Field->Type) {
        case FieldType::Text: {
            const TextValues V = TextValuesOf(Kw);
            const auto Edit = [Field, V](SetupConfig_T& C) { C.*Field->Text = V.New; };
            for (const std::string& Form : {Kw + " " + V.Old, LowerKw + " " + V.Old})
                Check({Form, Edit, Kw + " " + V.New});
            // A keyword the file does not name yet.
            Check({"; " + Kw + " absent", Edit, Kw + " " + V.New, false});
            break;
        }
        case FieldType::Flag:
            for (const uint8_t To : {0, 1}) {
                const auto Edit = [Field, To](SetupConfig_T& C) { C.*Field->Byte = To; };
                const std::string Meant = Kw + (To ? " YES" : " NO");
                for (const std::string& Form : {Kw + " Y", LowerKw + " yes", Kw + " J ; ja",
                                                Kw + " N", Kw + " no", Kw + " + plus"})
                    Check({Form, Edit, Meant});
                Check({"; " + Kw + " absent", Edit, Meant, false});
            }
            break;
        case FieldType::Byte:
        case FieldType::Word:
        case FieldType::Long: {
            const int32_t New = NewNumber(Kw);
            const auto Edit = [Field, New](SetupConfig_T& C) {
                if (Field->Byte) C.*Field->Byte = static_cast<uint8_t>(New);
                if (Field->Word) C.*Field->Word = static_cast<uint16_t>(New);
                if (Field->Long) C.*Field->Long = New;
            };
            const std::string Meant = Kw + " " + std::to_string(New);
            for (const std::string& Form :
                 {Kw + " 5", LowerKw + " 5", Kw + " 5 ; five", Kw + " 5 minutes"})
                Check({Form, Edit, Meant});
            Check({"; " + Kw + " absent", Edit, Meant, false});
            // Not a number: the line stays, and an edit must not be read over.
            Check({Kw + " none", Edit, Meant, false});
            break;
        }
        }
    }
}

// ---- Odd values, keyword by keyword of the table of one-value keywords.

// A value as the viewer acts on it: a cut value below 0 and one not set both
// cut nothing; a weekday that is none makes no weekly statistics.
std::string Meaning(std::string_view Keyword, const std::string& Value) {
    const int64_t N = std::atoll(Value.c_str());
    if (Keyword.starts_with("CUT_") && Keyword != "CUT_LOGS" && (N < 0 || N == CFG_NOT_SET_LONG))
        return "no cut";
    if (Keyword == "WEEKLY_STAT_ON" && (N < 1 || N > 7)) return "off";
    return Value;
}

TEST_F(ViewerDifferential, EveryKeywordOfOneValueReadsOddValuesAsTheViewerDoes) {
    // Blank, out of range, words, trailing comments, letters, quotes, paths.
    const std::string Odd[] = {"",          "   ",         "-5",         "0",          "99999",
                               "two weeks", "7 ; seven",   "L",          "cd",         "c",
                               "detect",    "\"q r\" ; c", "yes please", "C:\\x\\y z", "ab  "};
    size_t Bound = 0;
    for (const ValueRow_T& Row : KeywordRows()) {
        const int Index = KeywordIndex(Row.Id);
        const SimpleField_T* Field = SimpleField(Index);
        if (Field == nullptr) continue;
        ++Bound;
        EXPECT_EQ(Field->Row, &Row);
        const std::string Kw(Row.Keyword);
        for (const std::string& Value : Odd) {
            // An empty value of these is a line the setup cannot hold: it
            // holds them empty for "no line".
            if (Kw == "NEWMAIL_NM" && TrimBlanksView(Value).empty()) continue;
            SCOPED_TRACE(Kw + " " + Value);
            const std::string Original = Base() + Kw + " " + Value + "\r\n";
            const ViewerValues Before = ValuesOf(Original, "ORIGINAL.CFG");
            ASSERT_EQ(Load(Original).Status, LoadStatus::Ok);
            // What the setup holds, written alone, is what the viewer used.
            std::string Held;
            for (const std::vector<std::string>& Entry : KeyLines(Config, {0, Index}, Texts))
                for (const std::string& Line : Entry)
                    Held += Line + "\r\n";
            EXPECT_EQ(Meaning(Kw, ValuesOf(Base() + Held, "HELD.CFG").at(Kw)),
                      Meaning(Kw, Before.at(Kw)))
                << "held as:\n"
                << Held;
        }
    }
    // Every keyword the setup binds to a member has its row (EXT_MAILER is
    // a list of the setup's).
    EXPECT_EQ(Bound, 89u);
}

// ---- Texts the viewer reads without their quotes.

TEST_F(ViewerDifferential, QuotedTextsAreHeldAndWrittenAsTheViewerReadsThem) {
    int Quoted = 0;
    for (size_t I = 0; I < MAIN_KEYWORD_COUNT; ++I) {
        const SimpleField_T* Field = SimpleField(static_cast<int>(I));
        if (Field == nullptr || Field->Type != FieldType::Text) continue;
        const std::string Kw(KeywordTable()[I].Keyword);
        SCOPED_TRACE(Kw);
        // The viewer says which texts lose their quotes (among those whose
        // value is the text itself); the setup agrees.
        const auto Read = [&](std::string_view Value) {
            return ValuesOf(Base() + Kw + " " + std::string(Value) + "\r\n", "PROBE.CFG").at(Kw);
        };
        const std::string Plain = Read("probe");
        const bool Strips = Plain != Read("other") && Read("\"probe\"") == Plain;
        EXPECT_EQ(Strips, Field->Row->Form == ValueForm::Quoted);
        if (!Strips) continue;
        ++Quoted;
        ASSERT_EQ(Load(Base() + Kw + " \"Hans Mustermann\"  \r\n").Status, LoadStatus::Ok);
        EXPECT_EQ(Config.*Field->Text, "Hans Mustermann");
        // What is typed is what the viewer reads: quotes and blanks at the
        // ends as well, which a line without quotes around them would lose.
        for (const std::string Typed : {"Hans Mustermann Jr", "\"Hans Mustermann\" Jr",
                                        "Jr \"Hans\"", "\"Hans\"", " Hans ", "\"", ""}) {
            const auto Edit = [Field, Typed](SetupConfig_T& C) { C.*Field->Text = Typed; };
            for (const std::string& Form :
                 {Kw + " \"Hans Mustermann\"", Kw + " Hans Mustermann", Kw + " \"Hans"})
                Check({Form, Edit, Kw + " \"" + Typed + "\""});
        }
    }
    EXPECT_EQ(Quoted, 8);
}

// ---- Values the viewer takes up to their first blank.

TEST_F(ViewerDifferential, WordValuesAreTheViewersOwn) {
    int Words = 0;
    for (size_t I = 0; I < MAIN_KEYWORD_COUNT; ++I) {
        const SimpleField_T* Field = SimpleField(static_cast<int>(I));
        if (Field == nullptr || Field->Type != FieldType::Text) continue;
        const std::string Kw(KeywordTable()[I].Keyword);
        SCOPED_TRACE(Kw);
        const auto Read = [&](std::string_view Value) {
            return ValuesOf(Base() + Kw + " " + std::string(Value) + "\r\n", "PROBE.CFG").at(Kw);
        };
        const std::string Plain = Read("/p/q");
        if (Plain == Read("/p/o")) continue; // the value is not the text itself
        const bool Word = Read("/p/q t") == Plain;
        EXPECT_EQ(Word,
                  Field->Row->Form == ValueForm::WordPath || Field->Row->Form == ValueForm::Word);
        Words += Word;
    }
    EXPECT_EQ(Words, 8);
}

// ---- The keywords with values of their own form.

TEST_F(ViewerDifferential, PerTaskLinesAreHeldPerTaskAndEditedAsSuch) {
    const std::string D = Temp.dir();
    const DiffCase Cases[] = {
        {"MAILER [2] FD", [](SetupConfig_T& C) { C.MailerTasks.at(0).Code = "BINK"; },
         "MAILER [2] BINK"},
        {"MAILER BINK\r\nMAILER [2] fd", [](SetupConfig_T& C) { C.Mailer = "XM"; },
         "MAILER XM\r\nMAILER [2] FD"},
        // A general line after a task's line ends what that line said.
        {"MAILER [2] FD\r\nMAILER BINK", [](SetupConfig_T& C) { C.Mailer = "XM"; }, "MAILER XM"},
        {"MAILER [2] FD\r\nMAILER [2] IM",
         [](SetupConfig_T& C) { C.MailerTasks.at(0).Code = "TM"; }, "MAILER [2] TM"},
        {"MAILER [60] FD", [](SetupConfig_T& C) { C.Mailer = "XM"; }, "MAILER XM"},
        {"BBS [3] pro", [](SetupConfig_T& C) { C.BbsTasks.at(0).Code = "MAX"; }, "BBS [3] MAX"},
        {"MAILER_LOG [1] " + D + "one.log,One",
         [D](SetupConfig_T& C) { C.MailerLogTasks.at(0).Log.Path = D + "a.log"; },
         "MAILER_LOG [1] " + D + "a.log,One"},
        {"MAILER_LOG " + D + "line$TASK$.log,Line $TASK$,,200000,100000,7,30",
         [D](SetupConfig_T& C) { C.MailerLog.Path = D + "new$TASK$.log"; },
         "MAILER_LOG " + D + "new$TASK$.log,Line $TASK$,,200000,100000,7,30"},
        {"MAILER_LOG " + D + "line$TASK$.log,Line,NO_ARC,,,,14",
         [](SetupConfig_T& C) { C.MailerLog.Cut4 = 21; },
         "MAILER_LOG " + D + "line$TASK$.log,Line,NO_ARC,,,,21"},
        {"BBS_LOG " + D + "ra.log,RA\r\nBBS_LOG [2] " + D + "two.log,Two",
         [D](SetupConfig_T& C) { C.BbsLog.Path = D + "ra2.log"; },
         "BBS_LOG " + D + "ra2.log,RA\r\nBBS_LOG [2] " + D + "two.log,Two"},
    };
    for (const DiffCase& Case : Cases)
        Check(Case);
}

TEST_F(ViewerDifferential, FaxLogInEverySpellingTheViewerTakes) {
    const auto ToZfax = [](SetupConfig_T& C) {
        C.FaxLogKind = 3;
        C.FaxLogPath = "/srv/fax/zfax.log";
        C.FaxLogTitle = "Fax";
    };
    const std::string Meant = "FAX_LOG ZFAX,/srv/fax/zfax.log,Fax";
    for (const char* Form :
         {"FAX_LOG INTERNAL", "FAX_LOG internal", "fax_log Intern", "FAX_LOG BGFAX,/f/bg.log,Bg",
          "FAX_LOG bgfaxlog,/f/bg.log,Bg", "FAX_LOG TM,/f/tm.log,Tm", "FAX_LOG t-mail,/f/tm.log",
          "FAX_LOG zfax,/f/z.log,Z", "FAX_LOG Other,/f/x.log,X"})
        Check({Form, ToZfax, Meant});
    Check({"FAX_LOG ZFAX,/f/z.log,Z", [](SetupConfig_T& C) { C.FaxLogKind = 0; },
           "FAX_LOG INTERNAL,/f/z.log,Z"});
}

TEST_F(ViewerDifferential, ListsGainTheEntryAddedAndNothingElse) {
    const std::string D = Temp.dir();
    const DiffCase Cases[] = {
        {"AKA 2:240/1\r\naka 2:240/2 ; point", [](SetupConfig_T& C) { C.Aka.push_back("1:2/3"); },
         "AKA 2:240/1\r\nAKA 2:240/2\r\nAKA 1:2/3"},
        {"; AKA absent", [](SetupConfig_T& C) { C.Aka.push_back("1:2/3"); }, "AKA 1:2/3", false},
        {"BBS_SUBST 3 2\r\nBBS_SUBST 4 NO",
         [](SetupConfig_T& C) {
             C.BbsSubst.push_back({5, 1});
         },
         "BBS_SUBST 3 2\r\nBBS_SUBST 4 NO\r\nBBS_SUBST 5 1"},
        {"LOG " + D + "a.log,A,FD,ARC,100,50,3,2",
         [D](SetupConfig_T& C) {
             SetupLog_T L;
             L.Path = D + "b.log";
             L.Title = "B";
             C.Log.push_back(L);
         },
         "LOG " + D + "a.log,A,FD,ARC,100,50,3,2\r\nLOG " + D + "b.log,B"},
        {"LOG " + D + "a.log,A,BINK,,1,2,3,4", [](SetupConfig_T& C) { C.Log.at(0).Title = "AA"; },
         "LOG " + D + "a.log,AA,BINK,,1,2,3,4"},
        {"FAX_CALLER 0421,Joe",
         [](SetupConfig_T& C) {
             C.FaxCaller.push_back({"040", "Ann"});
         },
         "FAX_CALLER 0421,Joe\r\nFAX_CALLER 040,Ann"},
        {"REPLACE_IN_FAXNR +49,0",
         [](SetupConfig_T& C) {
             C.ReplaceInFaxNr.push_back({"0421", ""});
         },
         "REPLACE_IN_FAXNR +49,0\r\nREPLACE_IN_FAXNR 0421,"},
        {"; REPORT_TO absent",
         [](SetupConfig_T& C) {
             C.ReportTo.push_back({.Name = "Ann Sysop", .Address = "2:240/5", .Crash = 1});
         },
         "REPORT_TO Ann Sysop,2:240/5,-CRA", false},
        {"REPORT_TO Joe,2:1/2.3,-HLD,/srv/t.tpl",
         [](SetupConfig_T& C) { C.ReportTo.push_back({.Name = "Ann", .Address = "2:240/5"}); },
         "REPORT_TO Joe,2:1/2.3,-HLD,/srv/t.tpl\r\nREPORT_TO Ann,2:240/5"},
        {"HIDE_LINE Rescan,1",
         [](SetupConfig_T& C) {
             C.HideLine.push_back({"Ring", 0});
         },
         "HIDE_LINE Rescan,1\r\nHIDE_LINE Ring,0"},
        {"HIGHLIGHT ERROR,LGREY,RED,+",
         [](SetupConfig_T& C) {
             C.Highlight.push_back({"BUSY", 1, 0x1E, 0});
         },
         "HIGHLIGHT ERROR,LGREY,RED,+\r\nHIGHLIGHT BUSY,YELLOW,BLUE"},
        {"HIGHLIGHT_IF Terminate,WHITE,BLUE",
         [](SetupConfig_T& C) { C.HighlightIf.at(0).Attr = 0x4F; },
         "HIGHLIGHT_IF Terminate,WHITE,RED"},
        {"HIGHLIGHT_LINE CONNECT,0,LGREEN,BLACK",
         [](SetupConfig_T& C) {
             C.HighlightLine.push_back({"+", 1, 0x0A, 1});
         },
         "HIGHLIGHT_LINE CONNECT,0,LGREEN,BLACK\r\nHIGHLIGHT_LINE +,1,LGREEN,BLACK,+"},
        {"EXT_MAILER PPP", [](SetupConfig_T& C) { C.ExtMailers.at(0) = "IP"; }, "EXT_MAILER IP"},
        // Every EXT_MAILER line names a mailer: the setup holds each.
        {"EXT_MAILER PPP\r\nEXT_MAILER IP", [](SetupConfig_T& C) { C.ExtMailers.at(0) = "TCP"; },
         "EXT_MAILER TCP\r\nEXT_MAILER IP"},
        {"EXT_MAILER PPP\r\nEXT_MAILER IP",
         [](SetupConfig_T& C) { C.ExtMailers.push_back("Hydra"); },
         "EXT_MAILER PPP\r\nEXT_MAILER IP\r\nEXT_MAILER Hydra"},
    };
    for (const DiffCase& Case : Cases)
        Check(Case);
}

TEST_F(ViewerDifferential, OtherValueFormsOfTheirOwn) {
    const DiffCase Cases[] = {
        {"START_APP W", [](SetupConfig_T& C) { C.StartApp = 1; }, "START_APP F"},
        // From task 49 on there is room for one task only.
        {"MAX_TASKS 55\r\nBEGIN_COUNT 60", [](SetupConfig_T& C) { C.MaxTasks = 1; },
         "MAX_TASKS 1\r\nBEGIN_COUNT 60"},
        {"BEGIN_COUNT B", [](SetupConfig_T& C) { C.BeginCount = "C"; }, "BEGIN_COUNT C"},
        // A decimal comma and a blank after the price, as a zone's price is read.
        {"COST UNIT 0,12", [](SetupConfig_T& C) { C.CostUnit = "0.25"; }, "COST UNIT 0.25"},
        {"COST UNIT 0.12 ", [](SetupConfig_T& C) { C.CostCurrency = "EUR"; },
         "COST UNIT 0.12\r\nCOST CURRENCY EUR"},
        // A case-sensitive rule, and a fax caller's name with a comma and a
        // semicolon (the name is the rest of the line).
        {"HIDE_LINE Using:,13,+",
         [](SetupConfig_T& C) {
             C.HideLine.push_back({"Ring", 1});
         },
         "HIDE_LINE Using:,13,+\r\nHIDE_LINE Ring,1"},
        {"FAX_CALLER 0421,Smith, John; Fax",
         [](SetupConfig_T& C) {
             C.FaxCaller.push_back({"0", "x"});
         },
         "FAX_CALLER 0421,Smith, John; Fax\r\nFAX_CALLER 0,x"},
        {"start_app full", [](SetupConfig_T& C) { C.StartApp = 2; }, "START_APP W"},
        {"NEW_MAIL_FLAG L", [](SetupConfig_T& C) { C.NewMailFlag = 0; }, "NEW_MAIL_FLAG N"},
        {"NEW_MAIL_FLAG Y", [](SetupConfig_T& C) { C.NewMailFlag = NEW_MAIL_LASTREAD; },
         "NEW_MAIL_FLAG L"},
        // The first EDITOR line is the viewer's.
        {"EDITOR vi\r\nEDITOR emacs", [](SetupConfig_T& C) { C.Editor = "nano"; }, "EDITOR nano"},
        {"EDITOR vi\r\nEDITOR emacs", [](SetupConfig_T& C) { C.Editor.clear(); }, "EDITOR "},
        {"FAX_VIEWER view\r\nFAX_VIEWER other", [](SetupConfig_T& C) { C.FaxViewer = "feh"; },
         "FAX_VIEWER feh"},
        {"COLOR LOG TEXT YELLOW",
         [](SetupConfig_T& C) { C.Colors[ColorAreas()[4].First + 5] = 0x1F; },
         "COLOR LOG TEXT WHITE BLUE"},
        {"color main bar LGREY GREY",
         [](SetupConfig_T& C) { C.Colors[ColorAreas()[1].First + 4] = 0x4E; },
         "COLOR MAIN BAR YELLOW RED"},
        {"COLOR MAIN ERROR LRED",
         [](SetupConfig_T& C) { C.Colors[ColorAreas()[1].First + 11] = 0x8C; },
         "COLOR MAIN ERROR LRED 8"},
        {"COST CURRENCY EUR", [](SetupConfig_T& C) { C.CostCurrency = "DM"; }, "COST CURRENCY DM"},
        {"COST READ_FROM_LOG N", [](SetupConfig_T& C) { C.CostReadFromLog = 1; },
         "COST READ_FROM_LOG Y"},
    };
    for (const DiffCase& Case : Cases)
        Check(Case);
}

// ---- What a file without the keyword shows.

TEST_F(ViewerDifferential, AKeywordTheFileLacksShowsTheViewersDefault) {
    const ViewerValues Defaults = ValuesOf(Base(), "DEFAULTS.CFG");
    ASSERT_EQ(Load(Base()).Status, LoadStatus::Ok);
    // Every switch and number the setup holds, written as the setup would
    // write it, reads as the value the viewer uses without the line.
    for (size_t I = 0; I < MAIN_KEYWORD_COUNT; ++I) {
        const SimpleField_T* Field = SimpleField(static_cast<int>(I));
        if (Field == nullptr || Field->Type == FieldType::Text) continue;
        const std::string Kw(KeywordTable()[I].Keyword);
        if (Kw == "MULTI_LINE" || Kw == "MAX_TASKS") continue; // set by the base lines
        std::string Lines;
        for (const std::vector<std::string>& Entry :
             KeyLines(Config, {0, static_cast<int>(I)}, Texts))
            for (const std::string& Line : Entry)
                Lines += Line + "\r\n";
        EXPECT_EQ(ValuesOf(Base() + Lines, "HELD.CFG").at(Kw), Defaults.at(Kw)) << Lines;
    }
    // Those a new user saw wrong before.
    EXPECT_EQ(Config.KillNetmail, 0);
    EXPECT_EQ(Config.TimeSlices, 0);
    EXPECT_EQ(Config.HideSmallErrors, 1);
    EXPECT_EQ(Config.WeeklyStatOn, 0);
    EXPECT_EQ(Config.CutDays, -1);
    EXPECT_EQ(Config.FaxLogKind, 0);
    EXPECT_TRUE(Config.FaxLogPath.empty());
}

// The texts, codes and words likewise: what the setup holds for an absent
// keyword is what the viewer starts from, written back as the viewer reads it.
TEST_F(ViewerDifferential, ATextKeywordTheFileLacksShowsTheViewersDefault) {
    const ViewerValues Defaults = ValuesOf(Base(), "DEFAULTS.CFG");
    ASSERT_EQ(Load(Base()).Status, LoadStatus::Ok);
    for (size_t I = 0; I < MAIN_KEYWORD_COUNT; ++I) {
        const SimpleField_T* Field = SimpleField(static_cast<int>(I));
        if (Field == nullptr || Field->Type != FieldType::Text) continue;
        const std::string Kw(KeywordTable()[I].Keyword);
        // -K cuts every kind of log where no CUT_LOGS line names some: a run
        // without -K holds none (ANumberIsShownAsTheViewerUsesIt pins the absent one).
        if (Kw == "CUT_LOGS") continue;
        std::string Lines;
        for (const std::vector<std::string>& Entry :
             KeyLines(Config, {0, static_cast<int>(I)}, Texts))
            for (const std::string& Line : Entry)
                Lines += Line + "\r\n";
        const ViewerValues Held = ValuesOf(Base() + Lines, "HELD.CFG");
        if (const auto It = Held.find(Kw); It != Held.end()) {
            EXPECT_EQ(It->second, Defaults.at(Kw)) << Lines;
        }
    }
}

TEST_F(ViewerDifferential, AnEntryAddedToAListIsTheOnlyOneWritten) {
    const std::string Main = Temp.write("QUORV.CFG", Base());
    ASSERT_EQ(LoadPath(Main).Status, LoadStatus::Ok);
    Config.ReportTo.push_back({.Name = "Ann Sysop", .Address = "2:240/5"});
    Config.FaxCaller.push_back({"0421", "Joe"});
    Config.ReplaceInFaxNr.push_back({"+49", "0"});
    Config.Highlight.push_back({"BUSY", 1, 0x0C, 0});
    Config.Log.push_back({Temp.dir() + "a.log", "A"});
    Config.CostHoliday.push_back("2412");
    ASSERT_TRUE(Save().Ok);
    ValuesOf(ReadFileBytes(Main), "QUORV.CFG");
    // Ann, and the sysop (REPORT_TO_SYSOP), who has no name here.
    ASSERT_EQ(ReportTo.size(), 2u);
    EXPECT_EQ(ReportTo[0].Name, "Ann Sysop");
    EXPECT_EQ(ReportTo[1].Name, "");
    EXPECT_EQ(FaxCallers.size(), 1u);
    EXPECT_EQ(FaxNrReplace.size(), 1u);
    EXPECT_EQ(HighlightRules.size(), 1u);
    ASSERT_EQ(LogList.size(), 1u);
    EXPECT_EQ(LogList[0].Title, "A");
    EXPECT_EQ(Holidays.size(), 1u);
    EXPECT_EQ(ReadFileBytes(Main).find("2448"), std::string::npos);
}

// What the setup shows for a line is what the viewer uses from it.
TEST_F(ViewerDifferential, ANumberIsShownAsTheViewerUsesIt) {
    struct Shown {
        std::string Lines;
        std::function<bool(const SetupConfig_T&)> Holds;
    };
    const Shown Cases[] = {
        {"SAVER 5\r\nSAVER off", [](const SetupConfig_T& C) { return C.Saver == 0; }},
        {"SAVER 99", [](const SetupConfig_T& C) { return C.Saver == 59; }},
        // From task 1 (no BEGIN_COUNT) the tasks end at 49.
        {"MAX_TASKS 60", [](const SetupConfig_T& C) { return C.MaxTasks == 49; }},
        {"BEGIN_COUNT 0\r\nMAX_TASKS 60", [](const SetupConfig_T& C) { return C.MaxTasks == 50; }},
        {"MAX_TASKS 0", [](const SetupConfig_T& C) { return C.MaxTasks == 1; }},
        {"REREAD_INT -5", [](const SetupConfig_T& C) { return C.RereadInt == 1; }},
        {"NEW_MAIL_INT never", [](const SetupConfig_T& C) { return C.NewMailInt == 255; }},
        {"; CUT_LOGS absent", [](const SetupConfig_T& C) { return C.CutLogs == "MBL"; }},
        {"MAILER SD", [](const SetupConfig_T& C) { return C.Mailer == "SD"; }},
        {"COST READ_FROM_LOG +", [](const SetupConfig_T& C) { return C.CostReadFromLog == 0; }},
    };
    for (const Shown& Case : Cases) {
        SCOPED_TRACE(Case.Lines);
        ASSERT_EQ(Load(Base() + Case.Lines + "\r\n").Status, LoadStatus::Ok);
        EXPECT_TRUE(Case.Holds(Config));
    }
}

// ---- Edits typed into the dialogs, as a sysop makes them.
//
// A line written by hand in a form of its own, one field of it edited in its
// dialog, then saved: the viewer reads the edited value and every other value
// as before, and the file is byte for byte what the sysop would have written
// by hand (every line and field not edited as it stood).

struct DialogCase {
    std::string Form;           // the lines as written by hand
    std::function<void()> Edit; // the keys typed and the dialog they go to
    std::string Meant;          // the same lines with the edit made by hand
};

// The program's record (a fixture's own Setup() hides the name).
SetupState_T& State = qv::setup::Setup;

class DialogEditBase : public SetupConfigTest {};

class DialogEdit : public ViewerReadsBack<DialogEditBase> {
  protected:
    void SetUp() override {
        SetupConfigTest::SetUp();
        RunViewerHere();
        ASSERT_NO_FATAL_FAILURE(OpenSetupScreen("MAIN"));
        State.Config = SetupConfig_T{};
        SetDefaults(State.Config, true);
        State.Set = ConfigSet_T{};
        AssistantMode = 0;
        State.MainMenu = Menu_T();
        RebuildMainMenu();
        State.ProgramDir = Temp.dir();
        for (const char* Log : {"a.log", "one.log", "line0.log", "line1.log", "line2.log"})
            Temp.write(Log, "");
    }
    void TearDown() override {
        State.MainMenuRoot.reset();
        State.Choices = MainMenuChoices_T{};
        State.MainMenu = Menu_T();
        FreeTextModule();
        ViewerReadsBack<DialogEditBase>::TearDown();
    }

    std::string Base() const {
        return "MAILER_LOG " + Temp.dir() +
               "line$TASK$.log,Line $TASK$\r\nMULTI_LINE Y\r\nMAX_TASKS 3\r\n"
               "SHOW_ALL Y\r\nARC_PACKER pack @archive@ @files@\r\n"
               "SUSPEND_MAILER sleep.sem,wake.sem,90\r\nMINUTES_ONLINE 500\r\n";
    }

    ViewerValues ValuesOf(const std::string& Text, const std::string& Name) {
        const std::string Path = Temp.write(Name, Text);
        ResetConfiguration();
        Messages.clear();
        ViewerReads(Path);
        CloseProgramLog();
        return ReadViewerValues();
    }

    // A main menu command, as the menu runs it.
    static void Command(uint16_t Number) {
        MenuGlobals.Command = Number;
        DispatchCommand();
    }
    // An editor of another language module, run on the setup's record.
    static void InModule(std::string_view Module, const std::function<void()>& Run) {
        ASSERT_EQ(LoadTextModule(Module, SETUP_TEXT_DIR).Status, TextModuleLoad::Loaded);
        SelectTextBlock(TextLanguage::English);
        for (int I = 0; I < 16; ++I)
            FieldGlobals.ColourNames[static_cast<size_t>(I)] = GetText(314 + I);
        Run();
    }

    void Check(const DialogCase& Case) {
        SCOPED_TRACE(Case.Form);
        const std::string Original = Base() + Case.Form + "\r\n";
        const std::string Meant = Base() + Case.Meant + "\r\n";
        const ViewerValues Before = ValuesOf(Original, "ORIGINAL.CFG");
        const ViewerValues Wanted = ValuesOf(Meant, "MEANT.CFG");
        const std::string Main = Temp.write("QUORV.CFG", Original);
        ASSERT_TRUE(ReadConfiguration(Main, true));
        SyncMenuChoices(State.Choices, State.Config);
        Case.Edit();
        ASSERT_TRUE(SaveConfiguration());
        const std::string Saved = Temp.read("QUORV.CFG");
        EXPECT_EQ(Saved, Meant);
        const ViewerValues After = ValuesOf(Saved, "QUORV.CFG");
        // The edit changed what the viewer uses, and nothing else changed.
        EXPECT_NE(Wanted, Before);
        for (const auto& [Keyword, Value] : Wanted)
            EXPECT_EQ(After.at(Keyword), Value) << Keyword << "; saved as:\n" << Saved;
    }

    // The edit of a case: Text typed into the dialog of the main menu's
    // command Number, then Enter.
    std::function<void()> TypedThen(std::string Text, uint16_t Number) {
        return [this, Text = std::move(Text), Number] {
            Con.Keys(Text).Keys(keys::Enter);
            Command(Number);
        };
    }

    HeadlessConsole Con;
};

TEST_F(DialogEdit, LinesWrittenByHandKeepEveryFieldNotEdited) {
    const std::string D = Temp.dir();
    const DialogCase Cases[] = {
        // A log that is never cut: its -1 fields stay -1 (an empty field would
        // take the global CUT_* values).
        {"MAILER_LOG [1] " + D + "one.log,Line 1,NO_ARC,-1,-1,-1,-1",
         [this] {
             Con.Keys(keys::PgDn).Keys(keys::Tab).Keys("x").Keys(keys::Enter);
             Command(14);
         },
         "MAILER_LOG [1] " + D + "one.log,Line 1x,NO_ARC,-1,-1,-1,-1"},
        {"REPORT_TO Hans,2:240/1000,-CRASH", TypedThen("i", 63),
         "REPORT_TO Hansi,2:240/1000,-CRASH"},
        {"REPORT_TO Erika,2:240/1000.1,/HLD,ERIKA.TPL", TypedThen("a", 63),
         "REPORT_TO Erikaa,2:240/1000.1,/HLD,ERIKA.TPL"},
        {"REPORT_TO Mona,2:240/7,-hld,MONA.TPL", TypedThen("x", 63),
         "REPORT_TO Monax,2:240/7,-hld,MONA.TPL"},
        {"REPORT_TO Ann,2:240/7,/srv/x-DIRECT.tpl", TypedThen("e", 63),
         "REPORT_TO Anne,2:240/7,/srv/x-DIRECT.tpl"},
        // A flag after the template, a flag word after '/' in lower case,
        // and a template path beginning with a flag word.
        {"REPORT_TO Joe,2:1/2.3,T.TPL,-CRA", TypedThen("y", 63),
         "REPORT_TO Joey,2:1/2.3,T.TPL,-CRA"},
        {"REPORT_TO Ann,2:240/7,/dir", TypedThen("e", 63), "REPORT_TO Anne,2:240/7,/dir"},
        {"REPORT_TO Ann,2:240/7,/DIRECT/r.tpl", TypedThen("e", 63),
         "REPORT_TO Anne,2:240/7,/DIRECT/r.tpl"},
        {"HIDE_LINE Rescan,5 ; x", TypedThen("s", 93), "HIDE_LINE Rescans,5 ; x"},
        {"BBS_SUBST 2x 1",
         [this] {
             Con.Keys(keys::Tab).Keys(keys::Tab).Keys(keys::Backspace).Keys("3").Keys(keys::Enter);
             Command(9);
         },
         "BBS_SUBST 2x 3"},
        {"LOG " + D + "a.log,BINK",
         [this] {
             Con.Keys(keys::Tab).Keys("x").Keys(keys::Enter);
             Command(17);
         },
         "LOG " + D + "a.log,BINKx"},
        {"FAX_CALLER 0421 ,Joe, Jr.", TypedThen("9", 34), "FAX_CALLER 04219,Joe, Jr."},
        {"HIGHLIGHT_LINE CONNECT,3x,LGREEN,BLACK",
         [this] {
             Con.Keys(keys::Down).Keys(keys::Enter).Keys("S").Keys(keys::Enter).Keys(keys::Esc);
             InModule("COLOR", [] { RunColorEditor(State.Config, SETUP_TEXT_DIR); });
         },
         "HIGHLIGHT_LINE CONNECTS,3x,LGREEN,BLACK"},
        // A rule without a background leaves the background as it is.
        {"HIGHLIGHT ERROR,LRED",
         [this] {
             Con.Keys(keys::Down).Keys(keys::Down).Keys(keys::Down).Keys(keys::Enter);
             Con.Keys("S").Keys(keys::Enter).Keys(keys::Esc);
             InModule("COLOR", [] { RunColorEditor(State.Config, SETUP_TEXT_DIR); });
         },
         "HIGHLIGHT ERRORS,LRED"},
        {"COST ZONE 1 00:00 24:00 60\r\nCOST ZONE 3 00:00 24:00 30\r\n"
         "COST NODES 2:240/* 3 ; Germany",
         [this] {
             Con.Keys(keys::Down).Keys(keys::Down).Keys(keys::Tab).Keys(" ");
             Con.Keys(keys::Backspace).Keys(keys::Backspace).Keys(keys::Backspace);
             Con.Keys("1/*").Keys(keys::Enter).Keys(keys::Enter);
             InModule("COST", [] { RunNodeEditor(State.Config); });
         },
         "COST ZONE 1 00:00 24:00 60\r\nCOST ZONE 3 00:00 24:00 30\r\n"
         "COST NODES 2:241/* 3 ; Germany"},
        // Saturday added to a band whose unit is a fraction of seconds.
        {"COST ZONE 1 08:00 18:00 22.5 +++++-- 0",
         [this] {
             Con.Keys(keys::Right);
             for (int I = 2; I < 14; ++I)
                 Con.Keys(keys::Right);
             Con.Keys(" ").Keys(keys::Enter);
             InModule("COST", [] { RunZoneEditor(State.Config); });
         },
         "COST ZONE 1 08:00 18:00 22.5 ++++++- 0"},
        // A mask shorter than a week applies on no day: Saturday added, the
        // band applies on Saturdays alone.
        {"COST ZONE 1 08:00 18:00 60 +++++ 0.12",
         [this] {
             for (int I = 1; I < 14; ++I)
                 Con.Keys(keys::Right);
             Con.Keys(" ").Keys(keys::Enter);
             InModule("COST", [] { RunZoneEditor(State.Config); });
         },
         "COST ZONE 1 08:00 18:00 60 -----+- 0.12"},
        // The price of a band on no day given back to COST UNIT: the band
        // still applies on no day.
        {"COST ZONE 1 08:00 18:00 60 +++++ 0.12",
         [this] {
             for (int I = 1; I < 8; ++I)
                 Con.Keys(keys::Right);
             Con.Keys(" ").Keys(keys::Enter);
             InModule("COST", [] { RunZoneEditor(State.Config); });
         },
         "COST ZONE 1 08:00 18:00 60 +++++"},
        // HOLIDAY in lower case is the holidays; a price with a comma stays.
        {"COST ZONE 1 08:00 18:00 60 holiday 0,25",
         [this] {
             for (int I = 1; I < 14; ++I)
                 Con.Keys(keys::Right);
             Con.Keys(" ").Keys(keys::Enter);
             InModule("COST", [] { RunZoneEditor(State.Config); });
         },
         "COST ZONE 1 08:00 18:00 60 -----+- 0,25"},
    };
    for (const DialogCase& Case : Cases)
        Check(Case);
}

// The cut numbers of a log line: -1 never cuts, an empty field takes the
// global CUT_* value. The log editor shows each as it stands, takes either
// as typed, and the viewer then reads what was typed.
class LogCutEdit : public DialogEdit {
  protected:
    static constexpr const char* GLOBAL_CUTS =
        "CUT_SIZE_ABOVE 300000\r\nCUT_TO_SIZE 200000\r\nCUT_AFTER_DAYS 20\r\nCUT_DAYS 10\r\n";
    // The four cut numbers as the editor shows them (size above, to size,
    // after days, days), "" for an empty field.
    using Cells = std::vector<std::string>;
    Cells CutCells() const {
        Cells Shown;
        for (const auto& [Row, Width] : {std::pair{16, 12}, {17, 12}, {19, 2}, {20, 2}})
            Shown.push_back(std::string(TrimBlanksView(Con.Text(26, Row, Width))));
        return Shown;
    }
};

TEST_F(LogCutEdit, AMailerLogLineShowsAndTakesNeverAndGlobalAsTyped) {
    const std::string D = Temp.dir();
    Check({GLOBAL_CUTS + ("MAILER_LOG [1] " + D + "one.log,Line 1,NO_ARC,-1,-1,,"),
           [this] {
               // Task 1's line; the limit emptied, "never" typed for the days.
               Con.Keys(keys::PgDn).Then([this] {
                   EXPECT_EQ(CutCells(), (Cells{"-1", "-1", "", ""}));
               });
               for (int I = 0; I < 4; ++I)
                   Con.Keys(keys::Tab);
               Con.Keys(keys::Backspace).Keys(keys::Backspace);
               Con.Keys(keys::Tab).Keys(keys::Tab).Keys("-1").Keys(keys::Tab).Then([this] {
                   // Each pair goes with the number edited.
                   EXPECT_EQ(CutCells(), (Cells{"", "", "-1", "-1"}));
               });
               Con.Keys(keys::Enter);
               Command(14);
           },
           GLOBAL_CUTS + ("MAILER_LOG [1] " + D + "one.log,Line 1,NO_ARC,,,-1,-1")});
    // The sizes are the global ones now; the days are never cut.
    const CutSettings_T& Cut = TaskCfg[1].MailerCut;
    EXPECT_EQ(Cut.CutSizeAbove, 300000);
    EXPECT_EQ(Cut.CutToSize, 200000);
    EXPECT_EQ(Cut.CutAfterDays, -1);
    EXPECT_EQ(Cut.CutDays, -1);
}

// The viewer cuts every mailer log, by the global values where its line
// gives none: the editor shows that, and "no cutting" is written as -1.
TEST_F(LogCutEdit, AMailerLogWithoutCutFieldsShowsTheGlobalValuesUntilNoCuttingIsChosen) {
    const std::string D = Temp.dir();
    Check({GLOBAL_CUTS + ("MAILER_LOG [1] " + D + "one.log,Line 1"),
           [this] {
               Con.Keys(keys::PgDn).Then([this] {
                   // Cut by the dates of its lines: the line names no style.
                   EXPECT_EQ(TrimBlanksView(Con.Text(26, 13, 12)), "By log dates");
                   EXPECT_EQ(CutCells(), (Cells{"", "", "", ""}));
               });
               // The cut style, from the log's dates round to none.
               Con.Keys(keys::Tab).Keys(keys::Tab).Keys(" ").Keys(" ").Keys(" ");
               Con.Keys(keys::Enter);
               Command(14);
           },
           GLOBAL_CUTS + ("MAILER_LOG [1] " + D + "one.log,Line 1,,-1,-1,-1,-1")});
    EXPECT_EQ(TaskCfg[1].MailerCut.CutSizeAbove, -1);
    EXPECT_EQ(TaskCfg[1].MailerCut.CutAfterDays, -1);
}

TEST_F(LogCutEdit, ALogEntryShowsAndTakesNeverAndGlobalAsTyped) {
    const std::string D = Temp.dir();
    Check({GLOBAL_CUTS + ("LOG " + D + "a.log,A,BINK,ARC,,-1,30,"),
           [this] {
               Con.Then([this] { EXPECT_EQ(CutCells(), (Cells{"", "-1", "30", ""})); });
               // The to-size emptied, "never" typed for the days kept.
               for (int I = 0; I < 5; ++I)
                   Con.Keys(keys::Tab);
               Con.Keys(keys::Backspace).Keys(keys::Backspace);
               Con.Keys(keys::Tab).Keys(keys::Tab).Keys("-1").Keys(keys::Tab).Then([this] {
                   EXPECT_EQ(CutCells(), (Cells{"", "", "-1", "-1"}));
               });
               Con.Keys(keys::Enter);
               Command(17);
           },
           GLOBAL_CUTS + ("LOG " + D + "a.log,A,BINK,ARC,,,-1,-1")});
    ASSERT_FALSE(LogList.empty());
    EXPECT_EQ(LogList[0].Path, D + "a.log");
    EXPECT_EQ(LogList[0].CutSizeAbove, 300000);
    EXPECT_EQ(LogList[0].CutToSize, 200000);
    EXPECT_EQ(LogList[0].CutAfterDays, -1);
    EXPECT_EQ(LogList[0].CutDays, -1);
}

// Every BBS code the viewer takes is a choice of the BBS menu, reached with
// the keys of the main menu.
class BbsMenuEdit : public DialogEdit {
  protected:
    // The main menu as the program runs it, until it is left with Esc.
    static void MainMenu() {
        MenuGlobals.IdleHook = DispatchCommand;
        MenuGlobals.HighlightHook = MainMenuHighlight;
        MenuGlobals.Leave = false;
        State.MainMenu.SetBounds(Layout.MenuX, Layout.MenuY, 40, Layout.HelpY - 3);
        MenuRun("", true, State.MainMenu);
        MenuGlobals.IdleHook = NoOperation;
        MenuGlobals.HighlightHook = NoOperation;
    }
    bool ScreenHas(std::string_view Text) const {
        for (int Y = 1; Y <= 25; ++Y)
            if (Con.Row(Y).find(Text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(BbsMenuEdit, ShotgunChosenForOneTaskWritesThatTasksLineAlone) {
    Check({"BBS RA\r\nBBS [2] PRO",
           [this] {
               // Mailer and BBS, BBS, Shotgun; then the line of task 2.
               Con.Keys("m").Keys("b").Keys("h").Then(
                   [this] { EXPECT_TRUE(ScreenHas("Line to change: BBS")); });
               Con.Keys(keys::PgDn).Keys(keys::Enter);
               Con.Keys(keys::Esc);
               Con.Keys(keys::Esc);
               Con.Keys(keys::Esc);
               MainMenu();
           },
           "BBS RA\r\nBBS [2] SG"});
}

TEST_F(BbsMenuEdit, ACodeOfTheNewChoicesShowsItsEntry) {
    ASSERT_TRUE(ReadConfiguration(Temp.write("QUORV.CFG", Base() + "BBS PCB\r\n"), true));
    SyncMenuChoices(State.Choices, State.Config);
    // Mailer and BBS, the BBS entry (below the mailer's definition file): its
    // value; then its submenu opens at PCBoard.
    Con.Keys("m").Keys(keys::Down).Keys(keys::Down).Then([this] {
        EXPECT_TRUE(ScreenHas("BBS                : PCBoard"));
        EXPECT_TRUE(ScreenHas("\"PCBoard\" (PCB)"));
    });
    Con.Keys("b").Then([this] { EXPECT_TRUE(ScreenHas("Use \"PCBoard\" (PCB) as the BBS")); });
    Con.Keys(keys::Esc);
    Con.Keys(keys::Esc);
    Con.Keys(keys::Esc);
    MainMenu();
    EXPECT_EQ(Temp.read("QUORV.CFG"), Base() + "BBS PCB\r\n");
}

// Values of one keyword as the viewer uses them, shown and edited in their
// dialogs.
TEST_F(DialogEdit, OneValueIsShownAndEditedAsTheViewerUsesIt) {
    const auto Erase = [this](int N) {
        for (int I = 0; I < N; ++I)
            Con.Keys(keys::Backspace);
    };
    const DialogCase Cases[] = {
        // The later line is no number: the viewer's days are not set and it
        // cuts nothing by days; the dialog shows that (-1), not the 14.
        {"CUT_DAYS 14\r\nCUT_DAYS two weeks",
         [&] {
             EXPECT_EQ(State.Config.CutDays, -1);
             Erase(9);
             Con.Keys("21").Keys(keys::Enter);
             Command(70);
         },
         // The earlier line, which the viewer reads over, goes with the edit.
         "CUT_DAYS 21"},
        // 0 is the viewer's "off", typed as such; the line of no number
        // that was not edited stays as written.
        {"CUT_DAYS two weeks\r\nMONTHLY_STAT_ON 15",
         [&] {
             Erase(4);
             Con.Keys("0").Keys(keys::Enter);
             Command(47);
         },
         "CUT_DAYS two weeks\r\nMONTHLY_STAT_ON 0"},
        // Two letters are no task to the viewer: task 1 is shown.
        {"BEGIN_COUNT CD",
         [&] {
             EXPECT_EQ(State.Config.BeginCount, "1");
             Erase(3);
             Con.Keys("c").Keys(keys::Enter);
             Command(12);
         },
         "BEGIN_COUNT c"},
    };
    for (const DialogCase& Case : Cases)
        Check(Case);
}

} // namespace
} // namespace qv::test
