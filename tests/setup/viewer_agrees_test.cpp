// The viewer's own reader reads what the setup wrote, and its records hold
// what was edited in the setup.
#include "config/colors.h"
#include "config/config_reader.h"
#include "config/config_records.h"
#include "config/highlight_rules.h"
#include "config/tariffs.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "tests/setup/editor_test_support.h"
#include "tests/setup/setup_test_support.h"

namespace qv::test {
namespace {

using namespace qv::setup;

// Checks the setup's writer against the viewer's reader: a configuration is loaded and edited in
// the setup's record, saved, then read by the viewer into its own global records, which are
// compared with the edits. The last test skips the setup and hands the viewer overlong input, to
// pin the limits both sides share. Each file must be saved before the viewer reads it, because the
// viewer sees only what is on disk.
class ViewerAgrees : public ViewerReadsBack<SetupConfigTest> {
  protected:
    void SetUp() override {
        SetupConfigTest::SetUp();
        RunViewerHere();
    }
};

TEST_F(ViewerAgrees, TheDefaultSetIsReadByTheViewerAsTheSetupHoldsIt) {
    const std::string Main = Temp.file("QUORV.CFG");
    // The status says the record was filled from the default set, so values below that the test
    // never assigns, such as the packet password and the tariff nodes, come from that set.
    ASSERT_EQ(LoadPath(Main).Status, LoadStatus::DefaultSet);
    Config.Sysop = "Erika Mustermann";
    Config.MaxTasks = 4;
    Config.Colors[ColorAreas()[1].First] = 0x1E; // MAIN TIME
    Config.Highlight.push_back({"BUSY", 1, 0x4E, 0});
    Config.CostUnit = "0.25";
    ASSERT_TRUE(Save().Ok);
    ViewerReads(Main);
    EXPECT_EQ(CfgStrings.SysopName, "Erika Mustermann");
    EXPECT_EQ(Options.MaxTasks, 4);
    // The viewer's table holds the setup's addresses two places further on: entry 0 of the setup
    // is entry 2 here.
    EXPECT_EQ(AkaTable[2], Config.Aka[0]);
    EXPECT_EQ(AkaTable[3], Config.Aka[1]);
    EXPECT_EQ(Options.PktPassword, "plomby");
    EXPECT_EQ(qv::Colors.MainTime, 0x1E);
    EXPECT_EQ(qv::Colors.FindHighlight, 0x0B);
    ASSERT_EQ(HighlightRules.size(), 3u);
    // The added rule follows the two of the default set. Its attribute 0x4E is split by the viewer
    // into foreground 0x0E and background 0x04.
    EXPECT_EQ(HighlightRules[2].Text, "BUSY");
    EXPECT_EQ(HighlightRules[2].Fg, 0x0E);
    EXPECT_EQ(HighlightRules[2].Bg, 0x04);
    EXPECT_DOUBLE_EQ(UnitPrice, 0.25);
    EXPECT_EQ(CostCurrency, "DM");
    EXPECT_EQ(TariffNodes.size(), 6u);
    EXPECT_EQ(Holidays.size(), 5u);
    EXPECT_EQ(Options.SaveLast, 1);
    EXPECT_EQ(Options.FaxLogType, FaxLog_T::bgfax);
    ASSERT_EQ(ReportTo.size(), 3u); // the sysop and the two recipients
    // No line of the written set is unknown to the viewer but the setup's
    // own COLOR DESKTOP WINDOW, which it skips without a word.
    for (const std::string& Message : Messages)
        EXPECT_EQ(Message.find("Unknown keyword"), std::string::npos) << Message;
}

TEST_F(ViewerAgrees, AnEditedLogLineKeepsItsCutSettingsForTheViewer) {
    const std::string Main =
        Temp.write("QUORV.CFG",
                   "MAILER_LOG " + Temp.dir() + "line$TASK$.log,Mailer,ARC,200000,100000,7,30\r\n");
    ASSERT_EQ(LoadPath(Main).Status, LoadStatus::Ok);
    Config.MailerLog.Title = "Line $TASK$";
    // The last of the four cut numbers on the line, which the viewer reads as CutDays.
    Config.MailerLog.Cut4 = 14;
    ASSERT_TRUE(Save().Ok);
    // Compared byte for byte: only the title and the last number may differ from the line as
    // loaded.
    EXPECT_EQ(ReadFileBytes(Main),
              "MAILER_LOG " + Temp.dir() + "line$TASK$.log,Line $TASK$,ARC,200000,100000,7,14\r\n");
    ViewerReads(Main);
    // The viewer puts the task's number in place of $TASK$, so task 1 reads line1.log.
    EXPECT_EQ(TaskCfg[1].MailerLog, Temp.dir() + "line1.log");
    EXPECT_EQ(TaskCfg[1].MailerCut.ArcMode, arc_t::arc);
    EXPECT_EQ(TaskCfg[1].MailerCut.CutSizeAbove, 200000);
    EXPECT_EQ(TaskCfg[1].MailerCut.CutToSize, 100000);
    EXPECT_EQ(TaskCfg[1].MailerCut.CutAfterDays, 7);
    EXPECT_EQ(TaskCfg[1].MailerCut.CutDays, 14);
}

// The setup's limits are the viewer's: the viewer keeps exactly as many
// list entries and characters as the setup lets the user enter.
TEST_F(ViewerAgrees, TheViewerKeepsWhatTheSetupsLimitsAllowAndNoMore) {
    std::string Text = "PKT_PASSWORD " + std::string(30, 'p') + "\r\n";
    // Day and month, two digits each: I = 0 gives 0101, I = 9 gives 1001 and I = 28 gives 0102.
    // Days stop at 28, so each date exists in either month.
    for (size_t I = 0; I < MAX_SETUP_HOLIDAYS + 5; ++I)
        Text += "COST HOLIDAY " + std::string(I % 28 < 9 ? "0" : "") + std::to_string(I % 28 + 1) +
                (I < 28 ? "01" : "02") + "\r\n";
    // Too many entries, each with overlong parts, so one list tests both the number of entries and
    // the length of a text.
    for (size_t I = 0; I < MAX_SETUP_FAX_REPLACE + 2; ++I)
        Text += "REPLACE_IN_FAXNR " + std::string(30, '1') + "," + std::string(30, '2') + "\r\n";
    for (size_t I = 0; I < MAX_SETUP_RECIPIENTS + 2; ++I)
        Text += "REPORT_TO " + std::string(60, 'N') + ",2:240/" + std::to_string(I + 1) + "\r\n";
    Text += "FAX_CALLER " + std::string(40, '9') + "," + std::string(60, 'F') + "\r\n";
    // Written straight to disk without the setup, so any cutting seen below is the viewer's own.
    ViewerReads(Temp.write("QUORV.CFG", Text));
    // An overlong value is shortened to the limit, not rejected: 30 characters went in and exactly
    // the permitted number remain.
    EXPECT_EQ(Options.PktPassword.size(), CFG_PKT_PASSWORD_LEN);
    EXPECT_EQ(Holidays.size(), MAX_SETUP_HOLIDAYS);
    ASSERT_EQ(FaxNrReplace.size(), MAX_SETUP_FAX_REPLACE);
    EXPECT_EQ(FaxNrReplace[0].From.size(), CFG_FAX_NR_PART_LEN);
    EXPECT_EQ(FaxNrReplace[0].To.size(), CFG_FAX_NR_PART_LEN);
    ASSERT_EQ(ReportTo.size(), MAX_SETUP_RECIPIENTS); // REPORT_TO_SYSOP is off
    EXPECT_EQ(ReportTo[0].Name.size(), CFG_REPORT_NAME_LEN);
    ASSERT_EQ(FaxCallers.size(), 1u);
    EXPECT_EQ(FaxCallers[0].Number.size(), CFG_FAX_CALLER_NUMBER_LEN);
    EXPECT_EQ(FaxCallers[0].Name.size(), CFG_FAX_CALLER_NAME_LEN);
}

} // namespace
} // namespace qv::test
