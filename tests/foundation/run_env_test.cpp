#include "foundation/run_env.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(RunEnv, LangFollowsTheLanguageFlag) {
    RunEnv.German = 0;
    EXPECT_STREQ(Lang("Yes", "Ja"), "Yes");
    RunEnv.German = 1;
    EXPECT_STREQ(Lang("Yes", "Ja"), "Ja");
    RunEnv.German = 0;
}

} // namespace
} // namespace qv
