#pragma once
// The layout of QV_SETUP.DAT, the setup's language module: six text blocks at
// fixed places (MAIN, COLOR and COST, each in English and German). A block
// starts with a 16-bit count N, then N index entries (text number, offset of
// the text from the block's start, both 16-bit little-endian); a text is a
// length byte and that many code page 437 characters.
//
// Reading never trusts the file: an index entry beyond the block, or a text
// that does not fit in it, is simply not there.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv::setup {

inline constexpr std::string_view TEXT_MODULE_FILE = "QV_SETUP.DAT";

struct TextBlockPlace_T {
    uint32_t Offset;
    uint32_t Size;
};

// Blocks 2k-1 (English) and 2k (German) belong to module k of TextModuleNames.
inline constexpr std::array<TextBlockPlace_T, 6> TextModuleTable{{
    {0, 15152},     // MAIN English
    {15152, 18640}, // MAIN German
    {33792, 2224},  // COLOR English
    {36016, 2467},  // COLOR German
    {38483, 1693},  // COST English
    {40176, 2991},  // COST German
}};
inline constexpr uint32_t TEXT_MODULE_FILE_SIZE = 43167;
inline constexpr std::array<std::string_view, 3> TextModuleNames{"MAIN", "COLOR", "COST"};

// Only this many index entries of a block are looked at.
inline constexpr size_t MAX_TEXTS = 1000;

struct TextIndexEntry_T {
    uint16_t Id = 0;
    uint16_t Offset = 0;
};

// The index entries of a block that lie inside it, at most MAX_TEXTS.
std::vector<TextIndexEntry_T> ReadTextIndex(std::string_view Block);
// The text an entry points to; nothing when it does not fit in the block.
std::optional<std::string_view> TextAt(std::string_view Block, uint16_t Offset);

using NumberedText_T = std::pair<uint16_t, std::string>;
// A block holding the texts in the given order, padded with zero bytes to
// Size; nothing when they do not fit or a text is longer than 255.
std::optional<std::string> EncodeTextBlock(const std::vector<NumberedText_T>& Texts, uint32_t Size);

} // namespace qv::setup
