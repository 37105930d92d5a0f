/*
 * Reads and writes one text block held in memory. A reader fetches the index first and then
 * follows an entry's offset to its text. The encoder reserves the index and appends the texts
 * behind it, each offset being the block's length at that moment.
 */
#include "setup/screen/language_block.h"

#include <algorithm>

namespace qv::setup {

namespace {

uint16_t Word(std::string_view Bytes, size_t At) {
    return static_cast<uint16_t>(static_cast<uint8_t>(Bytes[At]) |
                                 static_cast<uint8_t>(Bytes[At + 1]) << 8);
}

void PutWord(std::string& Bytes, size_t At, uint16_t Value) {
    Bytes[At] = static_cast<char>(Value & 0xFF);
    Bytes[At + 1] = static_cast<char>(Value >> 8);
}

} // namespace

std::vector<TextIndexEntry_T> ReadTextIndex(std::string_view Block) {
    std::vector<TextIndexEntry_T> Index;
    if (Block.size() < 2) return Index;
    const size_t Count = std::min<size_t>(Word(Block, 0), MAX_TEXTS);
    // A block of 11 bytes has room for (11 - 2) / 4 = 2 entries, even when its count says 50. The
    // size test above keeps the subtraction from wrapping.
    const size_t Fits = (Block.size() - 2) / 4;
    Index.reserve(std::min(Count, Fits));
    for (size_t I = 0; I < Count && I < Fits; ++I)
        Index.push_back({Word(Block, 2 + I * 4), Word(Block, 4 + I * 4)});
    return Index;
}

std::optional<std::string_view> TextAt(std::string_view Block, uint16_t Offset) {
    if (Offset >= Block.size()) return std::nullopt;
    const size_t Length = static_cast<uint8_t>(Block[Offset]);
    // Offset lies inside the block here, so the subtraction cannot wrap.
    if (Block.size() - Offset - 1 < Length) return std::nullopt;
    return Block.substr(Offset + 1u, Length);
}

std::optional<std::string> EncodeTextBlock(const std::vector<NumberedText_T>& Texts,
                                           uint32_t Size) {
    if (Texts.size() > MAX_TEXTS || Size > 0xFFFF) return std::nullopt;
    std::string Block(2 + Texts.size() * 4, '\0');
    PutWord(Block, 0, static_cast<uint16_t>(Texts.size()));
    for (size_t I = 0; I < Texts.size(); ++I) {
        const std::string& Text = Texts[I].second;
        if (Text.size() > 255 || Block.size() + 1 + Text.size() > Size) return std::nullopt;
        PutWord(Block, 2 + I * 4, Texts[I].first);
        // With the texts "Ja" and "Nein" the index ends at 10; the first text starts there, the
        // second at 10 + 1 + 2 = 13.
        PutWord(Block, 4 + I * 4, static_cast<uint16_t>(Block.size()));
        Block += static_cast<char>(Text.size());
        Block += Text;
    }
    Block.resize(Size, '\0');
    return Block;
}

} // namespace qv::setup
