// The variables of the templates: recipients, sessions, totals, statistics,
// the caller netmail, and the names of outputs.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "analysis/day_loader.h"
#include "analysis/session.h"
#include "config/config_records.h"
#include "foundation/dates.h"
#include "foundation/run_env.h"
#include "output/template_vars.h"

namespace qv {
namespace {

class TemplateVarsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetConfigRecords();
        RunEnv.German = 0;
        CfgStrings.SysopName = "Jane Roe";
        CfgStrings.BbsName = "Sunny Side";
        CfgStrings.DateFormat = "DD.MM.YYYY";
        AkaTable[0] = "2:240/1";
        ViewDate = Date_T{5, 3, 1999};
        TotalStats = TaskStat_T{};
        Session.SystemName = "  Remote BBS  ";
        Session.SysopName = "John Doe ";
        Session.Location = " Hometown";
        Session.Address = "2:240/5";
        Session.RemoteMailer = "BinkleyTerm 2.60";
        Session.StartTime = "12:34:56";
        Session.OnlineTime = "00:01:40";
        Session.Task = 2;
        Ctx.Session = &Session;
        Ctx.Pid = "Quorvel v1.40a6";
        Ctx.Task = 3;
    }
    void TearDown() override {
        TotalStats = TaskStat_T{};
        StatValues = StatValues_T{};
        ResetConfigRecords();
    }
    std::string X(std::string_view Line) { return ExpandTemplateLine(Line, Ctx); }

    Session_T Session;
    TemplateContext_T Ctx;
    ScopedClockOverride Clock{Date_T{7, 3, 1999}, Time_T{9, 8, 7, 0}};
};

TEST_F(TemplateVarsTest, RecipientNamesFollowTheOutputKind) {
    const ReportRecipient_T Joe{"Joe Q Public", "1:234/5"};
    Ctx.Recipient = &Joe;
    Ctx.Output = Outp_NM;
    EXPECT_EQ(X("@FRNAME@|@LRNAME@|@RNAME@|@RAKA@"), "Joe|Q Public|Joe Q Public|1:234/5");
    Ctx.Output = Outp_EM;
    EXPECT_EQ(X("@FRNAME@|@LRNAME@|@RNAME@|@RAKA@"), "All|||");
    RunEnv.German = 1;
    EXPECT_EQ(X("@FRNAME@"), "Alle");
    Ctx.Output = Outp_TXT;
    EXPECT_EQ(X("@FRNAME@|@RNAME@"), "|");
}

TEST_F(TemplateVarsTest, CommonSet) {
    EXPECT_EQ(X("@FSNAME@|@LSNAME@|@SNAME@|@SAKA@|@PID@"),
              "Jane|Roe|Jane Roe|2:240/1|Quorvel v1.40a6");
    // The clock in its packed form: even seconds.
    EXPECT_EQ(X("@TIME@ @DATE@"), "09:08:06 07.03.1999");
}

TEST_F(TemplateVarsTest, SessionVariablesAreTrimmed) {
    EXPECT_EQ(X("[@SYSTEM@][@SESNAME@][@LOCATION@][@SESAKA@][@USING@]"),
              "[Remote BBS][John Doe][Hometown][2:240/5][BinkleyTerm 2.60]");
    EXPECT_EQ(X("@SESTIME@|@ONLINE@|@SESTASK@|@REDATE@|@BBS@"),
              " 12:34:56|00:01:40|2|05.03.1999|Sunny Side");
    Session.ErrorFlag = true;
    EXPECT_EQ(X("@SESTIME@"), "!12:34:56");
    EXPECT_EQ(X("@PWPROT@"), "No");
    Session.PasswordProtected = true;
    RunEnv.German = 1;
    EXPECT_EQ(X("@PWPROT@"), "Ja");
}

TEST_F(TemplateVarsTest, CostsShowFreeAndNotComputed) {
    const struct {
        double Cost;
        const char* Text;
    } Cases[] = {{-1, " n/a"}, {0, "Free"}, {1.5, "1.50"}, {123.456, "123.46"}};
    for (const auto& C : Cases) {
        Session.Cost = C.Cost;
        EXPECT_EQ(X("@COST@"), C.Text) << C.Cost;
    }
}

TEST_F(TemplateVarsTest, RatesOverNoTimeAreZeroAndLargeOnesDoNotWrap) {
    EXPECT_EQ(X("@IFILES_CPS@ @OFILES_CPS@ @FILES_CPS@"), "0 0 0");
    Session.BytesReceived = 5'000'000'000; // beyond 32 bits
    Session.SecondsReceiving = 2;
    Session.BytesSent = 100;
    Session.SecondsSending = 0;
    EXPECT_EQ(X("@IFILES_SIZE@ @IFILES_CPS@ @OFILES_CPS@ @FILES_CPS@"),
              "5000000000 2500000000 0 2500000050");
    Session.SecondsReceiving = -3;
    EXPECT_EQ(X("@IFILES_CPS@"), "0");
}

TEST_F(TemplateVarsTest, TaskOfASingleTaskAndOfTheMixedRange) {
    Options.BeginCount = 1;
    Options.MaxTasks = 4;
    EXPECT_EQ(X("@TASK@"), "3");
    Options.MixTasks = 1;
    EXPECT_EQ(X("@TASK@"), "1-4");
    Options.MixTasks = 0;
    Ctx.Task = NO_TASK;
    EXPECT_EQ(X("@TASK@"), "1-4");
}

TEST_F(TemplateVarsTest, DayTotals) {
    TotalStats.CallsIn = 7;
    TotalStats.CallsOut = 2;
    TotalStats.ErrorsIn = 1;
    TotalStats.BytesRecv = 1536; // 1.5 KiB rounds up
    TotalStats.BytesRecvIn = 1535;
    TotalStats.RecvSeconds = 3;
    TotalStats.OnlineSecondsIn = 3600L * 20000; // longer than any day
    TotalStats.OnlineSecondsOut = 5;
    TotalStats.FilesRecvIn = 2;
    TotalStats.FilesSentIn = 3;
    TotalStats.CostIn = 2.5;
    EXPECT_EQ(X("@ICOUNT@ @OCOUNT@ @IERROR@ @OERROR@"), "7 2 1 0");
    EXPECT_EQ(X("@TOT_IFILES_SIZE@ @TOT_IFILES_I_SIZE@ @TOT_IFILES_CPS@ @TOT_OFILES_CPS@"),
              "2 1 512 0");
    EXPECT_EQ(X("@TOT_IONLINE@ @TOT_OONLINE@ @TOT_ONLINE@"), "20000:00:00 00:00:05 20000:00:05");
    EXPECT_EQ(X("@TOT_FILES_I@ @TOTCOSTIN@ @TOTCOSTOUT@"), "5 2.50 0.00");
}

TEST_F(TemplateVarsTest, StatisticsSet) {
    Ctx.Kind = RepStat_t::Stat;
    StatValues.CountIn = 5;
    StatValues.ErrIn = 2;
    StatValues.FSizeIn = 1234567;
    StatValues.TimeIn = 3725;
    StatValues.ErrPctIn = "40.0";
    StatValues.StatDate = "01.03.1999 - 07.03.1999";
    StatValues.StatTask = "1-3";
    EXPECT_EQ(X("@COUNT_I@ @NOERR_I@ @ERR%_I@ @ERR_I@"), "5 3 40.0 2");
    // The thousands separator follows the language.
    EXPECT_EQ(X("@FFSIZE_I@ @FSIZE_I@ @FFKB_I@ @FKB_I@"), "1,234,567 1234567 1,206 1206");
    RunEnv.German = 1;
    EXPECT_EQ(X("@FFSIZE_I@ @FSIZE_I@ @FFKB_I@ @FKB_I@"), "1.234.567 1234567 1.206 1206");
    RunEnv.German = 0;
    EXPECT_EQ(X("@TIME_I@ @STATDATE@ @TASK@"), "01:02:05 01.03.1999 - 07.03.1999 1-3");
    // Session variables belong to reports only.
    EXPECT_EQ(X("@SYSTEM@"), "@SYSTEM@");
    Ctx.Kind = RepStat_t::Rep;
    EXPECT_EQ(X("@COUNT_I@"), "@COUNT_I@");
}

// Sizes the scan held at the 64-bit limit: sums, rates and roundings are
// made wider, so every figure is a plausible one, never a wrapped one.
TEST_F(TemplateVarsTest, SizesNearTheLimitGivePlausibleFigures) {
    constexpr int64_t Max = std::numeric_limits<int64_t>::max();
    Session.BytesReceived = Max;
    Session.BytesSent = Max;
    Session.SecondsReceiving = 1;
    Session.SecondsSending = 1;
    TotalStats.BytesRecv = TotalStats.BytesSent = Max;
    TotalStats.BytesRecvIn = TotalStats.BytesSentIn = Max;
    TotalStats.BytesRecvOut = TotalStats.BytesSentOut = Max - 1;
    TotalStats.RecvSeconds = TotalStats.SendSeconds = 1;
    TotalStats.RecvSecondsIn = TotalStats.SendSecondsIn = 1;
    TotalStats.OnlineSecondsIn = TotalStats.OnlineSecondsOut = Max;
    // 2 * (2^63 - 1) bytes over 2 seconds is 2^63 - 1 per second.
    EXPECT_EQ(X("@FILES_CPS@"), std::to_string(Max));
    EXPECT_EQ(X("@TOT_FILES_CPS@ @TOT_FILES_I_CPS@"),
              std::to_string(Max) + " " + std::to_string(Max));
    // (2^63 - 1) / 1024 rounded, and twice that for the sums.
    EXPECT_EQ(X("@TOT_IFILES_SIZE@"), "9007199254740992");
    EXPECT_EQ(X("@TOT_FILES_I_SIZE@ @TOT_FILES_O_SIZE@"), "18014398509481984 18014398509481984");
    // The online time of both directions is written whole.
    EXPECT_EQ(X("@TOT_ONLINE@"), "5124095576030431:00:14");

    Ctx.Kind = RepStat_t::Stat;
    StatValues.FSizeIn = Max;
    StatValues.CountIn = 0;
    StatValues.ErrIn = std::numeric_limits<int64_t>::min();
    EXPECT_EQ(X("@FKB_I@ @FFKB_I@"), "9007199254740992 9,007,199,254,740,992");
    // A difference past the 64-bit limit is written whole, not held there.
    EXPECT_EQ(X("@NOERR_I@"), "9223372036854775808");
}

TEST_F(TemplateVarsTest, ADayWithoutSessionsGivesEmptyValues) {
    Ctx.Session = nullptr;
    EXPECT_EQ(X("[@SYSTEM@][@SESTIME@][@COST@][@IFILES_CPS@]"), "[][ ][ n/a][0]");
}

TEST_F(TemplateVarsTest, UserNetmailSet) {
    Session.Cost = 0;
    EXPECT_EQ(ExpandUserNetmailLine("@FRNAME@/@LRNAME@/@RAKA@ @SESDATE@ @SESTIME@ @TASK@ @COST@",
                                    "Joe Q Public", "1:2/3", Session, "PID"),
              "Joe/Q Public/1:2/3 05.03.1999 12:34:56 2 0.00");
    // Not part of this set, and no CUT.
    EXPECT_EQ(ExpandUserNetmailLine("@SESNAME@ @ICOUNT@ x@CUT,1@", "A", "", Session, "PID"),
              "@SESNAME@ @ICOUNT@ x@CUT,1@");
}

TEST_F(TemplateVarsTest, TaskAndDateInOutputNames) {
    Options.BeginCount = 1;
    Options.MaxTasks = 3;
    EXPECT_EQ(ExpandTaskInName("REP$TASK$.TXT", 2), "REP2.TXT");
    EXPECT_EQ(ExpandTaskInName("REP$task$.TXT", NO_TASK), "REP1-3.TXT");
    Options.MixTasks = 1;
    EXPECT_EQ(ExpandTaskInName("$TASK$-$TASK$", 2), "1-3-1-3");
    Options.TaskLetters = 1;
    EXPECT_EQ(ExpandTaskInName("R$TASK$", 2), "RA-C");
    Options.MixTasks = 0;
    EXPECT_EQ(ExpandTaskInName("R$TASK$", 2), "RB");
    Options.MaxTasks = 1;
    EXPECT_EQ(ExpandTaskInName("R$TASK$", NO_TASK), "RA");
    EXPECT_EQ(ExpandDateInName("Report of $date$"), "Report of 05.03.1999");
}

TEST_F(TemplateVarsTest, PickAkaForZone) {
    AkaTable[2] = "2:240/100";
    AkaTable[3] = "1:123/4";
    AkaTable[4] = "1:999/9";
    AkaCount = 4;
    EXPECT_EQ(PickAkaForZone("1:234/5"), "1:123/4");
    EXPECT_EQ(PickAkaForZone(" 2:1/1"), "2:240/100");
    EXPECT_EQ(PickAkaForZone("3:1/1"), "2:240/1");
    EXPECT_EQ(PickAkaForZone("1"), "1:123/4");
}

TEST(LongSecondsToHmsTest, AnyLength) {
    EXPECT_EQ(LongSecondsToHms(0), "00:00:00");
    EXPECT_EQ(LongSecondsToHms(3725), "01:02:05");
    EXPECT_EQ(LongSecondsToHms(360000), "100:00:00");
    EXPECT_EQ(LongSecondsToHms(-5), "00:00:00");
}

} // namespace
} // namespace qv

namespace qv {
namespace {

// The default statistics template's data lines, from the template itself.
std::vector<std::string> DefaultStatisticsDataLines() {
    std::ifstream In(std::string(QV_SOURCE_DIR) + "/output/templates/STATIST.TPL");
    std::vector<std::string> Lines;
    for (std::string Line; std::getline(In, Line);)
        if (Line.rfind("@DATA@", 0) == 0) Lines.push_back(Line.substr(6));
    return Lines;
}

// The widest figure of every field of the default statistics template: a
// field too narrow for it grows, and not one digit is cut (a 7-column CPS
// field once printed 1073741 for 107,374,182 cps, and the KB column
// "9,007,199,254,74").
TEST_F(TemplateVarsTest, TheWidestFigureOfEveryStatisticsFieldIsPrintedWhole) {
    constexpr int64_t Max = std::numeric_limits<int64_t>::max();
    Ctx.Kind = RepStat_t::Stat;
    StatValues.StatTask = "1-50";
    StatValues.CountIn = StatValues.CountOut = StatValues.CountUser = Max;
    StatValues.ErrIn = StatValues.ErrOut = Max;
    StatValues.ErrPctIn = StatValues.ErrPctOut = "100.0";
    StatValues.TimeIn = StatValues.TimeOut = StatValues.TimeUser = Max;
    StatValues.AvTimeIn = StatValues.AvTimeOut = StatValues.AvTimeUser = Max;
    StatValues.UocIn = StatValues.UocOut = StatValues.UocUser = "100.0";
    StatValues.PartUser = 100;
    StatValues.CostIn = StatValues.CostOut = 123456789012.34;
    StatValues.FCountIn = StatValues.FCountOut = Max;
    StatValues.FSizeIn = StatValues.FSizeOut = Max;
    StatValues.FCpsIn = 107374182; // 50 files at 100,000,000 cps and more
    StatValues.FCpsOut = Max;
    std::string Out;
    for (const std::string& Line : DefaultStatisticsDataLines())
        Out += ExpandTemplateLine(Line, Ctx) + "\n";
    EXPECT_EQ(Out, "Task 1-50\n"
                   "                  Calls Errors  Err%       Online  Average  Use%     Cost\n"
                   "  Inbound      9223372036854775807 9223372036854775807 100.0 "
                   "2562047788015215:30:07 2562047788015215:30:07 100.0 123456789012.34\n"
                   "  Outbound     9223372036854775807 9223372036854775807 100.0 "
                   "2562047788015215:30:07 2562047788015215:30:07 100.0 123456789012.34\n"
                   "  BBS callers  9223372036854775807  100.0% of inbound "
                   "2562047788015215:30:07 2562047788015215:30:07 100.0\n"
                   "                  Files           KBytes     CPS\n"
                   "  Received     9223372036854775807 9,007,199,254,740,992 107374182\n"
                   "  Sent         9223372036854775807 9,007,199,254,740,992 "
                   "9223372036854775807\n"
                   "\n");
}

// The same for the figures of the default report template's call lines and
// of a field whose line reaches past 255 characters: the figure stays whole.
TEST_F(TemplateVarsTest, FiguresOfReportLinesAndLongLinesAreNeverCut) {
    constexpr int64_t Max = std::numeric_limits<int64_t>::max();
    Session.Task = 255;
    Session.Cost = 123456789.5;
    Session.OnlineTime = "123:45:06";
    Session.BytesReceived = Max;
    Session.SecondsReceiving = 1;
    EXPECT_EQ(X("[@SESTASK,4,R@] [@COST,7,R@] [@ONLINE,8@] [@IFILES_CPS,7,R@] [@SYSTEM,6@]"),
              "[ 255] [123456789.50] [123:45:06] [" + std::to_string(Max) + "] [Remote]");
    // A CUT before the figure's end cuts only the text after it.
    EXPECT_EQ(X("@IFILES_CPS,3@ and more@CUT,5@"), std::to_string(Max));
    const std::string Long(250, '-');
    EXPECT_EQ(X(Long + "@IFILES_SIZE@ tail"), Long + std::to_string(Max));
    // A figure that would begin beyond the 255 characters is left out whole.
    EXPECT_EQ(X(Long + "@IFILES_SIZE@@IFILES_SIZE@@IFILES_CPS@"), Long + std::to_string(Max));
    EXPECT_EQ(X(std::string(255, '-') + "@IFILES_SIZE@"), std::string(255, '-'));
    EXPECT_EQ(X(Long + "@SYSTEM@"), Long + "Remot");
    // A wide field near the end is padded only as far as the line holds,
    // on either side of the figure.
    Session.Task = 7;
    EXPECT_EQ(X(Long + "@SESTASK,200@|"), Long + "7    ");
    EXPECT_EQ(X(Long + "@SESTASK,200,R@|"), Long + "    7");
    EXPECT_EQ(X(Long + "@IFILES_CPS,254,R@"), Long + std::to_string(Max));
}

} // namespace
} // namespace qv
