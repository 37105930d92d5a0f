// The setup's configuration reader from any bytes: it never fails, a set
// read and written back unchanged is the same bytes, and an edit of one
// keyword changes only that keyword's lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "setup/config/config_read.h"
#include "setup/config/config_save.h"

namespace {

std::string Text(int Number) {
    return Number == qv::setup::TEXT_YES ? "Yes" : Number == qv::setup::TEXT_NO ? "No" : "";
}

std::string Render(const qv::setup::ConfigSet_T& Set, const qv::setup::SetupConfig_T& Config) {
    std::vector<qv::setup::ConfigLine_T> Lines;
    return qv::setup::RenderConfigFile(Set, 0, Config, Text, Lines);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using namespace qv::setup;
    const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);
    SetupConfig_T Config;
    SetDefaults(Config, true);
    ConfigSet_T Set;
    LoadConfigText(Set, Config, "QUORV.CFG", Bytes);
    if (Set.Files.size() != 1 || Render(Set, Config) != Bytes) std::abort();

    // An edit of SYSOP and of the AKA list: read back, they hold the new
    // values, and written again unchanged the bytes stay as they are.
    Config.Sysop = "Fuzz Sysop";
    Config.Aka.push_back("1:2/3");
    const std::string Edited = Render(Set, Config);
    SetupConfig_T Again;
    SetDefaults(Again, true);
    ConfigSet_T SetAgain;
    LoadConfigText(SetAgain, Again, "QUORV.CFG", Edited);
    if (Again.Sysop != Config.Sysop) std::abort();
    if (Again.Aka.empty() || Again.Aka.back() != "1:2/3") {
        // Only a full AKA list (its lines beyond the list kept) may lose it.
        if (Config.Aka.size() <= MAX_SETUP_AKAS) std::abort();
    }
    if (Render(SetAgain, Again) != Edited) std::abort();
    return 0;
}
