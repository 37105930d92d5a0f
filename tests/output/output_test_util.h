#pragma once
// Small readers for the binary layouts the output tests check.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv::test {

inline uint16_t WordAt(std::string_view bytes, size_t offset) {
    return static_cast<uint16_t>(static_cast<unsigned char>(bytes.at(offset)) |
                                 static_cast<unsigned char>(bytes.at(offset + 1)) << 8);
}

inline uint32_t DwordAt(std::string_view bytes, size_t offset) {
    return WordAt(bytes, offset) | static_cast<uint32_t>(WordAt(bytes, offset + 2)) << 16;
}

// The text of a NUL-padded field.
inline std::string FieldAt(std::string_view bytes, size_t offset, size_t width) {
    std::string_view field = bytes.substr(offset, width);
    return std::string(field.substr(0, field.find('\0')));
}

// Lines split at CR (an LF after it dropped), for kludge checks.
inline std::vector<std::string> CrLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\r', pos);
        if (end == std::string_view::npos) end = text.size();
        lines.emplace_back(text.substr(pos, end - pos));
        pos = end + 1;
        if (pos < text.size() && text[pos] == '\n') ++pos;
    }
    return lines;
}

} // namespace qv::test
