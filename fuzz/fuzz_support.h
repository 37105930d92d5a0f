#pragma once
// What the fuzz targets share: a scratch directory of the process for the
// files a reader must find on disk, and the input cut into its parts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv::fuzz {

// A directory of this process (ending in '/'), made on first use and removed
// when the process ends.
const std::string& ScratchDir();

// Writes Bytes as file Name of the scratch directory; its path.
std::string WriteScratchFile(std::string_view Name, std::string_view Bytes);

inline std::string_view AsText(const uint8_t* Data, size_t Size) {
    return {reinterpret_cast<const char*>(Data), Size};
}

// Text up to the first NUL, and what follows it (empty when there is none):
// targets that need two inputs (a file and the lines read against it) take
// them from one.
inline std::pair<std::string_view, std::string_view> SplitAtNul(std::string_view Bytes) {
    const size_t nul = Bytes.find('\0');
    if (nul == std::string_view::npos) {
        return {Bytes, {}};
    }
    return {Bytes.substr(0, nul), Bytes.substr(nul + 1)};
}

// Lines end at CR LF, CR or LF.
std::vector<std::string_view> SplitLines(std::string_view Text);

} // namespace qv::fuzz
