#include "foundation/paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qv {
namespace {

TEST(Paths, ConfigurationPathsBecomeNative) {
    EXPECT_EQ(PathFromConfig("C:\\FD\\LOG\\FD.LOG"), "/FD/LOG/FD.LOG");
    EXPECT_EQ(PathFromConfig("d:logs\\a.log"), "logs/a.log");
    EXPECT_EQ(PathFromConfig("/var/log/Mailer.log"), "/var/log/Mailer.log");
    EXPECT_EQ(PathFromConfig("..\\x"), "../x");
}

TEST(Paths, FileNameAndDirectory) {
    EXPECT_EQ(ExtractFileName("/a/b.txt"), "b.txt");
    EXPECT_EQ(ExtractFileName("NAME"), "NAME");
    EXPECT_EQ(ExtractFileName("/a/"), "");
    EXPECT_EQ(ExtractDir("/a/B.TXT"), "/a");
    EXPECT_EQ(ExtractDir("/X"), "/");
    EXPECT_EQ(ExtractDir("NAME.TXT"), "");
    EXPECT_EQ(ExtractDir("a/b"), "a");
    EXPECT_EQ(AddBackslash("/a"), "/a/");
    EXPECT_EQ(AddBackslash("/a/"), "/a/");
    EXPECT_EQ(AddBackslash(""), "");
    EXPECT_EQ(DelBackslash("/a/"), "/a");
    EXPECT_EQ(DelBackslash("/"), "/");
    EXPECT_EQ(DelBackslash("/a"), "/a");
}

TEST(Paths, DefaultDirectories) {
    EXPECT_TRUE(IsBareFileName("A.LOG"));
    EXPECT_FALSE(IsBareFileName(""));
    EXPECT_FALSE(IsBareFileName("x/A.LOG"));
    EXPECT_EQ(AddDefaultDir("A.LOG", "/qv/"), "/qv/A.LOG");
    EXPECT_EQ(AddDefaultDir("/x/A.LOG", "/qv/"), "/x/A.LOG");
    EXPECT_EQ(ReplaceDir("/x/A.LOG", "/tmp/"), "/tmp/A.LOG");
    EXPECT_EQ(ExpandFileName("/x/A.LOG"), "/x/A.LOG");
    EXPECT_EQ(ExpandFileName("A.LOG"), (std::filesystem::current_path() / "A.LOG").string());
}

TEST(Paths, ReplaceExtIfMatchLooksOnlyAtTheFileNamesLastDot) {
    struct Case {
        const char* Path;
        const char* Pattern;
        const char* Expected;
    } const Cases[] = {
        {"/tmp/MAILER.LOG", "LOG", "/tmp/MAILER.045"},
        {"/tmp/mailer.log", "LOG", "/tmp/mailer.045"}, // compared in upper case
        {"/tmp/MAILER.TXT", "LOG", "/tmp/MAILER.TXT"},
        {"/var/log.d/MAILER.LOG", "LOG", "/var/log.d/MAILER.045"}, // a dot in a directory
        {"/var/log.d/MAILER", "LOG", "/var/log.d/MAILER"},         // no extension: unchanged
        {"/tmp/a.b.log", "LOG", "/tmp/a.b.045"},
        {"/tmp/MAILER.LOG", "L*", "/tmp/MAILER.045"},
        {"/tmp/MAILER", "*", "/tmp/MAILER.045"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(ReplaceExtIfMatch(C.Path, C.Pattern, "045"), C.Expected) << C.Path;
}

TEST(Paths, StripFilePathsLeavesBareNames) {
    std::string Line = "Sent C:\\OUT\\A.PKT, D:\\X\\Y.Z done";
    StripFilePaths(Line, 255);
    EXPECT_EQ(Line, "Sent A.PKT, Y.Z done");
    Line = "Got E:\\IN\\B.ZIP;ok";
    StripFilePaths(Line, 255);
    EXPECT_EQ(Line, "Got B.ZIP;ok");
    Line = "x :\\A\\B c";
    StripFilePaths(Line, 255); // no drive letter in front must still end
    EXPECT_EQ(Line, "xB c");
    Line = "at end C:\\DIR\\FILE.TXT";
    StripFilePaths(Line, 10);
    EXPECT_EQ(Line, "at end FIL");
    Line = "no paths here";
    StripFilePaths(Line, 255);
    EXPECT_EQ(Line, "no paths here");
}

} // namespace
} // namespace qv
