// The one answer to "can this log be read into calls?", with its reason.
#include "analysis/task_log_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "config/config_records.h"
#include "config/log_types.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// A table of names goes through CheckLog, and each answer is compared in three forms: its kind,
// Usable() and the text from LogCheckReason, which is empty for a usable log.
TEST(TaskLogCheck, EachKindOfUnusableLogHasItsOwnReason) {
    test::TempDir Dir;
    const std::string Log = Dir.write("MAILER.LOG", "a line\r\n");
    fs::create_directory(Dir.path() / "A.DIR");
    // A link to itself: the system's own reason, whoever runs the test.
    fs::create_symlink("LOOP.LOG", Dir.path() / "LOOP.LOG");
    // Opening a FIFO for reading normally waits until a writer comes, so a check that opened it
    // that way would hang on its row instead of failing.
    ASSERT_EQ(::mkfifo(Dir.file("FIFO.LOG").c_str(), 0600), 0);
    struct Case {
        std::string Name;
        bool TypeKnown;
        LogUse_T Use;
        std::string Reason;
    };
    // A path below a plain file or below a missing directory counts as not found too. In the last
    // row the type is unknown and the file is missing: the type is the reason given.
    const Case Cases[] = {
        {Log, true, LogUse_T::Usable, ""},
        {Dir.file("FIFO.LOG"), true, LogUse_T::Usable, ""}, // opened without a writer
        {Dir.file("NONE.LOG"), true, LogUse_T::Missing, "not found"},
        {Dir.file("NODIR/NONE.LOG"), true, LogUse_T::Missing, "not found"},
        {Log + "/x", true, LogUse_T::Missing, "not found"},
        {"", true, LogUse_T::Missing, "not found"},
        {Dir.file("A.DIR"), true, LogUse_T::NotAFile, "is a directory, not a log"},
        {Dir.file("LOOP.LOG"), true, LogUse_T::Unreadable,
         "cannot be read (Too many levels of symbolic links)"},
        {Log, false, LogUse_T::UnknownType, "unknown mailer code"},
        {Dir.file("NONE.LOG"), false, LogUse_T::UnknownType, "unknown mailer code"},
    };
    for (const Case& C : Cases) {
        const LogCheck_T Check = CheckLog(C.Name, C.TypeKnown);
        EXPECT_EQ(Check.Use, C.Use) << C.Name;
        EXPECT_EQ(Check.Usable(), C.Use == LogUse_T::Usable) << C.Name;
        EXPECT_EQ(LogCheckReason(Check), C.Reason) << C.Name;
    }
    // With true as the third argument the reason speaks of the BBS code.
    EXPECT_EQ(LogCheckReason(CheckLog(Log, false, true)), "unknown BBS code");
    // The result is built by hand because root can read a file whatever its mode, so a real
    // refusal would depend on who runs the test.
    EXPECT_EQ(LogCheckReason(LogCheck_T{LogUse_T::Unreadable, EACCES}),
              "cannot be read (Permission denied)");
}

TEST(TaskLogCheck, ATasksMailerCodeIsPartOfTheAnswer) {
    test::TempDir Dir;
    // TaskCfg is global. The checks below are EXPECTs, which go on after a failure, so the last
    // line still puts the slot back.
    const TaskCfg_T Saved = TaskCfg[3];
    TaskCfg[3].MailerLog = Dir.write("LINE3.LOG", "x\r\n");
    TaskCfg[3].MailerType = MAILER_BINK;
    EXPECT_TRUE(CheckTaskMailerLog(3, 12).Usable());
    TaskCfg[3].MailerType = UNKNOWN_LOG_TYPE;
    EXPECT_EQ(CheckTaskMailerLog(3, 12).Use, LogUse_T::UnknownType);
    TaskCfg[3].MailerType = MAILER_BINK;
    TaskCfg[3].MailerLog = Dir.file("GONE.LOG");
    EXPECT_EQ(CheckTaskMailerLog(3, 12).Use, LogUse_T::Missing);
    EXPECT_EQ(CheckTaskMailerLog(MAX_TASK_SLOTS, 12).Use, LogUse_T::Missing);
    TaskCfg[3] = Saved;
}

} // namespace
} // namespace qv
