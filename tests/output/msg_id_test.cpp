#include "output/msg_id.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

#include "tests/support/temp_dir.h"

namespace qv {
namespace {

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
        size_t files = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.dir())) {
            (void)e;
            ++files;
        }
        EXPECT_EQ(files, 1u) << "scratch file left beside the state file";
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
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.dir())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

} // namespace
} // namespace qv
