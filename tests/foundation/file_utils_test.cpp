/*
 * Checks the file helpers against a real file system: a test that needs files builds them in a
 * temporary directory, calls a helper, and looks at the result and at what is left on disk. The
 * copying and writing helpers report failures as errno values, with COPY_DEST_ERROR added when a
 * copy fails at its destination. Several tests count the directory entries or look for a file that
 * must not exist, since a failed operation should leave no half-made file. Waiting is timed with a
 * fake clock or a steady one, not by the wall clock.
 */
#include "foundation/file_utils.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "foundation/dates.h"
#include "platform/clock.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

TEST(FileUtils, IsNotPrinter) {
    for (const char* Printer : {"lpt1", "LPT9", "Lpt5"})
        EXPECT_FALSE(IsNotPrinter(Printer));
    // Only the complete names LPT1 to LPT9, in upper or lower case, are printers: LPT0, a second
    // digit or a directory in front makes it an ordinary name.
    for (const char* Other : {"LPT0", "LPT10", "LPT", "PRN", "", "x/LPT1"})
        EXPECT_TRUE(IsNotPrinter(Other)) << Other;
}

TEST(FileUtils, ExistenceAndSize) {
    test::TempDir Dir;
    std::string F = Dir.write("file.txt", "12345");
    fs::create_directory(Dir.file("sub"));
    EXPECT_TRUE(FileExists(F));
    EXPECT_FALSE(FileExists(Dir.file("sub")));
    EXPECT_FALSE(FileExists(Dir.file("missing")));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists(Dir.dir()));
    EXPECT_TRUE(DirExists(Dir.file("sub")));
    EXPECT_TRUE(DirExists(Dir.file("sub") + "/"));
    EXPECT_FALSE(DirExists(F));
    EXPECT_FALSE(DirExists(Dir.file("missing")));
    EXPECT_FALSE(DirExists(""));
    EXPECT_EQ(GetFileSize(F), 5);
    EXPECT_EQ(GetFileSize(Dir.file("missing")), 0);
    EXPECT_EQ(GetFileSize(Dir.file("sub")), 0);
}

TEST(FileUtils, FileExistsWithWildcardsIgnoresCase) {
    test::TempDir Dir;
    fs::create_directory(Dir.file("mail"));
    fs::create_directory(Dir.file("mail/dir.msg")); // a directory never counts
    EXPECT_FALSE(FileExists(Dir.file("mail/*.MSG")));
    EXPECT_FALSE(FileExists(Dir.file("mail/*.*")));
    Dir.write("mail/12.msg", "x");
    EXPECT_TRUE(FileExists(Dir.file("mail/*.MSG")));
    EXPECT_TRUE(FileExists(Dir.file("mail/1?.Msg")));
    // The question mark stands for exactly one character: 1?.Msg fits 12.msg, while 1?3.msg asks
    // for a third character before the dot.
    EXPECT_FALSE(FileExists(Dir.file("mail/1?3.msg")));
    EXPECT_TRUE(FileExists(Dir.file("mail/*.*")));
    EXPECT_FALSE(FileExists(Dir.file("nodir/*.*")));
    Dir.write("mail/[x].pkt", "x"); // brackets are plain characters
    // Read as a set, [x]* would ask for a name that starts with x and miss this file.
    EXPECT_TRUE(FileExists(Dir.file("mail/[x]*")));
    EXPECT_FALSE(FileExists(Dir.file("mail/x*")));
}

TEST(FileUtils, DeleteFile) {
    test::TempDir Dir;
    std::string F = Dir.write("f", "x");
    EXPECT_EQ(DeleteFile(F), 0);
    EXPECT_FALSE(FileExists(F));
    EXPECT_EQ(DeleteFile(F), ENOENT);
    EXPECT_EQ(ENOENT, 2); // the code callers know as "file not found"
}

TEST(FileUtils, FindTextInFile) {
    test::TempDir Dir;
    std::string F = Dir.write("f", "needle at start, hay, hay");
    EXPECT_EQ(FindTextInFile(F, "needle"), 0);
    // The result is the offset, counted from 0, of the first match: the earlier hay stands behind
    // 17 bytes, and the later one is not reported.
    EXPECT_EQ(FindTextInFile(F, "hay"), 17);
    EXPECT_EQ(FindTextInFile(F, "absent"), TEXT_NOT_FOUND);
    EXPECT_EQ(FindTextInFile(F, ""), TEXT_NOT_FOUND);
    EXPECT_EQ(FindTextInFile(Dir.file("missing"), "x"), TEXT_SEARCH_FAILED);
    EXPECT_EQ(FindTextInFile(Dir.write("empty", ""), "x"), TEXT_NOT_FOUND);
}

// A text across the seam of two read blocks is found at every split.
TEST(FileUtils, FindTextInFileAcrossBlockSeams) {
    test::TempDir Dir;
    const size_t Block = 65536;
    // Block - 3 puts WXY at the end of the first block and Z in the second, Block - 1 leaves one
    // byte before the seam, and Block starts right behind it. There the second search still
    // crosses, because .WXYZ. begins one byte earlier.
    for (size_t Start : {Block - 3, Block - 2, Block - 1, Block, 3 * Block - 1}) {
        std::string Bytes(4 * Block, '.');
        Bytes.replace(Start, 4, "WXYZ");
        std::string F = Dir.write("big", Bytes);
        EXPECT_EQ(FindTextInFile(F, "WXYZ"), static_cast<int64_t>(Start)) << Start;
        EXPECT_EQ(FindTextInFile(F, ".WXYZ."), static_cast<int64_t>(Start) - 1);
    }
}

TEST(FileUtils, CreateDirPath) {
    test::TempDir Dir;
    std::string Deep = Dir.file("a/b/c");
    EXPECT_TRUE(CreateDirPath(Deep));
    EXPECT_TRUE(DirExists(Deep));
    EXPECT_TRUE(CreateDirPath(Deep + "/")); // already there, trailing '/'
    EXPECT_TRUE(CreateDirPath(Dir.file("a//x")));
    EXPECT_TRUE(DirExists(Dir.file("a/x")));
    Dir.write("file", "x");
    EXPECT_FALSE(CreateDirPath(Dir.file("file/sub")));
    EXPECT_FALSE(CreateDirPath(""));
}

// The temporary directory is made again wherever it is used, since a run
// that ended removes it while it is empty; one not ours alone is refused.
TEST(FileUtils, MakePrivateDirMakesItAgainAndRefusesOneNotOurs) {
    test::TempDir Dir;
    const std::string Private = Dir.dir() + "TEMP/QUORVTMP/";
    ASSERT_TRUE(MakePrivateDir(Private));
    struct stat Info {};
    ASSERT_EQ(lstat(Dir.file("TEMP/QUORVTMP").c_str(), &Info), 0);
    EXPECT_EQ(Info.st_mode & 0777, 0700u);
    ASSERT_EQ(rmdir(Dir.file("TEMP/QUORVTMP").c_str()), 0); // another run ended
    EXPECT_TRUE(MakePrivateDir(Private));
    ASSERT_EQ(chmod(Dir.file("TEMP/QUORVTMP").c_str(), 0755), 0);
    EXPECT_TRUE(MakePrivateDir(Private)); // made ours alone again
    ASSERT_EQ(lstat(Dir.file("TEMP/QUORVTMP").c_str(), &Info), 0);
    EXPECT_EQ(Info.st_mode & 0777, 0700u);
    fs::create_directory(Dir.file("ELSEWHERE"));
    fs::create_directory_symlink(Dir.file("ELSEWHERE"), Dir.file("LINKED"));
    // ELSEWHERE itself would be acceptable, and a path ending in a slash is normally resolved
    // through the link, so the refusal means that the link was noticed.
    EXPECT_FALSE(MakePrivateDir(Dir.dir() + "LINKED/"));
    EXPECT_FALSE(MakePrivateDir(""));
}

// Runs that end while this one makes the directory remove it whenever it is
// empty, also between the mkdir that found it and the look at it: it is made
// again, never reported as impossible.
TEST(FileUtils, MakePrivateDirHoldsAgainstRunsThatRemoveIt) {
    test::TempDir Dir;
    const std::string Private = Dir.dir() + "QUORVTMP/";
    const pid_t Remover = ::fork();
    // The child shares the path but must not run this test's destructors or the framework's
    // shutdown, so it leaves through _exit. It removes the directory for half a second while the
    // parent keeps making it.
    if (Remover == 0) {
        const auto Until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        // Runs that end one after another, each removing the directory once:
        // a remover that never pauses would keep it from existing at all.
        while (std::chrono::steady_clock::now() < Until) {
            ::rmdir(Dir.file("QUORVTMP").c_str());
            std::this_thread::sleep_for(std::chrono::microseconds(2));
        }
        ::_exit(0);
    }
    int Failed = 0;
    for (int I = 0; I < 3000; ++I)
        if (!MakePrivateDir(Private)) ++Failed;
    ::waitpid(Remover, nullptr, 0);
    EXPECT_EQ(Failed, 0);
}

TEST(FileUtils, CopyFile) {
    test::TempDir Dir;
    std::string Content(200000, 'q');
    Content[123456] = 'Z';
    std::string Src = Dir.write("src", Content);
    EXPECT_EQ(CopyFile(Src, Dir.file("dst")), 0);
    EXPECT_EQ(Dir.read("dst"), Content);
    Dir.write("old", "older and longer content");
    EXPECT_EQ(CopyFile(Dir.write("short", "new"), Dir.file("old")), 0);
    EXPECT_EQ(Dir.read("old"), "new");
    EXPECT_EQ(CopyFile(Dir.file("missing"), Dir.file("never")), ENOENT);
    EXPECT_FALSE(FileExists(Dir.file("never")));
    EXPECT_EQ(CopyFile(Src, Dir.file("no/such/dir/dst")), COPY_DEST_ERROR + ENOENT);
    EXPECT_EQ(CopyFile(Src, Dir.dir()), COPY_DEST_ERROR + EISDIR);
}

TEST(FileUtils, CopyFileOntoItselfIsRefusedAndKeepsTheSource) {
    test::TempDir Dir;
    std::string Src = Dir.write("log", "precious");
    fs::create_hard_link(Src, Dir.file("hardlink"));
    fs::create_symlink(Src, Dir.file("symlink"));
    // What counts is the file, not the spelling of its name. Opening the same file for writing
    // first would empty the source before it was read.
    EXPECT_EQ(CopyFile(Src, Src), COPY_SAME_FILE);
    EXPECT_EQ(CopyFile(Src, Dir.dir() + "./log"), COPY_SAME_FILE);
    EXPECT_EQ(CopyFile(Src, Dir.file("hardlink")), COPY_SAME_FILE);
    EXPECT_EQ(CopyFile(Dir.file("symlink"), Src), COPY_SAME_FILE);
    EXPECT_EQ(Dir.read("log"), "precious");
    int Files = 0;
    for ([[maybe_unused]] auto& E : fs::directory_iterator(Dir.path()))
        ++Files;
    EXPECT_EQ(Files, 3); // no temporary file left behind
}

TEST(FileUtils, ANewCopyKeepsTheSourcesPermissionsAnExistingOneItsOwn) {
    test::TempDir Dir;
    // The mask applies to the whole process, so it is fixed for the test and put back at the end.
    // With 022 an ordinary new file would get 0644, which makes the expected 0600 a real sign that
    // the source's mode was taken.
    const mode_t OldMask = ::umask(022);
    std::string Src = Dir.write("private", "secret");
    ASSERT_EQ(::chmod(Src.c_str(), 0600), 0);
    Dir.write("shared", "old");
    ASSERT_EQ(::chmod(Dir.file("shared").c_str(), 0644), 0);
    auto Mode = [](const std::string& Path) {
        struct stat St {};
        EXPECT_EQ(::stat(Path.c_str(), &St), 0);
        return St.st_mode & 0777;
    };
    EXPECT_EQ(CopyFile(Src, Dir.file("copy")), 0);
    EXPECT_EQ(Mode(Dir.file("copy")), 0600u) << "not readable by others";
    EXPECT_EQ(AppendFile(Src, Dir.file("appended")), 0);
    EXPECT_EQ(Mode(Dir.file("appended")), 0600u);
    EXPECT_EQ(CopyFile(Src, Dir.file("shared")), 0);
    EXPECT_EQ(Mode(Dir.file("shared")), 0644u);
    EXPECT_EQ(Dir.read("shared"), "secret");
    ::umask(OldMask);
}

TEST(FileUtils, AppendFile) {
    test::TempDir Dir;
    std::string Src = Dir.write("src", "two\r\n");
    Dir.write("dst", "one\r\n");
    EXPECT_EQ(AppendFile(Src, Dir.file("dst")), 0);
    EXPECT_EQ(Dir.read("dst"), "one\r\ntwo\r\n");
    EXPECT_EQ(AppendFile(Src, Dir.file("new")), 0);
    EXPECT_EQ(Dir.read("new"), "two\r\n");
    EXPECT_EQ(AppendFile(Dir.file("missing"), Dir.file("never")), ENOENT);
    EXPECT_FALSE(FileExists(Dir.file("never")));
    EXPECT_EQ(AppendFile(Src, Dir.file("no/such/dir/dst")), COPY_DEST_ERROR + ENOENT);
    fs::create_hard_link(Src, Dir.file("hardlink"));
    // Appending a file to itself would read what was just written and might not come to an end, so
    // both names of the same file are refused.
    EXPECT_EQ(AppendFile(Src, Src), COPY_SAME_FILE);
    EXPECT_EQ(AppendFile(Src, Dir.file("hardlink")), COPY_SAME_FILE);
    EXPECT_EQ(Dir.read("src"), "two\r\n") << "never grows into itself";
}

TEST(FileUtils, CopyFileReadErrorIsReturned) {
    test::TempDir Dir;
    // Errors of the source carry no offset, and no destination may appear when the source cannot
    // be read. One that exists already keeps its content.
    EXPECT_EQ(CopyFile(Dir.dir(), Dir.file("dst")), EISDIR);
    EXPECT_FALSE(FileExists(Dir.file("dst")));
    // Reading the start of this process's memory file fails with EIO.
    Dir.write("dst", "kept");
    EXPECT_EQ(CopyFile("/proc/self/mem", Dir.file("dst")), EIO);
    EXPECT_EQ(Dir.read("dst"), "kept");
}

TEST(FileUtils, CreateEmptyFileDoesNotFollowLinks) {
    test::TempDir Dir;
    std::string F = Dir.file("flag");
    EXPECT_TRUE(CreateEmptyFile(F));
    EXPECT_TRUE(FileExists(F));
    Dir.write("flag", "content");
    EXPECT_TRUE(CreateEmptyFile(F));
    EXPECT_EQ(GetFileSize(F), 0);
    std::string Victim = Dir.write("victim", "keep me");
    fs::create_symlink(Victim, Dir.file("link"));
    // Following the link would empty victim, a file the caller did not name.
    EXPECT_FALSE(CreateEmptyFile(Dir.file("link")));
    EXPECT_EQ(Dir.read("victim"), "keep me");
    EXPECT_FALSE(CreateEmptyFile(Dir.file("no/dir/flag")));
}

TEST(FileUtils, WaitForFileSeesAFileThatAppears) {
    test::TempDir Dir;
    std::string F = Dir.file("wake");
    int Passes = 0;
    auto Start = std::chrono::steady_clock::now();
    // The callback runs on each pass of the wait, so creating the file on the third shows that the
    // wait looks again afterwards and ends well before its ten seconds.
    EXPECT_TRUE(WaitForFile(F, 10, [&] {
        if (++Passes == 3) CreateEmptyFile(F);
    }));
    EXPECT_GE(Passes, 3);
    EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(5));
    EXPECT_TRUE(WaitForFile(F, 0)); // already there
}

TEST(FileUtils, WaitForFileEndsWhenTheFileNeverComes) {
    test::TempDir Dir;
    for (uint16_t Seconds : {0, 1, 10, 11}) {
        // The wait is measured on this clock, so twelve seconds of waiting need not take twelve
        // real ones; it is in force while Use exists.
        platform::FakeClock Clock;
        platform::ScopedClock Use(Clock);
        const int64_t Start = Clock.NowMs();
        int Passes = 0;
        EXPECT_FALSE(WaitForFile(Dir.file("never"), Seconds, [&] { ++Passes; }));
        const int64_t Waited = Clock.NowMs() - Start;
        // The wait is a multiple of 2000 ms, one more than the halved seconds: 0 and 1 give 2000
        // ms, 10 and 11 give (5 + 1) * 2000 = 12000. The upper limit allows less than 100 ms on
        // top.
        EXPECT_GE(Waited, (Seconds / 2 + 1) * 2000) << Seconds;
        EXPECT_LT(Waited, (Seconds / 2 + 1) * 2000 + 100) << Seconds;
        EXPECT_GT(Passes, 0);
    }
}

TEST(FileUtils, WaitForFileIsUnmovedByTheWallClock) {
    test::TempDir Dir;
    // A wall clock set back by an hour must not stretch the wait.
    ScopedClockOverride Wall({1, 1, 2030}, {0, 0, 0, 0});
    auto Start = std::chrono::steady_clock::now();
    EXPECT_FALSE(WaitForFile(Dir.file("never"), 0));
    auto Took = std::chrono::steady_clock::now() - Start;
    // Zero seconds still means one round of 2000 ms, here in real time; the limits leave room for
    // a slightly short or a slow run.
    EXPECT_GE(Took, std::chrono::milliseconds(1900));
    EXPECT_LT(Took, std::chrono::seconds(4));
}

TEST(AtomicFileWriter, ReplacesOnlyOnCommit) {
    test::TempDir Dir;
    std::string F = Dir.write("index", "old");
    {
        AtomicFileWriter W(F);
        ASSERT_TRUE(W.Ok());
        // What is written stays out of the file until Commit, so a reader meanwhile finds the old
        // content whole. WriteLine ends the line with CR and LF.
        W.WriteLine("new");
        EXPECT_EQ(Dir.read("index"), "old"); // not yet
        EXPECT_EQ(W.Commit(), 0);
    }
    EXPECT_EQ(Dir.read("index"), "new\r\n");
    {
        AtomicFileWriter W(F);
        W.Write("abandoned");
    } // no commit: discarded
    EXPECT_EQ(Dir.read("index"), "new\r\n");
    int Files = 0;
    for ([[maybe_unused]] auto& E : fs::directory_iterator(Dir.path()))
        ++Files;
    EXPECT_EQ(Files, 1);
}

TEST(AtomicFileWriter, KeepsModeAndLinksAndLargeContent) {
    test::TempDir Dir;
    std::string F = Dir.write("cfg", "x");
    ::chmod(F.c_str(), 0600);
    fs::create_symlink(F, Dir.file("link"));
    std::string Big(300000, 'b');
    // The content goes to the target of the link. Renaming a new file over the name link would
    // leave a plain file there and cfg unchanged.
    EXPECT_EQ(WriteFileAtomically(Dir.file("link"), Big), 0);
    EXPECT_TRUE(fs::is_symlink(Dir.file("link")));
    EXPECT_EQ(Dir.read("cfg"), Big);
    struct stat St {};
    ASSERT_EQ(::stat(F.c_str(), &St), 0);
    EXPECT_EQ(St.st_mode & 0777, 0600u);
}

// A new file appears whole, and only where there was none: a file of that
// name (another run's, made a moment before) is never replaced.
TEST(AtomicFileWriter, CreateFileWholeNeverReplaces) {
    test::TempDir Dir;
    EXPECT_EQ(CreateFileWhole(Dir.file("NEW.TXT"), "first\r\n"), 0);
    EXPECT_EQ(Dir.read("NEW.TXT"), "first\r\n");
    EXPECT_EQ(CreateFileWhole(Dir.file("NEW.TXT"), "second\r\n"), EEXIST);
    EXPECT_EQ(Dir.read("NEW.TXT"), "first\r\n");
    EXPECT_NE(CreateFileWhole(Dir.file("no-such-dir/NEW.TXT"), "x"), 0);
    size_t Files = 0;
    for ([[maybe_unused]] const auto& E : fs::directory_iterator(Dir.path()))
        ++Files;
    EXPECT_EQ(Files, 1u) << "no temporary file left";
}

TEST(AtomicFileWriter, ReplacesAFileWithTheLongestNameTheFileSystemTakes) {
    test::TempDir Dir;
    // 255 bytes is the usual limit for one name on Linux, so a temporary name made by adding to
    // this one would be too long to create.
    const std::string Name(255, 'n');
    Dir.write(Name, "old");
    EXPECT_EQ(WriteFileAtomically(Dir.file(Name), "new"), 0);
    EXPECT_EQ(Dir.read(Name), "new");
}

TEST(AtomicFileWriter, RefusesWhatCannotBeWritten) {
    test::TempDir Dir;
    EXPECT_EQ(WriteFileAtomically(Dir.file("no/dir/x"), "x"), ENOENT);
    EXPECT_EQ(WriteFileAtomically(Dir.dir(), "x"), EISDIR);
    // A new file renamed over a device would take its place, so the device is refused. A writer
    // that did not open stays failed: Write and Commit report it too.
    EXPECT_EQ(WriteFileAtomically("/dev/null", "x"), EINVAL);
    AtomicFileWriter W("");
    EXPECT_FALSE(W.Ok());
    EXPECT_FALSE(W.Write("x"));
    EXPECT_NE(W.Commit(), 0);
}

} // namespace
} // namespace qv
