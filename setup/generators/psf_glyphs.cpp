// Turns a Linux console font (PSF 1 or 2, already unpacked, 8 x 16 pixels)
// into a C++ source holding its glyphs in code page 437 order, for the
// setup's Shift+F10 animation. Each code page 437 byte takes the glyph the
// font's Unicode table gives its character; a font without a table is taken
// to be in code page 437 order already. A character the font lacks is blank.
//
//   qv_psf_glyphs FONT.psf OUT.cpp
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

constexpr size_t GLYPH_BYTES = 16;

// GlyphsAt is an offset into the file's bytes; the glyph rows stay there and are copied in main.
struct Font_T {
    uint32_t Count = 0;
    size_t GlyphsAt = 0;
    std::map<char32_t, uint32_t> ByCode; // first glyph of each code point
    bool HasTable = false;
};

// The caller makes sure that At + 3 lies inside B. Going through uint8_t keeps a byte of 0x80 or
// more from being sign-extended where char is signed.
uint32_t Le32(const std::string& B, size_t At) {
    return static_cast<uint32_t>(static_cast<uint8_t>(B[At])) |
           static_cast<uint32_t>(static_cast<uint8_t>(B[At + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(B[At + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(B[At + 3])) << 24;
}

// Reads the header, checks that the glyphs fit into the file and collects the Unicode table. main
// has already checked that the four header bytes are there.
bool ParsePsf1(const std::string& B, Font_T& F) {
    const uint8_t Mode = static_cast<uint8_t>(B[2]);
    if (static_cast<uint8_t>(B[3]) != GLYPH_BYTES) return false;
    F.Count = (Mode & 1) ? 512 : 256;
    F.GlyphsAt = 4;
    // The table starts right after the glyphs: 4 + 256 * 16 = 4100 for 256 of them.
    size_t At = F.GlyphsAt + F.Count * GLYPH_BYTES;
    if (At > B.size()) return false;
    F.HasTable = (Mode & 2) != 0;
    if (!F.HasTable) return true;
    for (uint32_t G = 0; G < F.Count && At + 1 < B.size(); ++G) {
        bool InSequence = false;
        while (At + 1 < B.size()) {
            const uint16_t U = static_cast<uint16_t>(static_cast<uint8_t>(B[At]) |
                                                     static_cast<uint8_t>(B[At + 1]) << 8);
            At += 2;
            // 0xFFFF ends a glyph's entries. After 0xFFFE come sequences of several characters,
            // which are skipped because a single code page byte cannot name them.
            if (U == 0xFFFF) break;
            if (U == 0xFFFE) InSequence = true;
            if (!InSequence) F.ByCode.emplace(U, G);
        }
    }
    return true;
}

bool ParsePsf2(const std::string& B, Font_T& F) {
    // The fields read below reach up to byte 31.
    if (B.size() < 32) return false;
    const uint32_t HeaderSize = Le32(B, 8), Flags = Le32(B, 12), Count = Le32(B, 16),
                   CharSize = Le32(B, 20), Height = Le32(B, 24), Width = Le32(B, 28);
    if (CharSize != GLYPH_BYTES || Height != 16 || Width != 8) return false;
    // Compared by dividing, so a huge Count cannot overflow; HeaderSize is tested first, so the
    // subtraction cannot go below zero.
    if (HeaderSize > B.size() || Count > (B.size() - HeaderSize) / GLYPH_BYTES) return false;
    F.Count = Count;
    F.GlyphsAt = HeaderSize;
    F.HasTable = (Flags & 1) != 0;
    size_t At = HeaderSize + static_cast<size_t>(Count) * GLYPH_BYTES;
    for (uint32_t G = 0; F.HasTable && G < Count && At < B.size(); ++G) {
        bool InSequence = false;
        while (At < B.size()) {
            const uint8_t Lead = static_cast<uint8_t>(B[At]);
            if (Lead == 0xFF) {
                ++At;
                break;
            }
            if (Lead == 0xFE) {
                InSequence = true;
                ++At;
                continue;
            }
            // Decodes one UTF-8 character. The lead byte gives the length and, masked, its own
            // bits: E2 96 88 has length 3 and mask 0x0F, giving 2, then 0x96, then 0x2588.
            const int Len = Lead < 0x80 ? 1 : Lead < 0xE0 ? 2 : Lead < 0xF0 ? 3 : 4;
            char32_t U = Len == 1 ? Lead : Lead & (0x3F >> (Len - 1));
            for (int I = 1; I < Len && At + static_cast<size_t>(I) < B.size(); ++I)
                U = U << 6 | (static_cast<uint8_t>(B[At + static_cast<size_t>(I)]) & 0x3F);
            At += static_cast<size_t>(Len);
            if (!InSequence) F.ByCode.emplace(U, G);
        }
    }
    return true;
}

} // namespace

int main(int Argc, char** Argv) {
    if (Argc != 3) {
        std::fprintf(stderr, "usage: qv_psf_glyphs FONT.psf OUT.cpp\n");
        return 2;
    }
    std::ifstream In(Argv[1], std::ios::binary);
    const std::string B{std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
    Font_T F;
    bool Ok = false;
    // The first bytes tell the two formats apart. A file that could not be opened gives an empty
    // B, fails both size tests and ends in the message below.
    if (B.size() >= 4 && static_cast<uint8_t>(B[0]) == 0x36 && static_cast<uint8_t>(B[1]) == 0x04)
        Ok = ParsePsf1(B, F);
    else if (B.size() >= 4 && static_cast<uint8_t>(B[0]) == 0x72 &&
             static_cast<uint8_t>(B[1]) == 0xB5 && static_cast<uint8_t>(B[2]) == 0x4A &&
             static_cast<uint8_t>(B[3]) == 0x86)
        Ok = ParsePsf2(B, F);
    if (!Ok) {
        std::fprintf(stderr, "%s: not an 8x16 PSF console font\n", Argv[1]);
        return 1;
    }
    // Zeroed, so that a character skipped below stays blank.
    std::array<uint8_t, 256 * GLYPH_BYTES> Glyphs{};
    for (int Ch = 0; Ch < 256; ++Ch) {
        uint32_t G = static_cast<uint32_t>(Ch);
        if (F.HasTable) {
            const auto Hit = F.ByCode.find(qv::platform::Cp437ToUnicode(static_cast<uint8_t>(Ch)));
            if (Hit == F.ByCode.end()) continue;
            G = Hit->second;
        }
        // Without a table the byte itself is the glyph number, which a font of fewer than 256
        // glyphs may not have.
        if (G >= F.Count) continue;
        for (size_t R = 0; R < GLYPH_BYTES; ++R)
            Glyphs[static_cast<size_t>(Ch) * GLYPH_BYTES + R] =
                static_cast<uint8_t>(B[F.GlyphsAt + G * GLYPH_BYTES + R]);
    }
    std::ofstream Out(Argv[2], std::ios::binary);
    Out << "// Made at build time from " << Argv[1] << "; not edited by hand.\n"
        << "#include \"setup/tools/console_font.h\"\n\nnamespace qv::setup {\n\n"
        << "bool HasConsoleFont() { return true; }\n\n"
        << "const std::array<uint8_t, 4096>& ConsoleFontGlyphs() {\n"
        << "    static constexpr std::array<uint8_t, 4096> Glyphs{";
    // Sixteen numbers to a line, so each line of the array holds one character's glyph.
    for (size_t I = 0; I < Glyphs.size(); ++I)
        Out << (I % 16 == 0 ? "\n        " : " ") << static_cast<int>(Glyphs[I]) << ",";
    Out << "\n    };\n    return Glyphs;\n}\n\n} // namespace qv::setup\n";
    return Out.good() ? 0 : 1;
}
