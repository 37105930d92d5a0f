#include "foundation/scratch_files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/process_gate.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::EndedProcessId;
using test::ProcessGate;

TEST(ScratchFiles, ANameCarriesTheProcessId) {
    const std::string Pid = std::to_string(::getpid());
    EXPECT_EQ(OwnScratchName("/p/", "QUORV"), "/p/QUORV-" + Pid + ".TMP");
    EXPECT_EQ(OwnScratchName("/p/", "QUORV2"), "/p/QUORV2-" + Pid + ".TMP");
    EXPECT_EQ(OwnScratchName("/p/", "QUORV07"), "/p/QUORV07-" + Pid + ".TMP");
}

TEST(ScratchFiles, OnlyNamesOfTheTwoFormsHaveAnOwner) {
    struct Case {
        const char* Name;
        int Owner;
    };
    const Case Cases[] = {
        {"QUORV-4711.TMP", 4711},
        {"QUORV2-4711.TMP", 4711},
        {"QUORV07-4711.TMP", 4711},
        {".QUORV.SAV.qvtmp4711-0", 4711},
        {".FD.x01.qvtmp4711-12", 4711},
        {".a.qvtmp.b.qvtmp4711-3", 4711},
        // The names of older versions, of users and of near misses.
        {"QUORV.TMP", 0},
        {"QUORV2.TMP", 0},
        {"QUORV07.TMP", 0},
        {"QUORV3-4711.TMP", 0},
        {"QUORV123-4711.TMP", 0},
        {"QUORV-0471.TMP", 0},
        {"QUORV-.TMP", 0},
        {"QUORV-47x1.TMP", 0},
        {"QUORV-4711.tmp", 0},
        {"QUORV-99999999999.TMP", 0},
        {"MYQUORV-4711.TMP", 0},
        {"QUORV.SAV.qvtmp4711-0", 0},
        {".QUORV.SAV.qvtmp4711-", 0},
        {".QUORV.SAV.qvtmp4711", 0},
        {".QUORV.SAV.qvtmp4711-0x", 0},
        {".qvtmp4711-0", 0},
        {"", 0},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(LeftoverOwner(C.Name), C.Owner) << C.Name;
}

TEST(ScratchFiles, AProcessIsGoneOnlyWhenItHasEnded) {
    EXPECT_FALSE(ProcessGone(::getpid()));
    EXPECT_FALSE(ProcessGone(1)) << "another user's process exists";
    EXPECT_TRUE(ProcessGone(EndedProcessId()));
    EXPECT_FALSE(ProcessGone(0));
}

// Two runs at once in one directory, each making and reading back its
// scratch file again and again: neither ever reads the other's text.
TEST(ScratchFiles, TwoProcessesAtOnceNeverTakeEachOthersFile) {
    test::TempDir Dir;
    const std::string Home = Dir.dir();
    auto Run = [Home]() -> int {
        const std::string Mine = "made by " + std::to_string(::getpid()) + "\r\n";
        for (int I = 0; I < 300; ++I) {
            const std::string Name = OwnScratchName(Home, "QUORV");
            std::FILE* F = CreateScratchFile(Name);
            if (F == nullptr) return 1;
            const bool Written = std::fwrite(Mine.data(), 1, Mine.size(), F) == Mine.size();
            if (std::fclose(F) != 0 || !Written) return 2;
            if (test::ReadFileBytes(Name) != Mine) return 3;
        }
        return 0;
    };
    ProcessGate Gate;
    const pid_t A = Gate.Spawn(Run);
    const pid_t B = Gate.Spawn(Run);
    EXPECT_EQ(Gate.Wait(), (std::vector<int>{0, 0}));
    EXPECT_EQ(Dir.read("QUORV-" + std::to_string(A) + ".TMP"),
              "made by " + std::to_string(A) + "\r\n");
    EXPECT_EQ(Dir.read("QUORV-" + std::to_string(B) + ".TMP"),
              "made by " + std::to_string(B) + "\r\n");
}

// A file already of this run's name (an earlier process of the same id left
// it, or someone put a link there) is replaced, never written through.
TEST(ScratchFiles, AFileOrLinkInTheWayIsReplacedNotWrittenThrough) {
    test::TempDir Dir;
    const std::string Name = OwnScratchName(Dir.dir(), "QUORV2");
    const std::string Elsewhere = Dir.write("precious.txt", "keep me");
    fs::create_symlink(Elsewhere, Name);
    std::FILE* F = CreateScratchFile(Name);
    ASSERT_NE(F, nullptr);
    std::fputs("new", F);
    std::fclose(F);
    EXPECT_FALSE(fs::is_symlink(Name));
    EXPECT_EQ(test::ReadFileBytes(Name), "new");
    EXPECT_EQ(Dir.read("precious.txt"), "keep me");

    test::WriteFileBytes(Name, "a dead run's long leftover text");
    F = CreateScratchFile(Name);
    ASSERT_NE(F, nullptr);
    std::fclose(F);
    EXPECT_EQ(test::ReadFileBytes(Name), "");

    EXPECT_EQ(CreateScratchFile(Dir.file("missing/QUORV-1.TMP")), nullptr);
}

// What a run finds at its start: the leftovers of ended runs go, those of
// runs still going (and its own) stay, and so does everything else.
TEST(ScratchFiles, LeftoversOfEndedProcessesAreRemovedThoseOfLiveOnesKept) {
    test::TempDir Dir;
    const std::string Dead = std::to_string(EndedProcessId());
    ProcessGate Gate; // its child lives until the gate opens
    const std::string Live = std::to_string(Gate.Spawn([] { return 0; }));
    const std::string Own = std::to_string(::getpid());

    const std::vector<std::string> Gone{
        "QUORV-" + Dead + ".TMP", "QUORV2-" + Dead + ".TMP", "QUORV07-" + Dead + ".TMP",
        ".QUORV.SAV.qvtmp" + Dead + "-0", ".QUORV.MID.qvtmp" + Dead + "-4"};
    const std::vector<std::string> Kept{"QUORV-" + Live + ".TMP",
                                        "QUORV2-" + Live + ".TMP",
                                        ".QUORV.SAV.qvtmp" + Live + "-1",
                                        "QUORV-" + Own + ".TMP",
                                        ".QUORV.SAV.qvtmp" + Own + "-2",
                                        "QUORV.TMP",
                                        "QUORV01.TMP",
                                        "QUORV.SAV",
                                        "REPORT-" + Dead + ".TMP"};
    for (const std::string& Name : Gone)
        Dir.write(Name, "x");
    for (const std::string& Name : Kept)
        Dir.write(Name, "x");
    fs::create_directory(Dir.file("QUORV99-" + Dead + ".TMP"));

    fs::create_directory(Dir.file("INDEX"));
    const std::string IndexDir = Dir.file("INDEX") + "/";
    test::WriteFileBytes(IndexDir + ".FD.x01.qvtmp" + Dead + "-0", "half an index");
    test::WriteFileBytes(IndexDir + ".FD.x02.qvtmp" + Live + "-0", "an index being written");
    test::WriteFileBytes(IndexDir + "FD.x01", "index");

    EXPECT_EQ(RemoveDeadLeftovers(Dir.dir()), static_cast<int>(Gone.size()));
    EXPECT_EQ(RemoveDeadLeftovers(IndexDir), 1);
    for (const std::string& Name : Gone)
        EXPECT_FALSE(fs::exists(Dir.file(Name))) << Name;
    for (const std::string& Name : Kept)
        EXPECT_TRUE(fs::exists(Dir.file(Name))) << Name;
    EXPECT_TRUE(fs::is_directory(Dir.file("QUORV99-" + Dead + ".TMP")));
    EXPECT_FALSE(fs::exists(IndexDir + ".FD.x01.qvtmp" + Dead + "-0"));
    EXPECT_TRUE(fs::exists(IndexDir + ".FD.x02.qvtmp" + Live + "-0"));
    EXPECT_TRUE(fs::exists(IndexDir + "FD.x01"));
    EXPECT_EQ(RemoveDeadLeftovers(Dir.file("missing")), 0);

    // Once the live run has ended too, its leftovers go as well.
    Gate.Wait();
    EXPECT_EQ(RemoveDeadLeftovers(Dir.dir()), 3);
    EXPECT_EQ(RemoveDeadLeftovers(IndexDir), 1);
}

} // namespace
} // namespace qv
