// Putting the mailer to sleep around the cutting of its logs, and waking it.
#include "output/mailer_sleep.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "config/config_records.h"
#include "foundation/file_utils.h"
#include "foundation/run_env.h"
#include "platform/clock.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// These tests drive the sleep and wake calls against a simulated mailer, with semaphore files in a
// temporary directory as the only link between them. Add registers an item in the global
// SuspendMailerList, and the callback from Mailer plays the other side by creating the answer file
// for each sleep file it finds. Items must be added before the sleep call, and the files left on
// disk afterwards show what was asked, answered and cleaned up.
class MailerSleep : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetConfigRecords();
        RunEnv.WorkMode = ModeAuto;
    }
    // The list outlives the fixture, so items pointing into this test's directory must not reach
    // the next test.
    void TearDown() override { SuspendMailerList.clear(); }

    SuspendMailer_T& Add(const std::string& Name, uint16_t Mode = 1) {
        SuspendMailerList.push_back(
            SuspendMailer_T{Dir.file(Name + ".SLP"), Dir.file(Name + ".ANS"), 10, Mode});
        return SuspendMailerList.back();
    }
    bool Exists(const std::string& Path) const { return fs::exists(Path); }

    // A mailer that answers a sleep file that it finds, unless it is deaf.
    std::function<void()> Mailer(const std::string& Deaf = "") {
        // Deaf is captured by value because the returned function outlives the parameter; this
        // must stay valid while it is called.
        return [this, Deaf] {
            for (const SuspendMailer_T& Item : SuspendMailerList)
                if (Item.SleepSema != Deaf && Exists(Item.SleepSema) && !Exists(Item.WakeSema))
                    CreateEmptyFile(Item.WakeSema);
        };
    }

    test::TempDir Dir;
    platform::FakeClock Clock;
    // Declared after Clock, so it is destroyed first and never refers to a dead clock.
    platform::ScopedClock UseClock{Clock};
};

TEST_F(MailerSleep, WithoutItemsTheMailerCountsAsAsleep) {
    EXPECT_TRUE(PutMailerToSleep());
    EXPECT_TRUE(WakeUpMailer());
}

TEST_F(MailerSleep, EveryMailerAnswersAndIsWokenByItsMode) {
    // A copy, so the paths stay usable whatever the second Add does to the list's storage.
    const SuspendMailer_T Plain = Add("FD");
    const SuspendMailer_T Slept = Add("BT", 2);
    {
        MailerSleep_T Sleep;
        ASSERT_TRUE(Sleep.Sleep(Mailer()));
        EXPECT_TRUE(Exists(Plain.SleepSema));
        EXPECT_TRUE(Exists(Slept.WakeSema));
    } // every way out wakes it
    EXPECT_FALSE(Exists(Plain.SleepSema)) << "mode 1 deletes the sleep file";
    // The answer outlives the wake in mode 1; the next test starts from such a leftover.
    EXPECT_TRUE(Exists(Plain.WakeSema));
    EXPECT_FALSE(Exists(Slept.WakeSema)) << "DEL_SLEPT_SEMA deletes the answer";
}

TEST_F(MailerSleep, AStaleAnswerDoesNotCountAsSleeping) {
    const SuspendMailer_T Item = Add("FD");
    ASSERT_TRUE(CreateEmptyFile(Item.WakeSema)); // left over from an earlier run
    // The mailer is deaf to this item, so the old answer is the only one that could be counted.
    EXPECT_FALSE(PutMailerToSleep(Mailer(Item.SleepSema)));
    EXPECT_FALSE(Exists(Item.SleepSema));
    EXPECT_FALSE(Exists(Item.WakeSema));
}

TEST_F(MailerSleep, ASecondMailerThatDoesNotAnswerWakesBoth) {
    const SuspendMailer_T First = Add("ONE");
    const SuspendMailer_T Second = Add("TWO");
    MailerSleep_T Sleep;
    // ONE is answered and TWO is not. Sleep is still in scope during the checks below, so the
    // failed call itself does the waking, not the destructor.
    EXPECT_FALSE(Sleep.Sleep(Mailer(Second.SleepSema)));
    EXPECT_FALSE(Exists(First.SleepSema)) << "woken again";
    EXPECT_FALSE(Exists(Second.SleepSema)) << "deleted at the time-out";
}

TEST_F(MailerSleep, ASleepFileThatCannotBeMadeMeansNoSleep) {
    // Only the sleep file's directory is missing; the answer's path is in one that exists.
    SuspendMailerList.push_back(
        SuspendMailer_T{Dir.file("NO/SUCH/DIR.SLP"), Dir.file("A.ANS"), 10, 1});
    EXPECT_FALSE(PutMailerToSleep(Mailer()));
}

} // namespace
} // namespace qv
