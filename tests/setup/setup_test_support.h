#pragma once
// A configuration set read and saved in a test's own directory, with fixed
// words for yes and no and help texts that name their number.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "setup/config/config_read.h"
#include "setup/config/config_save.h"
#include "setup/config/config_set.h"
#include "setup/config/setup_config.h"
#include "tests/support/temp_dir.h"

namespace qv::test {

inline std::string TestText(int Number) {
    if (Number == setup::TEXT_YES) return "Yes";
    if (Number == setup::TEXT_NO) return "No";
    return "Help text " + std::to_string(Number) + ".";
}

class SetupConfigTest : public ::testing::Test {
  protected:
    void SetUp() override { setup::SetDefaults(Config, true); }

    // Writes Text as the main file (and reads the set from it).
    setup::LoadResult_T Load(std::string_view Text, std::string_view Name = "QUORV.CFG") {
        const std::string Path = Temp.write(Name, Text);
        return LoadPath(Path);
    }
    setup::LoadResult_T LoadPath(const std::string& Path) {
        setup::SetDefaults(Config, true);
        return setup::LoadConfigSet(Set, Config, Path, Temp.dir());
    }
    setup::SaveResult_T Save() { return setup::SaveAll(Set, Config, Texts); }
    // The bytes the main file (or another file of the set) would get.
    std::string Render(size_t File = 0) {
        std::vector<setup::ConfigLine_T> Lines;
        return setup::RenderConfigFile(Set, File, Config, Texts, Lines);
    }

    TempDir Temp;
    setup::SetupConfig_T Config;
    setup::ConfigSet_T Set;
    setup::TextLookup Texts = TestText;
};

} // namespace qv::test
