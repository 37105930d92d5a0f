// Saving: backup copies beside each file, writing through a temporary file,
// failures reported, the default set.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "tests/setup/setup_test_support.h"

namespace qv::test {
namespace {

using namespace qv::setup;
namespace fs = std::filesystem;

class Saving : public SetupConfigTest {
  protected:
    static unsigned ModeOf(const std::string& Path) {
        struct stat St {};
        EXPECT_EQ(::lstat(Path.c_str(), &St), 0) << Path;
        return St.st_mode & 0777;
    }
};

TEST_F(Saving, EveryFileGetsItsOwnBackupBesideItWithItsMode) {
    fs::create_directories(Temp.path() / "sub");
    Temp.write("sub/QUORV.CFG", "SYSOP x\r\n");
    const std::string Main = Temp.write("QUORV.CFG", "SYSOP Joe\r\nINCLUDE COLOR.CFG\r\n");
    const std::string Include = Temp.write("COLOR.CFG", "COLOR MAIN TIME GREEN BLACK\r\n");
    ::chmod(Main.c_str(), 0640);
    ::chmod(Include.c_str(), 0604);
    ASSERT_EQ(LoadPath(Main).Status, LoadStatus::Ok);
    Config.Sysop = "Erika";
    Config.Colors[ColorAreas()[1].First] = 0x1E; // MAIN TIME, in the include
    ASSERT_TRUE(Save().Ok);
    EXPECT_EQ(ReadFileBytes(Main + ".BAK"), "SYSOP Joe\r\nINCLUDE COLOR.CFG\r\n");
    EXPECT_EQ(ReadFileBytes(Include + ".BAK"), "COLOR MAIN TIME GREEN BLACK\r\n");
    EXPECT_EQ(ModeOf(Main + ".BAK"), 0640u);
    EXPECT_EQ(ModeOf(Include + ".BAK"), 0604u);
    EXPECT_EQ(ModeOf(Main), 0640u);
    EXPECT_FALSE(fs::exists(Temp.path() / "sub/QUORV.CFG.BAK"));
    // No temporary file is left behind.
    size_t Files = 0;
    for (const auto& Entry : fs::directory_iterator(Temp.path()))
        Files += Entry.is_regular_file();
    EXPECT_EQ(Files, 4u);
}

// A file whose content would stay as it is is not written at all: no
// backup, the same inode and time stamp; an include that cannot be written
// does not stop the save of the file that changed.
TEST_F(Saving, AFileWhoseContentDoesNotChangeIsLeftUntouched) {
    const std::string Main =
        Temp.write("QUORV.CFG", "SYSOP Joe\r\nINCLUDE COLOR.CFG\r\nINCLUDE COST.CFG\r\n");
    const std::string Colour = Temp.write("COLOR.CFG", "COLOR MAIN TIME GREEN BLACK\r\n");
    const std::string Cost = Temp.write("COST.CFG", "COST UNIT 0.12\r\n");
    ::chmod(Cost.c_str(), 0400);
    struct stat Before {};
    ASSERT_EQ(::stat(Colour.c_str(), &Before), 0);
    ASSERT_EQ(LoadPath(Main).Status, LoadStatus::Ok);
    Config.Sysop = "Erika";
    ASSERT_TRUE(Save().Ok);
    EXPECT_NE(ReadFileBytes(Main).find("SYSOP Erika"), std::string::npos);
    EXPECT_TRUE(fs::exists(Main + ".BAK"));
    for (const std::string& Kept : {Colour, Cost})
        EXPECT_FALSE(fs::exists(Kept + ".BAK")) << Kept;
    EXPECT_EQ(ReadFileBytes(Colour), "COLOR MAIN TIME GREEN BLACK\r\n");
    struct stat After {};
    ASSERT_EQ(::stat(Colour.c_str(), &After), 0);
    EXPECT_EQ(After.st_ino, Before.st_ino);
    EXPECT_EQ(After.st_mtim.tv_nsec, Before.st_mtim.tv_nsec);
    EXPECT_EQ(After.st_mtim.tv_sec, Before.st_mtim.tv_sec);
    // Saved again with nothing changed since: nothing at all is written.
    fs::remove(Main + ".BAK");
    ASSERT_TRUE(Save().Ok);
    EXPECT_FALSE(fs::exists(Main + ".BAK"));
}

TEST_F(Saving, ALinkAtTheBackupsNameIsReplacedNotFollowed) {
    const std::string Victim = Temp.write("victim.txt", "precious\n");
    const std::string Main = Temp.write("QUORV.CFG", "SYSOP Joe\r\n");
    fs::create_symlink(Victim, Main + ".BAK");
    ASSERT_EQ(LoadPath(Main).Status, LoadStatus::Ok);
    Config.Sysop = "Erika";
    ASSERT_TRUE(Save().Ok);
    EXPECT_EQ(ReadFileBytes(Victim), "precious\n");
    EXPECT_FALSE(fs::is_symlink(Main + ".BAK"));
    EXPECT_EQ(ReadFileBytes(Main + ".BAK"), "SYSOP Joe\r\n");
}

TEST_F(Saving, AFileWhoseBackupFailsIsNotRewrittenAndTheFailureIsReported) {
    const std::string Main = Temp.write("QUORV.CFG", "SYSOP Joe\r\nINCLUDE COLOR.CFG\r\n");
    const std::string Include = Temp.write("COLOR.CFG", "HIGHLIGHT A,RED,BLACK,-\r\n");
    fs::create_directory(Main + ".BAK"); // a directory cannot be replaced by the copy
    ASSERT_EQ(LoadPath(Main).Status, LoadStatus::Ok);
    Config.Sysop = "Erika";
    Config.Highlight[0].Plus = 1;
    const SaveResult_T Result = Save();
    EXPECT_FALSE(Result.Ok);
    EXPECT_EQ(SaveExitCode(Result), 2);
    ASSERT_EQ(Result.Failures.size(), 1u);
    EXPECT_EQ(Result.Failures[0].Fault, SaveFault::NoBackup);
    EXPECT_EQ(Result.Failures[0].Backup, Main + ".BAK");
    EXPECT_EQ(ReadFileBytes(Main), "SYSOP Joe\r\nINCLUDE COLOR.CFG\r\n");
    // The other file is written all the same.
    EXPECT_EQ(ReadFileBytes(Include), "HIGHLIGHT A,RED,BLACK,+\r\n");
    // Once the way is clear, saving again writes what is still to write.
    fs::remove(Main + ".BAK");
    ASSERT_TRUE(Save().Ok);
    EXPECT_EQ(ReadFileBytes(Main), "SYSOP Erika\r\nINCLUDE COLOR.CFG\r\n");
    EXPECT_EQ(ReadFileBytes(Include), "HIGHLIGHT A,RED,BLACK,+\r\n");
}

TEST_F(Saving, AFileThatCannotBeWrittenIsReported) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
    fs::create_directories(Temp.path() / "ro");
    const std::string Main = Temp.write("ro/QUORV.CFG", "SYSOP Joe\r\n");
    ASSERT_EQ(LoadPath(Main).Status, LoadStatus::Ok);
    Config.Sysop = "Erika";
    ::chmod((Temp.dir() + "ro").c_str(), 0500);
    const SaveResult_T Result = Save();
    ::chmod((Temp.dir() + "ro").c_str(), 0700);
    EXPECT_FALSE(Result.Ok);
    EXPECT_EQ(SaveExitCode(Result), 2);
    EXPECT_EQ(ReadFileBytes(Main), "SYSOP Joe\r\n");
}

TEST_F(Saving, AFileReplacedByAPipeSinceReadingIsLeftAloneAndReported) {
    const std::string Main = Temp.write("QUORV.CFG", "SYSOP Joe\r\n");
    ASSERT_EQ(LoadPath(Main).Status, LoadStatus::Ok);
    Config.Sysop = "Erika";
    fs::remove(Main);
    ASSERT_EQ(::mkfifo(Main.c_str(), 0600), 0);
    const SaveResult_T Result = Save();
    EXPECT_FALSE(Result.Ok);
    EXPECT_EQ(SaveExitCode(Result), 2);
    EXPECT_TRUE(fs::is_fifo(Main));
}

TEST_F(Saving, AnIncludeOfSomethingOtherThanARegularFileIsNeitherReadNorWritten) {
    fs::create_directory(Temp.path() / "DIR.CFG");
    ASSERT_EQ(::mkfifo(Temp.file("FIFO.CFG").c_str(), 0600), 0);
    const std::string Main =
        Temp.write("QUORV.CFG", "INCLUDE DIR.CFG\r\nINCLUDE FIFO.CFG\r\nSYSOP Joe\r\n");
    const LoadResult_T Loaded = LoadPath(Main);
    ASSERT_EQ(Loaded.Status, LoadStatus::Ok);
    EXPECT_EQ(Set.Files.size(), 1u);
    EXPECT_EQ(Loaded.Messages.size(), 2u);
    ASSERT_TRUE(Save().Ok);
    EXPECT_EQ(ReadFileBytes(Main), "INCLUDE DIR.CFG\r\nINCLUDE FIFO.CFG\r\nSYSOP Joe\r\n");
    EXPECT_TRUE(fs::is_fifo(Temp.file("FIFO.CFG")));
    EXPECT_TRUE(fs::is_directory(Temp.file("DIR.CFG")));
}

TEST_F(Saving, IncludeIsFollowedOnlyInTheMainFileAndOnlyOnce) {
    const std::string Main = Temp.write("QUORV.CFG", "INCLUDE A.CFG\r\nINCLUDE A.CFG\r\nINCLUDE " +
                                                         Temp.dir() + "B.CFG\r\n");
    Temp.write("A.CFG", "SYSOP A\r\nINCLUDE C.CFG\r\n");
    Temp.write("B.CFG", "BBSNAME B\r\n");
    Temp.write("C.CFG", "SYSOP C\r\n");
    ASSERT_EQ(LoadPath(Main).Status, LoadStatus::Ok);
    ASSERT_EQ(Set.Files.size(), 3u);
    EXPECT_EQ(Config.Sysop, "A");
    EXPECT_EQ(Config.BbsName, "B");
}

TEST_F(Saving, AFileReachedUnderTwoNamesIsReadAndWrittenOnce) {
    fs::create_directories(Temp.path() / "etc");
    const std::string Main = Temp.write("etc/QUORV.CFG", "SYSOP Joe\r\nINCLUDE QUORV.CFG\r\n"
                                                         "INCLUDE LINK.CFG\r\n");
    Temp.write("QUORV.CFG", "BBSNAME Box\r\n");
    fs::create_symlink(Main, Temp.path() / "LINK.CFG");
    ASSERT_EQ(LoadPath(Main).Status, LoadStatus::Ok);
    EXPECT_EQ(Set.Files.size(), 2u);
    Config.Sysop = "Erika";
    ASSERT_TRUE(Save().Ok);
    EXPECT_EQ(ReadFileBytes(Main), "SYSOP Erika\r\nINCLUDE QUORV.CFG\r\nINCLUDE LINK.CFG\r\n");
    EXPECT_EQ(ReadFileBytes(Main + ".BAK"),
              "SYSOP Joe\r\nINCLUDE QUORV.CFG\r\nINCLUDE LINK.CFG\r\n");
}

TEST_F(Saving, AMissingMainFileGivesTheDefaultSetWrittenAtTheFirstSave) {
    const std::string Main = Temp.file("QUORV.CFG");
    ASSERT_EQ(LoadPath(Main).Status, LoadStatus::DefaultSet);
    EXPECT_FALSE(fs::exists(Main));
    ASSERT_EQ(Set.Files.size(), 3u);
    ASSERT_TRUE(Save().Ok);
    const std::string Written = ReadFileBytes(Main);
    EXPECT_EQ(Written.rfind(";;****", 0), 0u);
    EXPECT_NE(Written.find("\r\nINCLUDE COLOR.CFG\r\nINCLUDE COST.CFG\r\n"), std::string::npos);
    EXPECT_NE(Written.find("\r\nPKT_PASSWORD plomby\r\n"), std::string::npos);
    EXPECT_NE(Written.find("\r\nMAILER_LOG E:\\ALOG\\MD$TASK$.LOG,Mailer log of task $TASK$\r\n"),
              std::string::npos);
    EXPECT_NE(
        Written.find("\r\nLOG E:\\ALOG\\OT.LOG,O/T-Track Logfile,BINK,NO_ARC,-1,-1,-1,-1\r\n"),
        std::string::npos);
    const std::string Colors = ReadFileBytes(Temp.file("COLOR.CFG"));
    EXPECT_NE(Colors.find("\r\nHIGHLIGHT_LINE +,1,LGREEN,BLACK,-\r\n"), std::string::npos);
    EXPECT_NE(Colors.find("\r\nHIGHLIGHT ERROR,LGREEN,RED,-\r\n"), std::string::npos);
    EXPECT_NE(Colors.find("\r\nCOLOR MAIN TIME   GREEN BLACK\r\n"), std::string::npos);
    EXPECT_NE(Colors.find("\r\nCOLOR DESKTOP COUNTER BLUE LGRAY\r\n"), std::string::npos);
    EXPECT_NE(Colors.find("\r\nCOLOR FIND HIGHLIGHT LCYAN BLACK\r\n"), std::string::npos);
    const std::string Cost = ReadFileBytes(Temp.file("COST.CFG"));
    EXPECT_NE(Cost.find("\r\n;;City\r\nCOST ZONE 1 00:00 05:00  240 HOLIDAY\r\n"),
              std::string::npos);
    EXPECT_NE(Cost.find("\r\nCOST ZONE 1 09:00 18:00   90 --+++++\r\n"), std::string::npos);
    EXPECT_NE(Cost.find("\r\nCOST UNIT 0.12\r\n"), std::string::npos);
    EXPECT_NE(Cost.find("\r\nCOST CURRENCY DM\r\n"), std::string::npos);
    EXPECT_EQ(Cost.find("READ_FROM_LOG"), std::string::npos);
    // New files are the owner's alone: they hold the packet password.
    for (const char* Name : {"QUORV.CFG", "COLOR.CFG", "COST.CFG"}) {
        struct stat St {};
        ASSERT_EQ(::stat(Temp.file(Name).c_str(), &St), 0);
        EXPECT_EQ(St.st_mode & 0777, 0600u) << Name;
        EXPECT_FALSE(fs::exists(Temp.file(std::string(Name) + ".BAK"))) << Name;
    }
    // Read back, the default set gives the same record and saves unchanged.
    SetupConfig_T Saved = Config;
    // The zone names stand in the file as comments of their own now.
    for (SetupCostZone_T& Zone : Saved.CostZone)
        Zone.NameLine = 0;
    ASSERT_EQ(LoadPath(Main).Status, LoadStatus::Ok);
    EXPECT_EQ(Set.Files.size(), 3u);
    EXPECT_TRUE(Config.CostZone == Saved.CostZone);
    EXPECT_EQ(Config.Colors, Saved.Colors);
    EXPECT_EQ(Config.Log, Saved.Log);
    EXPECT_EQ(Config.ReportTo, Saved.ReportTo);
    EXPECT_EQ(Config.PktPassword, "plomby");
    ASSERT_TRUE(Save().Ok);
    EXPECT_EQ(ReadFileBytes(Main), Written);
}

TEST_F(Saving, AColourOrCostFileNamedAsMainFileGivesTheSetUnderQuorvCfg) {
    ASSERT_EQ(LoadPath(Temp.file("COLOR.CFG")).Status, LoadStatus::DefaultSet);
    EXPECT_EQ(Set.Files[0].Path, Temp.file("QUORV.CFG"));
}

TEST_F(Saving, AMainFileThatExistsButCannotBeReadIsNeverReplacedByTheDefaults) {
    fs::create_directory(Temp.path() / "QUORV.CFG");
    EXPECT_EQ(LoadPath(Temp.file("QUORV.CFG")).Status, LoadStatus::Unreadable);
    EXPECT_TRUE(Set.Files.empty());
    EXPECT_EQ(SaveExitCode(Save()), 2);
    EXPECT_TRUE(fs::is_directory(Temp.file("QUORV.CFG")));
}

// A configuration kept by its owner stays his when root saves it, and its
// backup (which holds the packet password too) is his as well.
TEST_F(Saving, RootKeepsTheFilesOwnerAndGroupAsWellAsItsMode) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    const std::string Main = Temp.write("QUORV.CFG", "SYSOP Joe\r\nPKT_PASSWORD secret\r\n");
    ::chmod(Main.c_str(), 0600);
    ASSERT_EQ(::chown(Main.c_str(), 4321, 4322), 0);
    ASSERT_EQ(LoadPath(Main).Status, LoadStatus::Ok);
    Config.Sysop = "Erika";
    ASSERT_TRUE(Save().Ok);
    for (const std::string& Path : {Main, Main + ".BAK"}) {
        struct stat St {};
        ASSERT_EQ(::stat(Path.c_str(), &St), 0);
        EXPECT_EQ(St.st_uid, 4321u) << Path;
        EXPECT_EQ(St.st_gid, 4322u) << Path;
        EXPECT_EQ(St.st_mode & 07777, 0600u) << Path;
    }
    EXPECT_NE(ReadFileBytes(Main).find("SYSOP Erika"), std::string::npos);
}

// A file its owner has made read-only is not replaced, and because the
// files of a set belong together, none of them is: no backup, no content.
TEST_F(Saving, AFileWriteProtectedForItsOwnerStopsTheWholeSave) {
    const std::string Main = Temp.write("QUORV.CFG", "SYSOP Joe\r\nINCLUDE COLOR.CFG\r\n");
    const std::string Include = Temp.write("COLOR.CFG", "HIGHLIGHT A,RED,BLACK,-\r\n");
    ::chmod(Include.c_str(), 0444);
    ASSERT_EQ(LoadPath(Main).Status, LoadStatus::Ok);
    Config.Sysop = "Erika";
    Config.Highlight[0].Plus = 1;
    const SaveResult_T Result = Save();
    EXPECT_FALSE(Result.Ok);
    EXPECT_EQ(SaveExitCode(Result), 2);
    ASSERT_EQ(Result.Failures.size(), 1u);
    EXPECT_EQ(Result.Failures[0].Fault, SaveFault::WriteProtected);
    EXPECT_EQ(Result.Failures[0].Path, Include);
    EXPECT_EQ(ReadFileBytes(Main), "SYSOP Joe\r\nINCLUDE COLOR.CFG\r\n");
    EXPECT_EQ(ReadFileBytes(Include), "HIGHLIGHT A,RED,BLACK,-\r\n");
    EXPECT_FALSE(fs::exists(Main + ".BAK"));
    EXPECT_FALSE(fs::exists(Include + ".BAK"));
}

// A user who may write another user's file (its mode lets him) still does
// not take it over: the replacement would be his, so nothing is written.
TEST_F(Saving, AnOrdinaryUserDoesNotTakeOverAnotherUsersFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to play two users";
    const std::string Main = Temp.write("QUORV.CFG", "SYSOP Joe\r\n");
    ::chmod(Temp.dir().c_str(), 0777);
    ::chmod(Main.c_str(), 0666);
    ASSERT_EQ(::chown(Main.c_str(), 4321, 4321), 0);
    ASSERT_EQ(LoadPath(Main).Status, LoadStatus::Ok);
    Config.Sysop = "Erika";
    const pid_t Child = ::fork();
    if (Child == 0) {
        // Another user, 4322, saves.
        if (::setgid(4322) != 0 || ::setuid(4322) != 0) ::_exit(3);
        const SaveResult_T Result = Save();
        ::_exit(!Result.Ok && Result.Failures.size() == 1 &&
                        Result.Failures[0].Fault == SaveFault::OwnerNotKept
                    ? 0
                    : 1);
    }
    int Status = -1;
    ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Status;
    EXPECT_EQ(ReadFileBytes(Main), "SYSOP Joe\r\n");
    struct stat St {};
    ASSERT_EQ(::stat(Main.c_str(), &St), 0);
    EXPECT_EQ(St.st_uid, 4321u);
    EXPECT_FALSE(fs::exists(Main + ".BAK"));
}

// An interrupted save leaves its temporary files (the packet password in
// them); the next start removes those of processes that are gone and keeps
// everything else.
TEST_F(Saving, TemporaryFilesOfAnInterruptedSaveAreRemovedAtTheNextStart) {
    const pid_t Child = ::fork();
    if (Child == 0) ::_exit(0);
    ASSERT_GT(Child, 0);
    ASSERT_EQ(::waitpid(Child, nullptr, 0), Child);
    const std::string Dead = std::to_string(Child);
    const std::string Main = Temp.write("QUORV.CFG", "SYSOP Joe\r\n");
    const std::vector<std::string> Gone = {".QUORV.CFG.qvtmp" + Dead + "-0",
                                           ".QUORV.CFG.BAK.qvbak" + Dead + "-3"};
    const std::vector<std::string> Kept = {
        ".QUORV.CFG.qvtmp1-0",            // init runs: a save in progress
        ".QUORV.CFG.qvtmp" + Dead,        // not the form of a temporary file
        ".OTHER.CFG.qvtmp" + Dead + "-0", // not of a file of the set
        "QUORV.CFG.qvtmp" + Dead + "-0"};
    for (const std::string& Name : Gone)
        Temp.write(Name, "PKT_PASSWORD secret\r\n");
    for (const std::string& Name : Kept)
        Temp.write(Name, "x");
    fs::create_directory(Temp.file(".QUORV.CFG.qvtmp" + Dead + "-9")); // not a file
    ASSERT_EQ(LoadPath(Main).Status, LoadStatus::Ok);
    EXPECT_EQ(RemoveLeftoverTempFiles(Set), 2);
    for (const std::string& Name : Gone)
        EXPECT_FALSE(fs::exists(Temp.file(Name))) << Name;
    for (const std::string& Name : Kept)
        EXPECT_TRUE(fs::exists(Temp.file(Name))) << Name;
    EXPECT_TRUE(fs::is_directory(Temp.file(".QUORV.CFG.qvtmp" + Dead + "-9")));
}

// A new configuration made beside a COLOR.CFG and a COST.CFG that exist
// uses them as they stand: the sysop's tariffs are never replaced by the
// sample set, however often it is saved.
TEST_F(Saving, ANewSetKeepsAColourAndACostFileThatExist) {
    const std::string Cost = "COST UNIT 0.125\r\nCOST ZONE 1 00:00 24:00 60\r\n";
    Temp.write("COST.CFG", Cost);
    const std::string Main = Temp.file("QUORV.CFG");
    ASSERT_EQ(LoadPath(Main).Status, LoadStatus::DefaultSet);
    ASSERT_EQ(Set.Files.size(), 3u);
    EXPECT_EQ(Config.CostUnit, "0.125");
    ASSERT_EQ(Config.CostZone.size(), 1u);
    Config.Sysop = "Erika";
    for (int Round = 0; Round < 2; ++Round) {
        ASSERT_TRUE(Save().Ok) << Round;
        EXPECT_EQ(ReadFileBytes(Temp.file("COST.CFG")), Cost) << Round;
        EXPECT_NE(ReadFileBytes(Main).find("SYSOP Erika"), std::string::npos) << Round;
    }
    EXPECT_NE(ReadFileBytes(Temp.file("COLOR.CFG")).find("COLOR MAIN TIME"), std::string::npos);
    // A file the new set would make that appeared meanwhile is not replaced.
    fs::remove(Main);
    fs::remove(Temp.file("COLOR.CFG"));
    ASSERT_EQ(LoadPath(Main).Status, LoadStatus::DefaultSet);
    Temp.write("COLOR.CFG", "; mine\r\n");
    const SaveResult_T Result = Save();
    EXPECT_FALSE(Result.Ok);
    EXPECT_EQ(ReadFileBytes(Temp.file("COLOR.CFG")), "; mine\r\n");
}

} // namespace
} // namespace qv::test
