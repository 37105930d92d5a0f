// The console banner of a batch run: the title, the subtitle from column 23
// in the chosen language, the program's lines and two empty lines.
#include "viewer/banner.h"

#include <gtest/gtest.h>

#include "foundation/run_env.h"
#include "viewer/viewer_state.h"

namespace qv {
namespace {

TEST(Banner, SubtitleStartsAtColumn23InBothLanguages) {
    const std::string SavedTitle = ProgramTitle;
    ProgramTitle = "Quorvel v1.40a6";
    for (const uint8_t German : {uint8_t{0}, uint8_t{1}}) {
        RunEnv.German = German;
        testing::internal::CaptureStdout();
        WriteBatchBanner();
        const std::string Out = testing::internal::GetCapturedStdout();
        ASSERT_EQ(Out.substr(0, 1), "\n");
        const std::string First = Out.substr(1, Out.find('\n', 1) - 1);
        EXPECT_EQ(First.substr(0, 22), "Quorvel v1.40a6       ");
        EXPECT_EQ(First.substr(22), German ? "     Komfortabler Logfile-Betrachter"
                                           : "     Comfortable logfile-viewer");
        EXPECT_EQ(Out.substr(Out.size() - 3), "\n\n\n");
    }
    RunEnv.German = 0;
    ProgramTitle = SavedTitle;
}

} // namespace
} // namespace qv
