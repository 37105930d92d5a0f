#include "foundation/path_macros.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace qv {
namespace {

// Sets an environment variable for one scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* Name, std::optional<std::string> Value) : name_(Name) {
        if (const char* Old = std::getenv(Name)) old_ = Old;
        if (Value)
            ::setenv(Name, Value->c_str(), 1);
        else
            ::unsetenv(Name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PathMacros, Task) {
    struct Case {
        const char* In;
        int Task;
        bool Letters;
        const char* Out;
    };
    const Case Cases[] = {
        {"/log/MAIL$TASK$.LOG", 12, false, "/log/MAIL12.LOG"},
        {"/log/MAIL$TASK$.LOG", 3, true, "/log/MAILC.LOG"},
        {"/log/MAIL$TASK$.LOG", 1, true, "/log/MAILA.LOG"},
        {"/log/MAIL$TASK$.LOG", 26, true, "/log/MAILZ.LOG"},
        // Only tasks 1..26 have letters; the others stay numbers.
        {"/log/MAIL$TASK$.LOG", 0, true, "/log/MAIL0.LOG"},
        {"/log/MAIL$TASK$.LOG", 27, true, "/log/MAIL27.LOG"},
        {"/log/MAIL$TASK$.LOG", 49, true, "/log/MAIL49.LOG"},
        {"/log/MAIL$TASK$.LOG", 0, false, "/log/MAIL0.LOG"},
        {"t$task$/m$Task$.log", 7, false, "t7/m7.log"},
        {"no placeholder", 5, false, "no placeholder"},
        {"$TASK", 5, false, "$TASK"},
        {"", 5, false, ""},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(ExpandTaskMacro(C.In, C.Task, C.Letters), C.Out) << C.In << " " << C.Task;
}

TEST(PathMacros, Month) {
    struct Case {
        const char* In;
        uint16_t Month;
        const char* Out;
    };
    const Case Cases[] = {
        {"$month$.LOG", 5, "May.LOG"},
        {"A$MONTH$B$MONTH$", 1, "AJanBJan"},
        {"/log/$Month$.log", 12, "/log/Dec.log"},
        {"/log/$MONTH$.log", 3, "/log/Mar.log"},
        {"$MONTH", 3, "$MONTH"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(ExpandMonthMacro(C.In, C.Month), C.Out) << C.In;
}

TEST(PathMacros, Environment) {
    ScopedEnv LogDir("QV_TEST_LOGDIR", "/var/Log");
    ScopedEnv Unset("QV_TEST_UNSET", std::nullopt);
    struct Case {
        const char* In;
        const char* Out;
    };
    const Case Cases[] = {
        {"$ENV:QV_TEST_LOGDIR$/X.LOG", "/var/Log/X.LOG"},
        {"$env:QV_TEST_LOGDIR$/x", "/var/Log/x"},
        {"$ENV:QV_TEST_UNSET$/X.LOG", "/X.LOG"},
        {"$ENV:QV_TEST_LOGDIR", "$ENV:QV_TEST_LOGDIR"},
        {"a$ENV:QV_TEST_LOGDIR$b$ENV:QV_TEST_LOGDIR$c", "a/var/Logb/var/Logc"},
        {"$ENV:$x", "x"},
        {"$ENV:qv_test_logdir$", ""}, // the name keeps its case
    };
    for (const auto& C : Cases) {
        std::string S = C.In;
        ExpandEnvMacros(S);
        EXPECT_EQ(S, C.Out) << C.In;
    }
    EXPECT_EQ(ExpandTaskMacro("$ENV:QV_TEST_LOGDIR$/m$TASK$", 2, false), "/var/Log/m2");
    EXPECT_EQ(ExpandMonthMacro("$ENV:QV_TEST_LOGDIR$/$MONTH$", 2), "/var/Log/Feb");

    // A long result is handed back whole for the caller to refuse; cut, it
    // could name another existing file.
    const std::string Deep = "/" + std::string(300, 'd');
    ScopedEnv Long("QV_TEST_LONG", Deep);
    EXPECT_EQ(ExpandTaskMacro("$ENV:QV_TEST_LONG$/m$TASK$.log", 2, false), Deep + "/m2.log");
}

TEST(PathMacros, NestedAndSelfReferringVariables) {
    ScopedEnv Outer("QV_TEST_OUTER", "$ENV:QV_TEST_INNER$/o");
    ScopedEnv Inner("QV_TEST_INNER", "/i");
    std::string S = "$ENV:QV_TEST_OUTER$";
    ExpandEnvMacros(S);
    EXPECT_EQ(S, "/i/o");

    ScopedEnv Self("QV_TEST_SELF", "x$ENV:QV_TEST_SELF$");
    S = "$ENV:QV_TEST_SELF$";
    ExpandEnvMacros(S); // ends
    EXPECT_EQ(S, std::string(MAX_ENV_EXPANSIONS, 'x') + "$ENV:QV_TEST_SELF$");
}

TEST(PathMacros, Time) {
    EXPECT_EQ(ExpandTimeMacro("REP$TIME$.TXT", "X"), "REPX.TXT");
    EXPECT_EQ(ExpandTimeMacro("$time$", "1402"), "1402");
    EXPECT_EQ(ExpandTimeMacro("$TIME$$TIME$", "$TIME$"), "$TIME$$TIME$"); // ends
    EXPECT_EQ(ExpandTimeMacro("$ENV:HOME$", "x"), "$ENV:HOME$");
}

} // namespace
} // namespace qv
