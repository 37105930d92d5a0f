// The setup's string helpers.
#include "setup/screen/setup_strings.h"

#include <gtest/gtest.h>

namespace qv::setup {
namespace {

TEST(SetupStrings, PadCutPadsCutsAndEmpties) {
    EXPECT_EQ(PadCut("abc", 4), "abc ");
    EXPECT_EQ(PadCut("Sonntags!", 7), "Sonntag");
    EXPECT_EQ(PadCut("abc", 0), "");
    // A negative width is treated like zero and gives an empty string.
    EXPECT_EQ(PadCut("abc", -3), "");
}

TEST(SetupStrings, UpperStrKnowsTheThreeUmlautsOnly) {
    // The bytes are code page 437 letters. The x ends the last escape; a letter from a to f there
    // would be read as part of the number.
    EXPECT_EQ(UpperStr("\x84\x94\x81x"), "\x8E\x99\x9AX");
    EXPECT_EQ(UpperStr("\x82\xE1"), "\x82\xE1"); // é and ß stay
    EXPECT_EQ(UpCaseGerman('q'), 'Q');
}

TEST(SetupStrings, PathParts) {
    struct Case {
        const char* Path;
        const char* Base;
        const char* Dir;
    };
    // The base name ends at the first dot, so my.setup.cfg gives my. The directory part keeps its
    // closing separator, which may also be a drive colon.
    for (const Case& C : {
             Case{"C:\\LOGS\\MAILER.LOG", "MAILER", "C:\\LOGS\\"},
             Case{"/var/log/fido/binkley.log", "binkley", "/var/log/fido/"},
             Case{"QUORV", "QUORV", ""},
             Case{"my.setup.cfg", "my", ""},
             Case{"C:NAME.CFG", "NAME", "C:"},
             Case{"/etc/", "", "/etc/"},
             Case{"averyverylongname", "averyverylongname", ""},
         }) {
        EXPECT_EQ(FileBaseName(C.Path), C.Base) << C.Path;
        EXPECT_EQ(FileDirPart(C.Path), C.Dir) << C.Path;
    }
}

TEST(SetupStrings, FillString) {
    EXPECT_EQ(FillString(0, 'x'), "");
    EXPECT_EQ(FillString(3, '\xCD'), "\xCD\xCD\xCD");
    // The length is capped at 255, so 300 does not fail but gives a shorter string.
    EXPECT_EQ(FillString(300, '-').size(), 255u);
}

} // namespace
} // namespace qv::setup
