/*
 * Feeds literal argument lists to the two command-line passes and checks where each option lands:
 * in the record that pass 1 returns, or in the globals Options, CfgStrings and RunEnv. Pass 1
 * reads most options and keeps a malformed argument in the record as given, and
 * ReportCommandLineProblems then says whether the run must stop. Pass 2 reads what has to win over
 * the configuration and gives its verdict as its own return value. The globals keep their values
 * from one call to the next, so many tests reset them between cases, while others rely on a value
 * surviving.
 */
#include "viewer/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

#include "config/config_records.h"
#include "foundation/numbers.h"
#include "foundation/run_env.h"

namespace qv {
namespace {

// Every test starts with reset configuration records, interactive mode and English. RunEnv is set
// by hand beside the reset, and tests that loop over batch options repeat this themselves, since
// the fixture runs once per test and not once per case.
class CommandLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetConfigRecords();
        RunEnv.WorkMode = ModeInteractive;
        RunEnv.German = 0;
    }
    void TearDown() override {
        ResetConfigRecords();
        RunEnv.WorkMode = ModeInteractive;
    }
};

TEST_F(CommandLineTest, NoArgumentsChangeNothing) {
    const CommandLinePass1_T Result = ReadCommandLine({});
    EXPECT_FALSE(Result.HelpRequested);
    EXPECT_FALSE(Result.ConfigGiven);
    // DAY_NOT_SET in the day is the mark for "no date given", and a refused date leaves the same
    // mark. Only InvalidDate tells the two apart.
    EXPECT_EQ(Result.ViewDate.Day, DAY_NOT_SET);
    EXPECT_EQ(RunEnv.WorkMode, ModeInteractive);
}

TEST_F(CommandLineTest, HelpOnlyAsFirstArgument) {
    struct Case {
        std::vector<std::string> Args;
        bool Help;
    };
    // Help counts in the first place only: "-D:G" followed by "-?" is no help request. The "x?"
    // row shows that the question mark is accepted behind a character that is no option sign.
    const Case Cases[] = {
        {{"-?"}, true},    {{"/?"}, true},          {{"x?"}, true},        {{"-h"}, true},
        {{"/HELP"}, true}, {{"-D:G", "-?"}, false}, {{"-I", "-H"}, false},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(ReadCommandLine(C.Args).HelpRequested, C.Help) << C.Args[0];
}

TEST_F(CommandLineTest, ConfigPathKeepsItsCase) {
    // The option letter is matched in either case, but the path behind it must come through
    // unchanged, because file names can be case-sensitive.
    const CommandLinePass1_T Result = ReadCommandLine({"/c:/Home/Sysop/Quorv.Cfg"});
    EXPECT_TRUE(Result.ConfigGiven);
    EXPECT_EQ(Result.ConfigPath, "/Home/Sysop/Quorv.Cfg");
}

TEST_F(CommandLineTest, TaskLanguageAndDebug) {
    const CommandLinePass1_T Result = ReadCommandLine({"-t:7", "-L:german", "-deb"});
    EXPECT_EQ(Options.CurrentTask, 7);
    EXPECT_EQ(RunEnv.German, 1);
    EXPECT_TRUE(Result.DebugMode);
    // There is no reset before this call on purpose: the 7 from the first call is still in
    // Options, so finding it again proves that task 50 wrote nothing. German going back to 0 shows
    // that a later language option replaces an earlier one.
    ReadCommandLine({"-L:english", "-T:50"});
    EXPECT_EQ(RunEnv.German, 0);
    EXPECT_EQ(Options.CurrentTask, 7) << "task 50 is out of range and ignored";
    // A and M are switches, not task numbers, and one does not clear the other.
    ReadCommandLine({"-T:A", "-T:M"});
    EXPECT_EQ(Options.AllTasksSeparate, 1);
    EXPECT_EQ(Options.MixTasks, 1);
}

TEST_F(CommandLineTest, StartDate) {
    struct Case {
        const char* Arg;
        Date_T Expected;
    };
    // Day and month need two digits and the year four, parted by "-" or ".", so "1-1-2000" fails
    // on its form alone. The calendar is checked too: 31-02-2026 is refused, while 29-02-2028
    // passes because 2028 is a leap year. 1979 is well formed but lies below the earliest year
    // accepted.
    const Case Cases[] = {
        {"-D:31-12-1999", {31, 12, 1999}},
        {"-d:01.03.2000", {1, 3, 2000}},
        {"-D:32-12-1999", {DAY_NOT_SET, 0, 0}},
        {"-D:01-13-1999", {DAY_NOT_SET, 0, 0}},
        {"-D:01-12-1979", {DAY_NOT_SET, 0, 0}},
        {"-D:1-1-2000", {DAY_NOT_SET, 0, 0}},
        {"-D:31-02-2026", {DAY_NOT_SET, 0, 0}},
        {"-D:29-02-2028", {29, 2, 2028}},
        {"-D:yesterday", {DAY_NOT_SET, 0, 0}},
        // Nothing after the year, and digits where the numbers stand.
        {"-D:16-12-99999", {DAY_NOT_SET, 0, 0}},
        {"-D:16-12-2026x", {DAY_NOT_SET, 0, 0}},
        {"-D:1x-12-2026", {DAY_NOT_SET, 0, 0}},
        {"-D:16-1x-2026", {DAY_NOT_SET, 0, 0}},
        {"-D:16-12-202x", {DAY_NOT_SET, 0, 0}},
        {"-D: 6-12-2026", {DAY_NOT_SET, 0, 0}},
    };
    for (const Case& C : Cases) {
        const CommandLinePass1_T Result = ReadCommandLine({C.Arg});
        EXPECT_EQ(Result.ViewDate, C.Expected) << C.Arg;
        // What is not a date is kept, as given, to be reported.
        EXPECT_EQ(Result.InvalidDate, C.Expected.Day == DAY_NOT_SET ? C.Arg : "") << C.Arg;
    }
    // G sets a flag instead of filling in ViewDate. A date option alone starts no batch run, so
    // the mode stays interactive.
    ReadCommandLine({"-D:G"});
    EXPECT_EQ(Options.Yesterday, 1);
    EXPECT_EQ(RunEnv.WorkMode, ModeInteractive);
}

TEST_F(CommandLineTest, ReportKeepsFileNameCase) {
    // The letter before the comma picks the output (T gives 1, N gives 2, E gives 3) and the rest
    // is its target: a file name for T, an area for E. The Cmd flags record that the target came
    // from the command line.
    ReadCommandLine({"-r:t,Reports/Day.Txt"});
    EXPECT_EQ(Options.BatchReport, 1);
    EXPECT_EQ(Options.ReportOutput, 1);
    EXPECT_EQ(CfgStrings.ReportText, "Reports/Day.Txt");
    EXPECT_EQ(Options.CmdReportText, 1);
    EXPECT_EQ(RunEnv.WorkMode, ModeAuto);

    // Without this reset CmdReportText would still be 1 from the first call, and the check that E
    // leaves it at 0 would fail.
    ResetConfigRecords();
    ReadCommandLine({"-R:E,Sysops.Local"});
    EXPECT_EQ(Options.ReportOutput, 3);
    EXPECT_EQ(CfgStrings.PktArea, "Sysops.Local");
    EXPECT_EQ(Options.CmdPktArea, 1);
    EXPECT_EQ(Options.CmdReportText, 0);

    ResetConfigRecords();
    ReadCommandLine({"-R:N"});
    EXPECT_EQ(Options.ReportOutput, 2);
}

TEST_F(CommandLineTest, Statistics) {
    // The days stand between the letter and the colon, so "-S7:T,Stat.Txt" splits into 7, T and
    // Stat.Txt. With no digits StatDays stays at NOT_SET_INT and CmdStatDays at 0.
    ReadCommandLine({"-S7:T,Stat.Txt"});
    EXPECT_EQ(Options.BatchStatistics, 1);
    EXPECT_EQ(Options.StatDays, 7);
    EXPECT_EQ(Options.CmdStatDays, 1);
    EXPECT_EQ(Options.StatOutput, 1);
    EXPECT_EQ(CfgStrings.StatistText, "Stat.Txt");
    EXPECT_EQ(Options.CmdStatistText, 1);

    ResetConfigRecords();
    ReadCommandLine({"-S:N"});
    EXPECT_EQ(Options.StatDays, NOT_SET_INT);
    EXPECT_EQ(Options.CmdStatDays, 0);
    EXPECT_EQ(Options.StatOutput, 2);

    ResetConfigRecords();
    ReadCommandLine({"-S30:E,Stats"});
    EXPECT_EQ(Options.StatOutput, 3);
    EXPECT_EQ(CfgStrings.PktArea, "Stats");

    ResetConfigRecords();
    RunEnv.WorkMode = ModeInteractive;
    ReadCommandLine({"-ST:my.tpl"});
    EXPECT_EQ(Options.BatchStatistics, 0) << "-ST: belongs to pass 2";
    EXPECT_EQ(RunEnv.WorkMode, ModeInteractive);
}

// "quorvel -S" from cron makes the statistics the configuration asks for on
// the day, as "-S7" makes those of seven days.
TEST_F(CommandLineTest, StatisticsAloneAndWithDaysAreBatchRuns) {
    struct Case {
        const char* Arg;
        int16_t Days;
    };
    for (const Case C : {Case{"-S", NOT_SET_INT}, Case{"/s", NOT_SET_INT}, Case{"-S7", 7}}) {
        ResetConfigRecords();
        // Needed on each turn: the case before leaves ModeAuto behind, and the mode check would
        // then pass even if this argument did not set it.
        RunEnv.WorkMode = ModeInteractive;
        const CommandLinePass1_T R = ReadCommandLine({C.Arg});
        EXPECT_EQ(Options.BatchStatistics, 1) << C.Arg;
        EXPECT_EQ(RunEnv.WorkMode, ModeAuto) << C.Arg;
        EXPECT_EQ(Options.StatDays, C.Days) << C.Arg;
        EXPECT_EQ(Options.StatOutput, 1) << C.Arg << ": a text file";
        EXPECT_TRUE(R.UnknownOutputKind.empty()) << C.Arg;
    }
}

// An output kind that is no N, T or E is refused, never taken for a text
// file: the batch run does nothing and ends with 2.
TEST_F(CommandLineTest, UnknownOutputKindsAreRefused) {
    // The kind must be one letter, followed by a comma or the end. "TEXT" and "NT" are therefore
    // refused although they begin with valid letters, and so is an empty kind.
    for (const char* Arg : {"-R:X", "-R:", "-R:TEXT", "-S:X", "-S7:Q,Area", "-S:NT"}) {
        ResetConfigRecords();
        const CommandLinePass1_T R = ReadCommandLine({Arg});
        EXPECT_EQ(R.UnknownOutputKind, Arg);
        EXPECT_TRUE(ReportCommandLineProblems(R)) << Arg;
    }
    for (const char* Arg : {"-R:T", "-r:n", "-R:E,Area", "-R:T,/x/Rep.Txt", "-S:e", "-S3:T,a"}) {
        ResetConfigRecords();
        const CommandLinePass1_T R = ReadCommandLine({Arg});
        EXPECT_TRUE(R.UnknownOutputKind.empty()) << Arg;
        EXPECT_FALSE(ReportCommandLineProblems(R)) << Arg;
    }
}

TEST_F(CommandLineTest, ADateThatIsNoDateStopsABatchRunOnly) {
    CommandLinePass1_T R = ReadCommandLine({"-D:2026-12-16"});
    EXPECT_EQ(R.InvalidDate, "-D:2026-12-16");
    EXPECT_FALSE(ReportCommandLineProblems(R)) << "interactive: said and ignored";
    // The bad date stands before the option that makes this a batch run. The stop is decided after
    // the whole line has been read, so the order of the two does not matter.
    R = ReadCommandLine({"-D:2026-12-16", "-R:T"});
    EXPECT_TRUE(ReportCommandLineProblems(R));
}

// A task or a number of days that is none is kept for the refusal, never
// taken for another task or for one day. The task's range is checked once
// the configuration gave it.
TEST_F(CommandLineTest, ATaskOrDaysThatAreNoneStopABatchRunOnly) {
    struct Case {
        const char* Arg;
        const char* InvalidTask;
        const char* InvalidDays;
    };
    // Zero, negative and half-numeric days are refused, and so is 99999, which is more than a
    // signed 16-bit number holds, while 32766 passes. "-S:T" has no days at all, which is no
    // error.
    const Case Cases[] = {
        {"-T:X", "-T:X", ""},           {"-T:", "-T:", ""},       {"-T:99", "-T:99", ""},
        {"-T:1x", "-T:1x", ""},         {"-T:-1", "-T:-1", ""},   {"-T:2", "", ""},
        {"-S0:T", "", "-S0:T"},         {"-S-5:T", "", "-S-5:T"}, {"-S7x:T", "", "-S7x:T"},
        {"-S99999:T", "", "-S99999:T"}, {"-S32766:T", "", ""},    {"-S:T", "", ""},
    };
    for (const Case& C : Cases) {
        ResetConfigRecords();
        RunEnv.WorkMode = ModeInteractive;
        const CommandLinePass1_T R = ReadCommandLine({C.Arg});
        EXPECT_EQ(R.InvalidTask, C.InvalidTask) << C.Arg;
        EXPECT_EQ(R.InvalidStatDays, C.InvalidDays) << C.Arg;
    }
    ResetConfigRecords();
    RunEnv.WorkMode = ModeInteractive;
    // These must be set after the reset and before the problems are reported, since the task is
    // checked against them. Counting from 1 with two tasks, 2 is accepted and 3 is refused.
    Options.MultiLine = 1;
    Options.BeginCount = 1;
    Options.MaxTasks = 2;
    CommandLinePass1_T R = ReadCommandLine({"-T:3"});
    EXPECT_FALSE(ReportCommandLineProblems(R)) << "interactive: said and ignored";
    R = ReadCommandLine({"-T:3", "-R:T"});
    EXPECT_TRUE(ReportCommandLineProblems(R));
    R = ReadCommandLine({"-T:2", "-R:T"});
    EXPECT_FALSE(ReportCommandLineProblems(R));
    Options.MultiLine = 0; // one line: the task is not used, and not refused
    R = ReadCommandLine({"-T:3", "-R:T"});
    EXPECT_FALSE(ReportCommandLineProblems(R));
}

// A template path longer than a path may be is refused whole, never cut into
// another path.
TEST_F(CommandLineTest, TooLongTemplatePathsAreRefused) {
    // This is 256 characters, one too many. Dropping the first one below leaves 255, which is
    // accepted, so the two cases pin the limit from both sides.
    const std::string Long = "/" + std::string(255, 'x');
    // A known value to start from, so that a refused path can be seen to leave the old template in
    // place.
    CfgStrings.ReportTemplate = "REPORT.TPL";
    RunEnv.WorkMode = ModeAuto;
    EXPECT_FALSE(ReadCommandLinePass2({"-RT:" + Long}));
    EXPECT_EQ(CfgStrings.ReportTemplate, "REPORT.TPL");
    EXPECT_FALSE(ReadCommandLinePass2({"-st:" + Long}));
    RunEnv.WorkMode = ModeInteractive;
    EXPECT_TRUE(ReadCommandLinePass2({"-RT:" + Long})) << "interactive: said and ignored";
    EXPECT_EQ(CfgStrings.ReportTemplate, "REPORT.TPL");
    EXPECT_TRUE(ReadCommandLinePass2({"-RT:" + Long.substr(1)}));
    EXPECT_EQ(CfgStrings.ReportTemplate, Long.substr(1));
}

TEST_F(CommandLineTest, CutKindsAndDays) {
    struct Case {
        const char* Arg;
        uint8_t Bbs, Mailer, Other;
        // -1 means that no days were given. Zero cannot serve for that, because "-K:0" is a valid
        // request.
        int32_t Days;
        uint8_t CmdDays, CmdLogs;
        bool DaysRefused = false; // days that are no number of days
    };
    // Days come before the comma and log kinds after it: "-K:14,L" gives 14 days and the other
    // logs only. Without a comma, letters such as MB are read as kinds. Unknown kinds, as in
    // "-K:7,XYZ", leave all three on but still count as given. Nine digits are the most accepted
    // for days, and bad days do not cancel valid kinds, as "-K:7x,MB" shows.
    const Case Cases[] = {
        {"-K", 1, 1, 1, -1, 0, 0},
        {"-K:MB", 1, 1, 0, -1, 0, 1},
        {"-K:14", 1, 1, 1, 14, 1, 0},
        {"-K:0", 1, 1, 1, 0, 1, 0},
        {"-K:999999999", 1, 1, 1, 999999999, 1, 0},
        {"-K:14,L", 0, 0, 1, 14, 1, 1},
        {"/k:l", 0, 0, 1, -1, 0, 1},
        {"-K:7,XYZ", 1, 1, 1, 7, 1, 1},
        {"-K:,M", 0, 1, 0, -1, 0, 1},
        // Not a number of days: said and refused, never taken for another.
        {"-K:X", 1, 1, 1, -1, 0, 0, true},
        {"-K:Q", 1, 1, 1, -1, 0, 0, true},
        {"-K:1x", 1, 1, 1, -1, 0, 0, true},
        {"-K:-1", 1, 1, 1, -1, 0, 0, true},
        {"-K:+3", 1, 1, 1, -1, 0, 0, true},
        {"-K:1000000000", 1, 1, 1, -1, 0, 0, true},
        {"-K:99999999999", 1, 1, 1, -1, 0, 0, true},
        {"-K:7x,MB", 1, 1, 0, -1, 0, 1, true},
    };
    for (const Case& C : Cases) {
        ResetConfigRecords();
        const CommandLinePass1_T R = ReadCommandLine({C.Arg});
        EXPECT_EQ(R.InvalidCutDays, C.DaysRefused ? C.Arg : "") << C.Arg;
        EXPECT_EQ(Options.BatchCut, 1) << C.Arg;
        EXPECT_EQ(Options.CutBbsLogs, C.Bbs) << C.Arg;
        EXPECT_EQ(Options.CutMailerLogs, C.Mailer) << C.Arg;
        EXPECT_EQ(Options.CutOtherLogs, C.Other) << C.Arg;
        EXPECT_EQ(Options.CutDays, C.Days) << C.Arg;
        EXPECT_EQ(Options.CmdCutDays, C.CmdDays) << C.Arg;
        EXPECT_EQ(Options.CmdCutLogs, C.CmdLogs) << C.Arg;
    }
}

// Options are matched as written: -K alone or -K:..., -S[<days>]:..., -O
// alone. Another word or a path beginning with the same letter starts no
// batch work and changes nothing.
TEST_F(CommandLineTest, PathsAndWordsAreNoOptions) {
    // "-S7X" has no colon and is therefore no option at all, whereas "-S7x:T" is taken as
    // statistics with bad days and refused.
    for (const char* Arg : {"-KEEP", "/kunden/logs", "-SAVE", "/srv/fido/x:y", "/sbin:x",
                            "/opt/quorvel", "-OUT", "/I/x", "-S7X"}) {
        ResetConfigRecords();
        RunEnv.WorkMode = ModeInteractive;
        ReadCommandLine({Arg});
        // Both passes see each argument, because -O is handled in pass 2 and the other options
        // checked here in pass 1.
        ReadCommandLinePass2({Arg});
        EXPECT_EQ(Options.BatchStatistics, 0) << Arg;
        EXPECT_EQ(Options.BatchReindex, 0) << Arg;
        EXPECT_EQ(Options.StartInOutbound, 0) << Arg;
        EXPECT_EQ(RunEnv.WorkMode, ModeInteractive) << Arg;
        EXPECT_EQ(Options.BatchCut, 0) << Arg;
    }
    // The counter-check: the bare letters do work, so the zeros above come from exact matching and
    // not from options that never act.
    ReadCommandLine({"/k"});
    EXPECT_EQ(Options.BatchCut, 1);
    ReadCommandLinePass2({"/O"});
    EXPECT_EQ(Options.StartInOutbound, 1);
}

TEST_F(CommandLineTest, ReindexOnlyWhenExact) {
    // The inexact form has to go first, since "/i" switches to ModeAuto and would spoil the
    // interactive check.
    EXPECT_FALSE(ReadCommandLine({"-IX"}).ReindexOnly);
    EXPECT_EQ(RunEnv.WorkMode, ModeInteractive);
    EXPECT_TRUE(ReadCommandLine({"/i"}).ReindexOnly);
    EXPECT_EQ(Options.BatchReindex, 1);
    EXPECT_EQ(RunEnv.WorkMode, ModeAuto);
}

TEST_F(CommandLineTest, PassTwoWinsOverConfiguration) {
    RunEnv.German = 0; // as LANGUAGE English left it
    // Pass 1 reads the language as well; here pass 2 must apply it again over what the
    // configuration set. "Deutsch" is accepted just as "german" is.
    ReadCommandLinePass2({"-l:Deutsch", "-ST:Stat.Tpl", "/rt:Rep.Tpl", "-o"});
    EXPECT_EQ(RunEnv.German, 1);
    EXPECT_EQ(CfgStrings.StatistTemplate, "Stat.Tpl");
    EXPECT_EQ(CfgStrings.ReportTemplate, "Rep.Tpl");
    EXPECT_EQ(Options.StartInOutbound, 1);
}

TEST_F(CommandLineTest, HelpTextListsEveryOption) {
    std::ostringstream Out;
    WriteCommandLineHelp(Out, "Quorvel v1.40a6");
    const std::string Text = Out.str();
    // With 0 as the start position rfind can match only at the very beginning, so this tests a
    // prefix.
    EXPECT_EQ(Text.rfind("\nQuorvel v1.40a6", 0), 0u);
    for (const char* Option :
         {" -R:N ", " -RT:", " -S[<days>]:N", " -ST:", " -D:G", " -T:M", " -T:A", " -K[:B/M/L]",
          " -C:<config>", " -L:<language>", " -O ", " -I "})
        EXPECT_NE(Text.find(Option), std::string::npos) << Option;
    // The first newline ends the last sentence and the other two make the empty lines.
    EXPECT_EQ(Text.substr(Text.size() - 4), ".\n\n\n") << "ends in two empty lines";
}

} // namespace
} // namespace qv
