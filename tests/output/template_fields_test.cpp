// The field language on its own: which texts are fields, widths and
// alignment, CUT, and that inserted values are never read again.
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>

#include "output/template_fields.h"

namespace qv {
namespace {

std::string Expand(std::string_view Line, const std::map<std::string, std::string>& Vars,
                   ExpandOptions_T Options = {}) {
    return ExpandTemplateFields(
        Line,
        [&Vars](std::string_view Name) -> std::optional<std::string> {
            const auto Found = Vars.find(std::string(Name));
            if (Found == Vars.end()) return std::nullopt;
            return Found->second;
        },
        Options);
}

const std::map<std::string, std::string> Vars = {
    {"SYSTEM", "Sunny Side BBS"}, // 14 characters
    {"ICOUNT", "12"},
    {"SYSOP", "Jane Roe"},
    {"IFILES", "3"},
    {"IFILES_SIZE", "4096"},
};

struct Case {
    const char* Line;
    const char* Expected;
};

TEST(TemplateFieldsTest, FieldsWidthsAndAlignment) {
    const Case Cases[] = {
        {"@system@ and @System,10@", "Sunny Side BBS and Sunny Side"},
        {"[@SYSTEM,5@]", "[Sunny]"},
        {"[@SYSTEM,17,R@]", "[   Sunny Side BBS]"},
        {"[@SYSTEM,17,r@]", "[   Sunny Side BBS]"},
        {"[@SYSTEM,16@]", "[Sunny Side BBS  ]"},
        {"[@SYSTEM,x@]", "[Sunny Side BBS]"},   // no number: no width
        {"[@SYSTEM,,R@]", "[Sunny Side BBS]"},  // no width: nothing to align
        {"@SYSTEM,123456@", "@SYSTEM,123456@"}, // six parameter characters
        {"@SYSTEM,12345@", "Sunny Side BBS"},   // five are allowed (width 255 = none)
        {"@SYSTEM", "@SYSTEM"},                 // no closing @
        {"@SYSTEM,5", "@SYSTEM,5"},
        {"@NOSUCH@ @ICOUNT@", "@NOSUCH@ 12"}, // unknown names stay
        {"@@ICOUNT@@", "@12@"},
        {"mail@ICOUNT@host", "mail12host"},
        {"", ""},
        {"@", "@"},
        {"@,5@", "@,5@"},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(Expand(C.Line, Vars), C.Expected) << C.Line;
}

TEST(TemplateFieldsTest, TheLeftmostValidFieldWinsAndBadOnesBlockNothing) {
    const Case Cases[] = {
        // An over-long parameter leaves that field as text and later ones work.
        {"@SYSTEM,123456@ @SYSTEM,3@", "@SYSTEM,123456@ Sun"},
        // A longer name standing first does not hide a shorter one after it.
        {"@IFILES_SIZE@ @IFILES@", "4096 3"},
        {"@IFILES@ @IFILES_SIZE@", "3 4096"},
        {"@IFILES_SIZE,6,R@|@IFILES,2@", "  4096|3 "},
        // Every occurrence of a name is replaced.
        {"@ICOUNT@/@ICOUNT@/@icount,3,R@", "12/12/ 12"},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(Expand(C.Line, Vars), C.Expected) << C.Line;
}

TEST(TemplateFieldsTest, CutTrimsTheTextBeforeItToItsWidth) {
    const Case Cases[] = {
        {"Calls @ICOUNT@ @CUT,4@ end", "Call end"},
        {"ab@CUT,10@cd", "abcd"},      // nothing to cut
        {"abcdef@CUT@gh", "abcdefgh"}, // no width: only removed
        {"abcdef@CUT,0@gh", "abcdefgh"},
        {"@SYSTEM@@CUT,5@!", "Sunny!"},
        {"abc@CUT,2@def@CUT,4@", "abde"},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(Expand(C.Line, Vars), C.Expected) << C.Line;
    // Without the CUT pass the field is only an unknown name.
    EXPECT_EQ(Expand("ab@CUT,1@", Vars, {true, false}), "ab@CUT,1@");
}

TEST(TemplateFieldsTest, ValuesAreInsertedAsDataAndNeverReadAgain) {
    setenv("QV_TEMPLATE_TEST", "from-env", 1);
    const std::map<std::string, std::string> Hostile = {
        {"SYSTEM", "@SYSOP@ $ENV:QV_TEMPLATE_TEST$ @CUT,1@"},
        {"SYSOP", "Jane"},
        {"LOOP", "@LOOP@@LOOP@"},
    };
    EXPECT_EQ(Expand("<@SYSTEM@> @SYSOP@", Hostile),
              "<@SYSOP@ $ENV:QV_TEMPLATE_TEST$ @CUT,1@> Jane");
    EXPECT_EQ(Expand("@LOOP@", Hostile), "@LOOP@@LOOP@");
    // The template's own text has its macros expanded, also around fields.
    EXPECT_EQ(Expand("$ENV:QV_TEMPLATE_TEST$ @SYSOP@ $ENV:QV_TEMPLATE_TEST$", Hostile),
              "from-env Jane from-env");
    EXPECT_EQ(Expand("$ENV:QV_TEMPLATE_TEST$", Hostile, {false, true}), "$ENV:QV_TEMPLATE_TEST$");
    unsetenv("QV_TEMPLATE_TEST");
}

TEST(TemplateFieldsTest, ALineNeverGrowsBeyond255) {
    const std::map<std::string, std::string> Long = {{"X", std::string(300, 'x')}};
    EXPECT_EQ(Expand("@X@@X@", Long).size(), TEMPLATE_LINE_LEN);
    EXPECT_EQ(Expand(std::string(400, 'a'), Long).size(), TEMPLATE_LINE_LEN);
    // The line is cut before a CUT field is reached, as it was when built.
    EXPECT_EQ(Expand("@X@@CUT,3@tail", Long), "xxxtail");
}

TEST(TemplateFieldsTest, FindNextFieldReportsPositionAndForm) {
    const TemplateLookup Lookup = [](std::string_view Name) -> std::optional<std::string> {
        if (Name == "SYSTEM") return std::string("x");
        return std::nullopt;
    };
    const auto Field = FindNextTemplateField("ab @SYSTEM,123456@ @system,20,R@", 0, Lookup, true);
    ASSERT_TRUE(Field);
    EXPECT_EQ(Field->Pos, 19u);
    EXPECT_EQ(Field->Len, 13u);
    EXPECT_EQ(Field->Name, "SYSTEM");
    EXPECT_EQ(Field->Width, 20u);
    EXPECT_TRUE(Field->RightAlign);
    EXPECT_FALSE(FindNextTemplateField("@SYSTEM@", 1, Lookup, true));
}

} // namespace
} // namespace qv
