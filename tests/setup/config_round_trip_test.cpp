// A set read and saved without edits is written back byte for byte; edits
// change only the lines of what was edited.
#include <filesystem>

#include "config/config_reader_state.h"
#include "config/config_records.h"
#include "foundation/strings.h"
#include "tests/setup/setup_test_support.h"

namespace qv::test {
namespace {

using namespace qv::setup;

class RoundTrip : public SetupConfigTest {
  protected:
    // Copies the named fixtures into the test's directory; returns the first.
    std::string CopyFixtures(std::initializer_list<std::string_view> Names) {
        std::string First;
        for (std::string_view Name : Names) {
            const std::string Bytes =
                ReadFileBytes(std::string(QV_TEST_DATA_DIR) + "/" + std::string(Name));
            const std::string Path = Temp.write(Name, Bytes);
            if (First.empty()) First = Path;
        }
        return First;
    }
};

TEST_F(RoundTrip, TheSampleConfigurationIsWrittenBackByteForByte) {
    const std::string Original = ReadFileBytes(std::string(QV_SOURCE_DIR) + "/examples/QUORV.CFG");
    const std::string Path = Temp.write("QUORV.CFG", Original);
    ASSERT_EQ(LoadPath(Path).Status, LoadStatus::Ok);
    const SaveResult_T Saved = Save();
    ASSERT_TRUE(Saved.Ok);
    EXPECT_EQ(ReadFileBytes(Path), Original);
    // Nothing to write: the file is not touched, and no backup is made.
    EXPECT_FALSE(std::filesystem::exists(Path + ".BAK"));
}

TEST_F(RoundTrip, ASetWithEveryViewerKeywordIsWrittenBackByteForByte) {
    const std::string Main = CopyFixtures({"ALLKEYS.CFG", "COLORS.CFG", "COSTS.CFG"});
    const std::string Colors = ReadFileBytes(Temp.file("COLORS.CFG"));
    const std::string Costs = ReadFileBytes(Temp.file("COSTS.CFG"));
    const std::string Before = ReadFileBytes(Main);
    const LoadResult_T Loaded = LoadPath(Main);
    ASSERT_EQ(Loaded.Status, LoadStatus::Ok);
    ASSERT_EQ(Set.Files.size(), 3u);
    // Only the line that is no keyword of either program is reported, and
    // the INCLUDE of a missing file.
    EXPECT_EQ(Loaded.Messages,
              (std::vector<std::string>{"The keyword \"INDENTED_UNKNOWN\" is unknown.",
                                        "The keyword \"WHATEVER\" is unknown.",
                                        "Includefile \"MISSING.CFG\" not found."}));
    ASSERT_TRUE(Save().Ok);
    EXPECT_EQ(ReadFileBytes(Main), Before);
    EXPECT_EQ(ReadFileBytes(Temp.file("COLORS.CFG")), Colors);
    EXPECT_EQ(ReadFileBytes(Temp.file("COSTS.CFG")), Costs);
    // A second save of the same set changes nothing either.
    ASSERT_TRUE(Save().Ok);
    EXPECT_EQ(ReadFileBytes(Main), Before);
}

TEST_F(RoundTrip, TheHandWrittenSetUsesEveryKeywordOfTheViewer) {
    const std::string All = ReadFileBytes(std::string(QV_TEST_DATA_DIR) + "/ALLKEYS.CFG") +
                            ReadFileBytes(std::string(QV_TEST_DATA_DIR) + "/COLORS.CFG") +
                            ReadFileBytes(std::string(QV_TEST_DATA_DIR) + "/COSTS.CFG");
    for (const cfg::Keyword_T& Keyword : cfg::ConfigKeywords())
        EXPECT_TRUE(All.find("\n" + std::string(Keyword.Name) + " ") != std::string::npos ||
                    All.find("\n" + std::string(Keyword.Name) + "\r") != std::string::npos)
            << Keyword.Name;
}

TEST_F(RoundTrip, EditingOneValueChangesOnlyItsLine) {
    const std::string Main = CopyFixtures({"ALLKEYS.CFG", "COLORS.CFG", "COSTS.CFG"});
    std::string Expected = ReadFileBytes(Main);
    ASSERT_EQ(LoadPath(Main).Status, LoadStatus::Ok);
    Config.Sysop = "Erika Musterfrau";
    Config.MaxTasks = 4;
    ASSERT_TRUE(Save().Ok);
    Expected.replace(Expected.find("SYSOP       Hans Mustermann"), 27, "SYSOP Erika Musterfrau");
    Expected.replace(Expected.find("MAX_TASKS   2"), 13, "MAX_TASKS 4");
    EXPECT_EQ(ReadFileBytes(Main), Expected);
}

TEST_F(RoundTrip, AnEditedListKeepsTheLinesOfEntriesLeftAlone) {
    const std::string Main = CopyFixtures({"ALLKEYS.CFG", "COLORS.CFG", "COSTS.CFG"});
    ASSERT_EQ(LoadPath(Main).Status, LoadStatus::Ok);
    ASSERT_EQ(Config.ReportTo.size(), 2u);
    Config.ReportTo[1].Immediate = 1;
    Config.Log.push_back({"/var/log/new.log", "New", CUT_SIZE_ONLY, 1, 5000, 2000, -1, -1});
    ASSERT_TRUE(Save().Ok);
    const std::string After = ReadFileBytes(Main);
    EXPECT_NE(After.find("REPORT_TO   Erika Mustermann,2:240/1000.1@fidonet,-HLD\r\n"
                         "REPORT_TO   Max,2:240/5,-CRA,-DIR,-IMM,own.tpl\r\n"),
              std::string::npos)
        << After;
    EXPECT_NE(After.find("LOG         /var/log/fido/what.txt,What\r\n"
                         "LOG /var/log/new.log,New,SIZE_ONLY,ARC,5000,2000\r\n"),
              std::string::npos);
}

// The viewer takes an address up to its width, here ending in a blank: no
// line of the address alone reads back so. An edit of the name keeps the
// address as written, and the file read again holds the edit.
TEST_F(RoundTrip, ANameEditedBesideAnAddressCutAfterABlankKeepsTheAddressAsWritten) {
    const std::string Address = "2:240/2000OST CURRENCY EUR";
    ASSERT_EQ(Address[CFG_ADDRESS_LEN - 1], ' ');
    const std::string Path =
        Temp.write("QUORV.CFG", "REPORT_TO Hans," + Address + "\r\nREPORT_TO Mona,2:240/7\r\n");
    ASSERT_EQ(LoadPath(Path).Status, LoadStatus::Ok);
    ASSERT_EQ(Config.ReportTo.size(), 2u);
    EXPECT_EQ(Config.ReportTo[0].Address, Address.substr(0, CFG_ADDRESS_LEN));
    Config.ReportTo[0].Name = "xHans";
    const SetupConfig_T Edited = Config;
    ASSERT_TRUE(Save().Ok);
    EXPECT_EQ(ReadFileBytes(Path), "REPORT_TO xHans," + Address + "\r\nREPORT_TO Mona,2:240/7\r\n");
    ASSERT_EQ(LoadPath(Path).Status, LoadStatus::Ok);
    EXPECT_EQ(Config.ReportTo, Edited.ReportTo);
}

// Two equal entries, the first edited: each is written over its own line,
// and the edited one keeps the fields that were not edited as written.
TEST_F(RoundTrip, OfTwoEqualEntriesTheOneEditedIsWrittenOverItsOwnLine) {
    const std::string Line = "REPORT_TO Hans,2:240/1000,-CRASH\r\n";
    const std::string Main = Temp.write("QUORV.CFG", "; two\r\n" + Line + Line);
    ASSERT_EQ(LoadPath(Main).Status, LoadStatus::Ok);
    ASSERT_EQ(Config.ReportTo.size(), 2u);
    Config.ReportTo[0].Name = "xHans";
    ASSERT_TRUE(Save().Ok);
    EXPECT_EQ(ReadFileBytes(Main), "; two\r\nREPORT_TO xHans,2:240/1000,-CRASH\r\n" + Line);
}

TEST_F(RoundTrip, LinesTheSetupDoesNotHoldSurviveAnEditOfTheirKeyword) {
    const std::string Main = CopyFixtures({"ALLKEYS.CFG", "COLORS.CFG", "COSTS.CFG"});
    ASSERT_EQ(LoadPath(Main).Status, LoadStatus::Ok);
    Config.Mailer = "BINK";
    Config.HideLine.push_back({"Ring", 1});
    ASSERT_TRUE(Save().Ok);
    const std::string After = ReadFileBytes(Main);
    EXPECT_NE(After.find("MAILER BINK\r\nMAILER      [1] FD\r\nMAILER      [2] BINK\r\n"),
              std::string::npos);
    // A new entry follows the last line the setup holds; the viewer drops
    // the rule '",+"' (its text is a lone quote), the setup keeps it as written.
    EXPECT_NE(After.find("HIDE_LINE   *,1\r\nHIDE_LINE   \",+\"\r\n"
                         "HIDE_LINE   Password,5,+\r\nHIDE_LINE Ring,1\r\n"),
              std::string::npos)
        << After;
}

// The edited element's line joins the area's lines; the lines of the others
// stay as written, and an element no line gave still has none.
TEST_F(RoundTrip, AnEditedColourElementAddsOnlyItsOwnLine) {
    const std::string Main = CopyFixtures({"ALLKEYS.CFG", "COLORS.CFG", "COSTS.CFG"});
    std::string Expected = ReadFileBytes(Temp.file("COLORS.CFG"));
    ASSERT_EQ(LoadPath(Main).Status, LoadStatus::Ok);
    Config.Colors[ColorAreas()[1].First + 2] = 0x1E; // MAIN HEADER
    ASSERT_TRUE(Save().Ok);
    Expected.insert(Expected.find("COLOR MAIN KEYS"), "COLOR MAIN HEADER YELLOW BLUE\r\n");
    EXPECT_EQ(ReadFileBytes(Temp.file("COLORS.CFG")), Expected);
}

TEST_F(RoundTrip, ChangedKeywordsThatStandInNoFileAreAppendedToTheMainFile) {
    const std::string Path = Temp.write("QUORV.CFG", "SYSOP Joe\r\n");
    ASSERT_EQ(LoadPath(Path).Status, LoadStatus::Ok);
    Config.BbsName = "New Box";
    Config.Highlight.push_back({"BUSY", 1, 0x0C, 1});
    Config.CostCurrency = "EUR";
    ASSERT_TRUE(Save().Ok);
    const std::string Blank = ";;\r\n";
    const std::string Help = ";;Help text 648.\r\n";
    EXPECT_EQ(ReadFileBytes(Path), "SYSOP Joe\r\n"
                                   "\r\n" +
                                       Help +
                                       "BBSNAME New Box\r\n\r\n"
                                       "\r\n" +
                                       Blank +
                                       // The one rule added, no sample rules beside it.
                                       "HIGHLIGHT BUSY,LRED,BLACK,+\r\n\r\n"
                                       "COST CURRENCY EUR\r\n\r\n");
    // Saved once, they now stand in the file: a second save adds nothing.
    const std::string Once = ReadFileBytes(Path);
    ASSERT_TRUE(Save().Ok);
    EXPECT_EQ(ReadFileBytes(Path), Once);
}

TEST_F(RoundTrip, AKeywordAddedByTheAssistantIsAppendedOnceEvenWhenAlsoEdited) {
    const std::string Path = Temp.write("QUORV.CFG", "BBSNAME Box\r\n");
    ASSERT_EQ(LoadPath(Path).Status, LoadStatus::Ok);
    const size_t Sysop = static_cast<size_t>(KeywordIndex("SYSOP"));
    Config.Sysop = "Joe Sysop";
    Set.Flags[Sysop].Appended = 1;
    Set.Flags[Sysop].Changed = 1;
    ASSERT_TRUE(Save().Ok);
    const std::string After = ReadFileBytes(Path);
    EXPECT_EQ(After.find("SYSOP Joe Sysop\r\n"), After.rfind("SYSOP Joe Sysop\r\n"));
    EXPECT_NE(After.find("SYSOP Joe Sysop\r\n"), std::string::npos);
    EXPECT_EQ(Set.Flags[Sysop].Appended, 0);
    EXPECT_EQ(Set.Flags[Sysop].Changed, 0);
    EXPECT_EQ(Set.Flags[Sysop].Present, 1);
}

TEST_F(RoundTrip, AFileWithoutFinalLineEndOrWithAFinalCtrlZKeepsIt) {
    for (const std::string Text :
         {"SYSOP Joe", "SYSOP Joe\nBBSNAME Box\n\x1A", "SYSOP Joe\rAKA 1:2/3\r"}) {
        const std::string Path = Temp.write("QUORV.CFG", Text);
        ASSERT_EQ(LoadPath(Path).Status, LoadStatus::Ok);
        ASSERT_TRUE(Save().Ok);
        EXPECT_EQ(ReadFileBytes(Path), Text);
    }
}

TEST_F(RoundTrip, ALineEditedInAFileWithLfEndsGetsAnLfEnd) {
    const std::string Path = Temp.write("QUORV.CFG", "SYSOP Joe\nBBSNAME Box");
    ASSERT_EQ(LoadPath(Path).Status, LoadStatus::Ok);
    Config.BbsName = "Other";
    ASSERT_TRUE(Save().Ok);
    EXPECT_EQ(ReadFileBytes(Path), "SYSOP Joe\nBBSNAME Other\n");
}

// Every line end stands for itself in a file that mixes them: an LF after a
// CR LF, a CR after an LF, a CR before a CR LF each end a blank line of
// their own, and saving an edit elsewhere keeps every one of them.
TEST_F(RoundTrip, AFileMixingCrAndLfKeepsEveryBlankLine) {
    const std::string_view Files[] = {
        "SYSOP Joe\r\n\nBBSNAME Box\r\n",   "SYSOP Joe\n\r\nBBSNAME Box\n",
        "SYSOP Joe\r\r\nBBSNAME Box\r\n",   "SYSOP Joe\n\rBBSNAME Box\r\n",
        "SYSOP Joe\r\n\r\rBBSNAME Box\r\n", "; a\r\n\n\r\n\rSYSOP Joe\r\nBBSNAME Box\r\n\r",
    };
    for (const std::string_view File : Files) {
        std::string Expected(File);
        Expected.replace(Expected.find("Joe"), 3, "Erika");
        const std::string Path = Temp.write("QUORV.CFG", File);
        ASSERT_EQ(LoadPath(Path).Status, LoadStatus::Ok);
        Config.Sysop = "Erika";
        ASSERT_TRUE(Save().Ok);
        EXPECT_EQ(ReadFileBytes(Path), Expected);
    }
}

} // namespace
} // namespace qv::test
