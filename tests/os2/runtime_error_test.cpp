#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <thread>
#include <unistd.h>

#include "foundation/dialogs.h"
#include "foundation/run_env.h"
#include "os2/runtime_error.h"
#include "os2/threaded_timer.h"

namespace qv::os2 {
namespace {

TEST(RuntimeError, HexDigitsAlwaysInFull) {
    EXPECT_EQ(HexLong(0x0001A2B3), "0001A2B3");
    EXPECT_EQ(HexLong(0), "00000000");
    EXPECT_EQ(HexLong(0xFFFFFFFF), "FFFFFFFF");
    EXPECT_EQ(HexWord(0x00AF), "00AF");
}

TEST(RuntimeError, TheTwoLinesInEitherLanguage) {
    RunEnv.German = false;
    EXPECT_EQ(RuntimeErrorText(2, 0x0001A2B3),
              "Runtime error 2 at 0001A2B3.\rPlease inform the author about this error.");
    RunEnv.German = true;
    EXPECT_EQ(RuntimeErrorText(2, 0x0001A2B3),
              "Laufzeitfehler 2 bei 0001A2B3.\rBitte informieren Sie den Autor \x81"
              "ber diesen Fehler.");
    RunEnv.German = false;
}

TEST(RuntimeError, FailuresAreNumberedAsTheOldRunTimeDid) {
    namespace fs = std::filesystem;
    const auto Code = [](auto Failure) {
        return RuntimeErrorCode(std::make_exception_ptr(Failure));
    };
    EXPECT_EQ(Code(std::bad_alloc()), 203);
    EXPECT_EQ(
        Code(fs::filesystem_error("x", std::make_error_code(std::errc::no_such_file_or_directory))),
        2);
    EXPECT_EQ(Code(fs::filesystem_error("x", std::make_error_code(std::errc::permission_denied))),
              5);
    EXPECT_EQ(Code(fs::filesystem_error("x", std::make_error_code(std::errc::no_space_on_device))),
              101);
    EXPECT_EQ(Code(std::ios_base::failure("read")), 100);
    EXPECT_EQ(Code(std::out_of_range("at")), 201);
    EXPECT_EQ(Code(std::overflow_error("sum")), 215);
    EXPECT_EQ(Code(std::runtime_error("other")), 217);
    EXPECT_EQ(Code(42), 217);
    EXPECT_EQ(RuntimeErrorCode(nullptr), 217);
}

// A batch run: the two lines go to the console and the program ends with
// the run-time error's exit code, without waiting for a key.
TEST(RuntimeErrorDeathTest, AnUnhandledFailureIsReportedAndEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::dup2(2, 1);
            RunEnv.WorkMode = ModeAuto;
            SetErrorMode(ERROR_MODE_SCROLL);
            InstallRuntimeErrorReport();
            // Nothing may catch it on its way (the test framework would).
            void (*volatile Fail)() = [] { throw std::bad_alloc(); };
            [&]() noexcept { Fail(); }();
        },
        ::testing::ExitedWithCode(EXIT_RUNTIME_ERROR),
        "Runtime error 203 at [0-9A-F]{8}\\.[^0-9A-Za-z]*Please inform the author about this "
        "error\\.");
}

TEST(RuntimeError, ADutysFailureReachesTheMainThreadAtItsNextPoll) {
    ThreadedPeriodic_T T;
    T.SetCallback([] { throw std::out_of_range("index"); });
    T.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    EXPECT_THROW(T.Poll(), std::out_of_range);
    T.StopAndWait();
}

} // namespace
} // namespace qv::os2
