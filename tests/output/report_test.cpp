// Reports of a small FrontDoor day: the template's blocks, file lists, texts
// from the log taken as data, empty days, and the deliveries (text file,
// netmail per recipient, echomail).
#include <filesystem>
#include <gtest/gtest.h>

#include "analysis/dat_file.h"
#include "analysis/temp_files.h"
#include "foundation/file_utils.h"
#include "foundation/scratch_files.h"
#include "output/report.h"
#include "output/template_file.h"
#include "tests/analysis/engine_fixture.h"
#include "tests/output/output_test_util.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

std::string Data(std::string_view Name) {
    return test::ReadFileBytes(std::string(QV_TEST_DATA_DIR) + "/" + std::string(Name));
}

std::vector<std::string> Lines(std::string_view Text) {
    return SplitTemplateLines(Text);
}

class ReportTest : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseLog(1, MAILER_FD, "FD.LOG", Data("report_day.log"));
        CfgStrings.SysopName = "Jane Roe";
        CfgStrings.BbsName = "Sunny Side";
        AkaTable[0] = "2:240/1";
        Env.Pid = "Quorvel v1.40a6";
        setenv("HOME", "/home/someone", 1);
    }
    void TearDown() override {
        ReportTo.clear();
        EngineTest::TearDown();
    }
    std::string Report(std::string_view Template, Output_T Kind = Outp_TXT,
                       const ReportRecipient_T* R = nullptr) {
        EXPECT_EQ(LoadDay(1), LoadResult_T::Loaded);
        return BuildReportText(Lines(Template), 1, R, Kind, Env.Pid);
    }

    OutputEnv_T Env;
};

TEST_F(ReportTest, BlocksFileListsAndTotals) {
    const std::string Template = "Comment lines are not written.\n"
                                 "@DESC@Report of @BBS@ for @REDATE@, task @TASK@\n"
                                 "@desc@In: @ICOUNT@ Out: @OCOUNT@\n"
                                 "@INBOUND@@SESTIME@ @SYSTEM,20@|@SESAKA@ @PWPROT@\n"
                                 "a comment inside the block\n"
                                 "@INBOUND@@FILE_LIST@,5 the rest is not written\n"
                                 "@DESC@--\n"
                                 "@OUTBOUND@@SESTIME@ @SYSTEM@ @OFILES@/@OFILES_SIZE@\n"
                                 "@OUTBOUND@@FILE_LIST@\n"
                                 "@DESC@End: @TOT_IFILES@ files, @TOT_IFILES_SIZE@ KB\n";
    EXPECT_EQ(Report(Template),
              "Report of Sunny Side for 15.12.1999, task 1\r\n"
              // The call without connect is no call.
              "In: 1 Out: 1\r\n"
              " 14:02:40 @SYSOP@ $ENV:HOME$  |2:240/1234 Yes\r\n"
              // Indent 5: four blanks, the name in 41 columns (its end when
              // longer), the size in 10 and the rate in 5.
              "    Recvd.: 0000FFFF.PKT                                   12345b  1234 cps\r\n"
              "    Recvd.: NODELIST.Z99                                  200000b  3000 cps\r\n"
              "    Recvd.: _FILE_NAME_THAT_GOES_ON_AND_ON_AND_ON.ZIP        100b    50 cps\r\n"
              "--\r\n"
              " 18:05:20 Good System 1/2048\r\n"
              "Sent  : 00F00001.PKT                                        2048b  2048 cps\r\n"
              // 212445 bytes are 207.5 KB less a little.
              "End: 3 files, 207 KB\r\n");
}

TEST_F(ReportTest, TemplateShapes) {
    struct Case {
        const char* Name;
        const char* Template;
        const char* Expected;
    };
    const Case Cases[] = {
        {"only description lines", "@DESC@a\n@DESC@b @SYSTEM@\n", "a\r\nb @SYSOP@ $ENV:HOME$\r\n"},
        {"no inbound block", "@DESC@h\n@OUTBOUND@o @SYSTEM@\n@DESC@t\n",
         "h\r\no Good System\r\nt\r\n"},
        {"outbound block as the last line", "@DESC@h\n@INBOUND@i\n@DESC@m\n@OUTBOUND@o @SYSTEM@",
         "h\r\ni\r\nm\r\no Good System\r\n"},
        {"blocks right after each other", "@INBOUND@i\n@OUTBOUND@o\n@DESC@t\n", "i\r\no\r\nt\r\n"},
        {"marker case", "@Inbound@i\n@OutBound@o\n", "i\r\no\r\n"},
        {"empty template", "", ""},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(Report(C.Template), C.Expected) << C.Name;
}

TEST_F(ReportTest, ADayWithoutSessionsWritesTheDescriptionWithEmptyValues) {
    ViewDate = Date_T{13, 12, 1999};
    EXPECT_EQ(Report("@DESC@[@SYSTEM@][@SESTIME@]\n@INBOUND@i\n@DESC@m\n@OUTBOUND@o\n"),
              "[][ ]\r\nm\r\n");
}

TEST_F(ReportTest, DeliveredAsTextFileWithTheDefaultTemplate) {
    WriteFileAtomically(dir.file("QUORV.DAT"),
                        BuildDatFile({Data("../../../output/templates/REPORT.TPL"),
                                      Data("../../../output/templates/STATIST.TPL")}));
    CfgStrings.ReportText = dir.dir() + "REP$TASK$.TXT";
    Options.CurrentTask = 1;
    Options.ReportOutput = 1;
    const OutputRunResult_T R = RunReport(Env);
    EXPECT_TRUE(R.Done);
    EXPECT_FALSE(R.Failed);
    const std::string Text = dir.read("REP1.TXT");
    EXPECT_NE(Text.find("Call report of Sunny Side, 2:240/1, task 1, for 15.12.1999"),
              std::string::npos)
        << Text;
    EXPECT_NE(Text.find("Recvd.: NODELIST.Z99"), std::string::npos) << Text;
    // The scratch file is gone.
    EXPECT_FALSE(fs::exists(OwnScratchName(dir.dir(), "QUORV01")));
}

TEST_F(ReportTest, EveryTaskSeparatelyGetsItsOwnFile) {
    Options.MaxTasks = 2;
    UseLog(2, MAILER_FD, "FD2.LOG", Data("report_day.log"));
    dir.write("T.TPL", "@DESC@task @TASK@ @ICOUNT@\n");
    CfgStrings.ReportTemplate = dir.file("T.TPL");
    CfgStrings.ReportText = dir.dir() + "REP$TASK$.TXT";
    Options.AllTasksSeparate = 1;
    Options.ReportOutput = 1;
    EXPECT_FALSE(RunReport(Env).Failed);
    EXPECT_EQ(dir.read("REP1.TXT"), "task 1 1\r\n");
    EXPECT_EQ(dir.read("REP2.TXT"), "task 2 1\r\n");
    // Mixed, the name and the template say the range.
    Options.AllTasksSeparate = 0;
    Options.MixTasks = 1;
    EXPECT_FALSE(RunReport(Env).Failed);
    EXPECT_EQ(dir.read("REP1-2.TXT"), "task 1-2 2\r\n");
    EXPECT_EQ(Options.MixTasks, 1) << "the options are as before the run";
}

// A task whose log cannot be read gets no report of an empty day; the
// other tasks still get theirs, and the run says it failed.
TEST_F(ReportTest, ATaskWhoseLogIsMissingGetsNoReportAndTheOthersStillDo) {
    Options.MaxTasks = 3;
    UseLog(3, MAILER_FD, "FD3.LOG", Data("report_day.log"));
    TaskCfg[2].MailerType = MAILER_FD;
    TaskCfg[2].MailerLog = dir.file("MISSING.LOG");
    dir.write("T.TPL", "@DESC@task @TASK@ @ICOUNT@\n");
    CfgStrings.ReportTemplate = dir.file("T.TPL");
    CfgStrings.ReportText = dir.dir() + "REP$TASK$.TXT";
    Options.ReportOutput = 1;
    Options.AllTasksSeparate = 1;
    EXPECT_TRUE(RunReport(Env).Failed);
    EXPECT_EQ(dir.read("REP1.TXT"), "task 1 1\r\n");
    EXPECT_FALSE(fs::exists(dir.file("REP2.TXT")));
    EXPECT_EQ(dir.read("REP3.TXT"), "task 3 1\r\n") << "the task after the failed one";

    // Mixed: the report of the logs there is made, and the run fails.
    Options.AllTasksSeparate = 0;
    Options.MixTasks = 1;
    EXPECT_TRUE(RunReport(Env).Failed);
    EXPECT_EQ(dir.read("REP1-3.TXT"), "task 1-3 2\r\n");

    // A single task from cron: nothing is made.
    Options.MixTasks = 0;
    Options.CurrentTask = 2;
    RunEnv.WorkMode = ModeAuto;
    EXPECT_TRUE(RunReport(Env).Failed);
    RunEnv.WorkMode = ModeInteractive;
    EXPECT_FALSE(fs::exists(dir.file("REP2.TXT")));
}

TEST_F(ReportTest, WithoutConnectedCallsAndShowEmptyReportOffNothingIsMade) {
    ViewDate = Date_T{13, 12, 1999};
    dir.write("T.TPL", "@DESC@x\n");
    CfgStrings.ReportTemplate = dir.file("T.TPL");
    CfgStrings.ReportText = dir.dir() + "R.TXT";
    Options.ShowEmptyReport = 0;
    EXPECT_EQ(ReportForTask(1, Outp_TXT, Env), Delivery_T::Cancelled);
    EXPECT_FALSE(fs::exists(dir.file("R.TXT")));
    Options.ShowEmptyReport = 1;
    EXPECT_EQ(ReportForTask(1, Outp_TXT, Env), Delivery_T::Delivered);
    EXPECT_EQ(dir.read("R.TXT"), "x\r\n");
}

TEST_F(ReportTest, AMissingTemplateFallsBackToTheDefaultAndABrokenDatFileFails) {
    CfgStrings.ReportTemplate = dir.file("NOSUCH.TPL");
    CfgStrings.ReportText = dir.dir() + "R.TXT";
    EXPECT_EQ(ReportForTask(1, Outp_TXT, Env), Delivery_T::Failed) << "no QUORV.DAT";
    EXPECT_FALSE(fs::exists(dir.file("R.TXT")));
    dir.write("QUORV.DAT", BuildDatFile({"@DESC@default @SYSTEM@\n"}));
    EXPECT_EQ(ReportForTask(1, Outp_TXT, Env), Delivery_T::Delivered);
    EXPECT_EQ(dir.read("R.TXT"), "default @SYSOP@ $ENV:HOME$\r\n");
}

TEST_F(ReportTest, NetmailGoesToEveryRecipientWithItsOwnTemplate) {
    fs::create_directories(dir.path() / "netmail");
    fs::create_directories(dir.path() / "sema");
    CfgStrings.NetmailDir = dir.dir() + "netmail/";
    CfgStrings.SemaDir = dir.dir() + "sema/";
    CfgStrings.RepNmSubj = "Report $TASK$ of $DATE$";
    dir.write("A.TPL", "@DESC@Hello @FRNAME@ (@LRNAME@), @RAKA@\n");
    dir.write("OWN.TPL", "@DESC@Own template for @RNAME@\n");
    CfgStrings.ReportTemplate = dir.file("A.TPL");
    ReportTo = {{"Joe Q Public", "1:234/5", ""}, {"Ann Other", "2:240/7", dir.file("OWN.TPL")}};
    ReportTo[1].Crash = 1;
    EXPECT_EQ(ReportForTask(1, Outp_NM, Env), Delivery_T::Delivered);
    const std::string One = dir.read("netmail/1.MSG");
    const std::string Two = dir.read("netmail/2.MSG");
    EXPECT_EQ(test::FieldAt(One, 36, 36), "Joe Q Public");
    EXPECT_EQ(test::FieldAt(One, 72, 72), "Report 1 of 15.12.1999");
    EXPECT_NE(One.find("Hello Joe (Q Public), 1:234/5"), std::string::npos);
    EXPECT_NE(Two.find("Own template for Ann Other"), std::string::npos);
    EXPECT_TRUE(test::WordAt(Two, 186) & 0x0002) << "crash";
    EXPECT_TRUE(fs::exists(dir.path() / "sema" / "FDRESCAN.NOW"));
}

TEST_F(ReportTest, EchomailNeedsAnAreaAndMakesTheTossSemaphoreAfterThePacket) {
    fs::create_directories(dir.path() / "pkt");
    CfgStrings.PktPath = dir.dir() + "pkt/";
    CfgStrings.TossSema = dir.file("TOSS.NOW");
    dir.write("T.TPL", "@DESC@To @FRNAME@\n");
    CfgStrings.ReportTemplate = dir.file("T.TPL");
    EXPECT_EQ(ReportForTask(1, Outp_EM, Env), Delivery_T::Failed);
    EXPECT_TRUE(fs::is_empty(dir.path() / "pkt"));
    EXPECT_FALSE(fs::exists(dir.file("TOSS.NOW")));

    CfgStrings.PktArea = "SYSOP.REPORTS";
    CfgStrings.PktPath = dir.dir() + "missing/";
    EXPECT_EQ(ReportForTask(1, Outp_EM, Env), Delivery_T::Failed);
    EXPECT_FALSE(fs::exists(dir.file("TOSS.NOW")));

    CfgStrings.PktPath = dir.dir() + "pkt/";
    EXPECT_EQ(ReportForTask(1, Outp_EM, Env), Delivery_T::Delivered);
    const std::string Pkt = dir.read("pkt/00000001.PKT");
    EXPECT_NE(Pkt.find("AREA:SYSOP.REPORTS"), std::string::npos);
    EXPECT_NE(Pkt.find("To All"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir.file("TOSS.NOW")));
}

} // namespace
} // namespace qv
