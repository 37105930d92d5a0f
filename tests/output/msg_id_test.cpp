#include "output/msg_id.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>

#include "foundation/unique_fd.h"
#include "tests/support/process_gate.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

// The files in dir but the state's lock file, which stays for the next run.
size_t FilesBesideTheLock(const test::TempDir& dir) {
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.dir()))
        if (e.path().filename() != "QUORV.MID.LCK") ++files;
    return files;
}

TEST(MsgIdSerial, EightLowercaseHexDigits) {
    EXPECT_EQ(MsgIdSerialText(0x0BADCAFE), "0badcafe");
    EXPECT_EQ(MsgIdSerialText(0), "00000000");
    EXPECT_EQ(MsgIdSerialText(0xFFFFFFFF), "ffffffff");
}

// Each run of the program makes a new source; a run a second after another
// must not repeat its serials, even when the earlier run handed out many.
TEST(MsgIdSerial, RunsASecondApartNeverShareASerial) {
    uint64_t now = 1'800'000'000'000; // ms
    auto clock = [&now] { return now; };
    std::set<uint32_t> seen;

    // Without a state file the clock alone keeps single messages apart.
    uint32_t first = MsgIdSource("", clock).Next();
    now += 1000;
    uint32_t second = MsgIdSource("", clock).Next();
    EXPECT_NE(first, second);

    // With the state file, a busy run is followed by a run that goes on after it.
    test::TempDir dir;
    std::string state = dir.file("QUORV.MID");
    {
        MsgIdSource run1(state, clock);
        for (int i = 0; i < 50; ++i)
            EXPECT_TRUE(seen.insert(run1.Next()).second);
    }
    now += 1000;
    {
        MsgIdSource run2(state, clock);
        for (int i = 0; i < 50; ++i)
            EXPECT_TRUE(seen.insert(run2.Next()).second);
    }
    // Two runs at the same moment, one after the other.
    MsgIdSource run3(state, clock);
    EXPECT_TRUE(seen.insert(run3.Next()).second);
    MsgIdSource run4(state, clock);
    EXPECT_TRUE(seen.insert(run4.Next()).second);
}

TEST(MsgIdSerial, ClockSetBackDoesNotRepeat) {
    test::TempDir dir;
    uint64_t now = 1'800'000'000'000;
    MsgIdSource source(dir.file("QUORV.MID"), [&now] { return now; });
    uint32_t a = source.Next();
    now -= 3'600'000; // an hour back
    uint32_t b = source.Next();
    EXPECT_EQ(b, a + 1);
}

TEST(MsgIdSerial, DamagedStateFileIsIgnored) {
    test::TempDir dir;
    std::string state = dir.write("QUORV.MID", "garbage\x01\xff");
    uint64_t now = 1'800'000'000'000;
    uint32_t serial = MsgIdSource(state, [&now] { return now; }).Next();
    EXPECT_EQ(serial, static_cast<uint32_t>(now / 125));
    EXPECT_EQ(dir.read("QUORV.MID"), MsgIdSerialText(serial) + "\n");
}

// Every damaged form is ignored and replaced by a whole new value; the value
// is written beside the file and renamed over it, so no scratch file stays.
TEST(MsgIdSerial, DamagedStateFilesOfEveryKindAreReplacedWhole) {
    const uint64_t now = 1'800'000'000'000;
    const uint32_t clock = static_cast<uint32_t>(now / 125);
    const std::string ahead = MsgIdSerialText(clock + 100);
    struct Case {
        std::string Content;
        uint32_t Expected;
    };
    const Case cases[] = {
        {"", clock},                                                 // empty
        {ahead, clock + 101},                                        // no line end: still read
        {"0BADCAFE\n", clock},                                       // upper case is not ours
        {ahead + "0\n", clock},                                      // nine digits
        {ahead.substr(0, 4) + "\n" + ahead.substr(4) + "\n", clock}, // cut line
        {std::string(3 << 20, '\xff'), clock},                       // large binary file
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        std::string state = dir.write("QUORV.MID", c.Content);
        uint32_t serial = MsgIdSource(state, [now] { return now; }).Next();
        EXPECT_EQ(serial, c.Expected) << c.Content.substr(0, 12);
        EXPECT_EQ(dir.read("QUORV.MID"), MsgIdSerialText(serial) + "\n");
        EXPECT_EQ(FilesBesideTheLock(dir), 1u) << "scratch file left beside the state file";
    }
}

// A directory where the state file should be: serials still come, nothing is
// left behind.
TEST(MsgIdSerial, StateFileThatCannotBeWrittenDoesNotStopSerials) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.file("QUORV.MID"));
    uint64_t now = 1'800'000'000'000;
    MsgIdSource source(dir.file("QUORV.MID"), [&now] { return now; });
    uint32_t a = source.Next();
    uint32_t b = source.Next();
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(FilesBesideTheLock(dir), 1u);
    EXPECT_EQ(source.StateFault(), MsgIdFault_T::StateNotWritten);
    EXPECT_EQ(source.StateError(), EISDIR);
}

// A lock that cannot be had is a fault of its own, not a wait and a serial
// made without it: the state is neither read nor written, and no later
// serial of the run waits again.
TEST(MsgIdSerial, ALockThatCannotBeHadIsAFault) {
    const uint64_t now = 1'800'000'000'000;
    const auto clock = [now] { return now; };
    {
        // A directory where the lock file should be.
        test::TempDir dir;
        const std::string state = dir.write("QUORV.MID", "00000005\n");
        std::filesystem::create_directory(state + ".LCK");
        MsgIdSource source(state, clock);
        source.Next();
        EXPECT_EQ(source.StateFault(), MsgIdFault_T::LockNotOpened);
        EXPECT_EQ(source.StateError(), EISDIR);
        EXPECT_EQ(source.LockFile(), state + ".LCK");
        EXPECT_EQ(dir.read("QUORV.MID"), "00000005\n") << "written without the lock";
    }
    {
        // Held by another process beyond the wait.
        test::TempDir dir;
        const std::string state = dir.write("QUORV.MID", "00000005\n");
        UniqueFd held(::open((state + ".LCK").c_str(), O_RDWR | O_CREAT, 0666));
        ASSERT_TRUE(held);
        test::ProcessGate gate;
        gate.Spawn([state, clock] {
            MsgIdSource source(state, clock, std::chrono::milliseconds(300));
            const auto before = std::chrono::steady_clock::now();
            source.Next();
            source.Next();
            const auto waited = std::chrono::steady_clock::now() - before;
            if (source.StateFault() != MsgIdFault_T::LockHeld) return 1;
            if (source.StateError() != EWOULDBLOCK) return 2;
            // The second serial did not wait a second time.
            return waited < std::chrono::milliseconds(300 * 2) ? 0 : 3;
        });
        ASSERT_EQ(::flock(held.Get(), LOCK_EX), 0);
        gate.Open();
        EXPECT_EQ(gate.Wait(), (std::vector<int>{0}));
        EXPECT_EQ(dir.read("QUORV.MID"), "00000005\n") << "written without the lock";
    }
}

// Two runs at once, each making a netmail after netmail (and so serials in
// the same eighth of a second): no serial is made twice, as the state is
// taken and advanced by one run at a time. A stopped clock makes every
// serial come from the state alone.
TEST(MsgIdSerial, TwoProcessesAtOnceNeverShareASerial) {
    for (const bool StoppedClock : {false, true}) {
        test::TempDir dir;
        const std::string state = dir.file("QUORV.MID");
        constexpr int PerRun = 100;
        test::ProcessGate gate;
        for (int run = 0; run < 2; ++run) {
            const std::string out = dir.file("serials" + std::to_string(run));
            gate.Spawn([state, out, StoppedClock] {
                MsgIdSource source =
                    StoppedClock ? MsgIdSource(state, [] { return uint64_t{1'800'000'000'000}; })
                                 : MsgIdSource(state);
                std::string text;
                for (int i = 0; i < PerRun; ++i)
                    text += MakeMsgIdSerial(source) + "\n";
                test::WriteFileBytes(out, text);
                return 0;
            });
        }
        ASSERT_EQ(gate.Wait(), (std::vector<int>{0, 0}));
        std::set<std::string> seen;
        for (int run = 0; run < 2; ++run) {
            std::istringstream in(dir.read("serials" + std::to_string(run)));
            for (std::string serial; std::getline(in, serial);)
                EXPECT_TRUE(seen.insert(serial).second) << serial << " twice";
        }
        EXPECT_EQ(seen.size(), 2u * PerRun) << (StoppedClock ? "stopped clock" : "clock");
        EXPECT_EQ(dir.read("QUORV.MID"), *seen.rbegin() + "\n") << "the last serial is kept";
    }
}

// The lock is waited for, not skipped: a serial made while another process
// holds it comes once that process lets go, after the serial it made.
TEST(MsgIdSerial, ASerialWaitsForTheRunThatHoldsTheState) {
    test::TempDir dir;
    const std::string state = dir.file("QUORV.MID");
    const uint64_t now = 1'800'000'000'000;
    test::WriteFileBytes(state, MsgIdSerialText(static_cast<uint32_t>(now / 125)) + "\n");
    test::ProcessGate gate;
    gate.Spawn([state, now] {
        MsgIdSource source(state, [now] { return now; });
        return source.Next() == static_cast<uint32_t>(now / 125) + 2 ? 0 : 1;
    });
    // Taken after the child was made, so that the child holds no share of it.
    UniqueFd held(::open((state + ".LCK").c_str(), O_RDWR | O_CREAT, 0666));
    ASSERT_TRUE(held);
    ASSERT_EQ(::flock(held.Get(), LOCK_EX), 0);
    gate.Open();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // What the holder makes meanwhile, as a run in the middle of its turn.
    test::WriteFileBytes(state, MsgIdSerialText(static_cast<uint32_t>(now / 125) + 1) + "\n");
    held.Close();
    EXPECT_EQ(gate.Wait(), (std::vector<int>{0}));
}

} // namespace
} // namespace qv
