#pragma once
// Turns the bytes a terminal sends into PC keyboard keys: a character, or an
// extended key as 0 and its BIOS scan code, the form the keyboard object
// translates. Knows xterm, VT220, rxvt and Linux console sequences, ESC as
// the Alt prefix, and UTF-8 text (mapped to code page 437).
//
// Stand-ins for keys that terminals often cannot send:
//   Alt (or ESC before) Left/Right/Home/End/PgUp/PgDn -> the Ctrl form of the key
//   Alt+Backspace (ESC Backspace)                     -> Ctrl+Backspace
//   ESC before a function key                         -> Alt+that function key
//   Ctrl+J                                            -> Ctrl+Enter
// Backspace arrives as 8 whether the terminal sends 127 or 8.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace qv::platform {

struct BiosKey {
    uint8_t Char = 0; // 0: extended key, see Scan
    uint8_t Scan = 0; // scan code of an extended key
    friend bool operator==(const BiosKey&, const BiosKey&) = default;
};

// Scan codes of the extended keys the decoder produces.
namespace scan {
inline constexpr uint8_t ShiftTab = 0x0F, AltReturn = 0x1C, F1 = 0x3B, ShiftF1 = 0x54,
                         CtrlF1 = 0x5E, AltF1 = 0x68, F11 = 0x85, F12 = 0x86, ShiftF11 = 0x87,
                         CtrlF11 = 0x89, AltF11 = 0x8B, Home = 0x47, Up = 0x48, PgUp = 0x49,
                         Left = 0x4B, Right = 0x4D, End = 0x4F, Down = 0x50, PgDn = 0x51,
                         Ins = 0x52, Del = 0x53, CtrlLeft = 0x73, CtrlRight = 0x74, CtrlEnd = 0x75,
                         CtrlPgDn = 0x76, CtrlHome = 0x77, CtrlPgUp = 0x84, CtrlUp = 0x8D,
                         CtrlDown = 0x91, CtrlIns = 0x92, CtrlDel = 0x93, Alt1 = 0x78,
                         CtrlAt = 0x03;
// Alt+letter scan code by the letter (a-z or A-Z); 0 for anything else.
uint8_t AltLetter(char Letter);
} // namespace scan

class KeyDecoder {
  public:
    // Utf8: the terminal sends UTF-8 (else bytes 128-255 are read as Latin-1).
    // VtShiftKeys: the terminal sends Shift+F1/F2 as F11/F12 (Linux console, rxvt).
    explicit KeyDecoder(bool Utf8 = true, bool VtShiftKeys = false)
        : utf8_(Utf8), vtShiftKeys_(VtShiftKeys) {}

    void Feed(std::string_view Bytes) { in_.append(Bytes); }
    // Decodes the bytes fed so far. Bytes that may be the start of a longer
    // sequence (a lone ESC, half a UTF-8 character) wait for more, unless Final:
    // the key delay has run out and they are taken as they stand.
    void Decode(bool Final);

    bool HasKey() const { return !keys_.empty(); }
    BiosKey PopKey();
    // Bytes are waiting for the rest of their sequence.
    bool Incomplete() const { return !in_.empty(); }
    // Drops every decoded key and every waiting byte.
    void Clear();

  private:
    // Length of the sequence at the start of s; 0 = it may go on (needs more bytes).
    size_t decodeEscape(std::string_view s, bool Final);
    size_t decodeCsi(std::string_view s, bool Alt, bool Final); // s starts after "ESC ["
    size_t decodeSs3(std::string_view s, bool Alt, bool Final); // s starts after "ESC O"
    size_t decodeUtf8(std::string_view s, bool Final);
    void emitChar(uint8_t c) { keys_.push_back(BiosKey{c, 0}); }
    void emitScan(uint8_t s) { keys_.push_back(BiosKey{0, s}); }
    void emitPlainByte(uint8_t b);
    void emitModifiedKey(int Code, unsigned Mods);

    bool utf8_;
    bool vtShiftKeys_;
    std::string in_;
    std::deque<BiosKey> keys_;
};

} // namespace qv::platform
