// The configuration reference names every keyword the reader knows, each as a
// row of its tables, so a keyword added to the reader cannot be left out of
// what the sysop reads.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "config/config_reader_state.h"

namespace qv {
namespace {

TEST(ConfigurationDoc, EveryKeywordHasItsRow) {
    std::ifstream In(std::string(QV_SOURCE_DIR) + "/docs/CONFIGURATION.md");
    ASSERT_TRUE(In) << "docs/CONFIGURATION.md is missing";
    const std::string Doc((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    size_t Count = 0;
    for (const cfg::Keyword_T& Keyword : cfg::ConfigKeywords()) {
        const std::string Row = "| `" + std::string(Keyword.Name) + "` |";
        EXPECT_NE(Doc.find(Row), std::string::npos) << Keyword.Name << " has no row";
        ++Count;
    }
    EXPECT_EQ(Count, 114u);
}

} // namespace
} // namespace qv
