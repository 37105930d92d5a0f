#include "platform/key_decoder.h"

#include <array>
#include <vector>

#include "platform/cp437.h"

namespace qv::platform {

namespace scan {
uint8_t AltLetter(char Letter) {
    // BIOS scan codes of the letter keys, by the letter they type.
    static constexpr std::array<uint8_t, 26> codes = {
        0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
        0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    if (Letter >= 'a' && Letter <= 'z') return codes[Letter - 'a'];
    if (Letter >= 'A' && Letter <= 'Z') return codes[Letter - 'A'];
    return 0;
}
} // namespace scan

namespace {

constexpr uint8_t ESC = 27;

constexpr unsigned Shift = 1, Alt = 2, Ctrl = 4;

// xterm's modifier parameter: 1 + shift(1) + alt(2) + ctrl(4) + meta(8).
unsigned modsFromParam(int p) {
    if (p < 2) return 0;
    const unsigned bits = static_cast<unsigned>(p - 1);
    unsigned m = bits & 7;
    if (bits & 8) m |= Alt;
    return m;
}

enum class Named { None, Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del, Fn };

// The extended scan code of a named key with modifiers; 0 when none.
uint8_t scanOf(Named k, int fn, unsigned m) {
    if (k == Named::Fn) {
        if (fn >= 1 && fn <= 10) {
            const auto i = static_cast<uint8_t>(fn - 1);
            if (m & Ctrl) return static_cast<uint8_t>(scan::CtrlF1 + i);
            if (m & Alt) return static_cast<uint8_t>(scan::AltF1 + i);
            if (m & Shift) return static_cast<uint8_t>(scan::ShiftF1 + i);
            return static_cast<uint8_t>(scan::F1 + i);
        }
        if (fn == 11 || fn == 12) {
            const auto i = static_cast<uint8_t>(fn - 11);
            if (m & Ctrl) return static_cast<uint8_t>(scan::CtrlF11 + i);
            if (m & Alt) return static_cast<uint8_t>(scan::AltF11 + i);
            if (m & Shift) return static_cast<uint8_t>(scan::ShiftF11 + i);
            return static_cast<uint8_t>(scan::F11 + i);
        }
        return 0;
    }
    // Alt stands in for Ctrl on the cursor block: many terminals send no Ctrl form.
    const bool ctrl = (m & (Ctrl | Alt)) != 0;
    switch (k) {
    case Named::Up:
        return ctrl ? scan::CtrlUp : scan::Up;
    case Named::Down:
        return ctrl ? scan::CtrlDown : scan::Down;
    case Named::Left:
        return ctrl ? scan::CtrlLeft : scan::Left;
    case Named::Right:
        return ctrl ? scan::CtrlRight : scan::Right;
    case Named::Home:
        return ctrl ? scan::CtrlHome : scan::Home;
    case Named::End:
        return ctrl ? scan::CtrlEnd : scan::End;
    case Named::PgUp:
        return ctrl ? scan::CtrlPgUp : scan::PgUp;
    case Named::PgDn:
        return ctrl ? scan::CtrlPgDn : scan::PgDn;
    case Named::Ins:
        return ctrl ? scan::CtrlIns : scan::Ins;
    case Named::Del:
        return ctrl ? scan::CtrlDel : scan::Del;
    default:
        return 0;
    }
}

Named tildeKey(int code, int& fn) {
    switch (code) {
    case 1:
    case 7:
        return Named::Home;
    case 2:
        return Named::Ins;
    case 3:
        return Named::Del;
    case 4:
    case 8:
        return Named::End;
    case 5:
        return Named::PgUp;
    case 6:
        return Named::PgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        fn = code - 10;
        return Named::Fn;
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
        fn = code - 11;
        return Named::Fn;
    case 23:
    case 24:
        fn = code - 12;
        return Named::Fn;
    // Linux console and rxvt: Shift+F3..F10 (their Shift+F1/F2 are 23 and 24).
    case 25:
    case 26:
        fn = code - 22;
        return Named::Fn;
    case 28:
    case 29:
        fn = code - 23;
        return Named::Fn;
    case 31:
    case 32:
    case 33:
    case 34:
        fn = code - 24;
        return Named::Fn;
    default:
        return Named::None;
    }
}

Named letterKey(char c, int& fn) {
    switch (c) {
    case 'A':
        return Named::Up;
    case 'B':
        return Named::Down;
    case 'C':
        return Named::Right;
    case 'D':
        return Named::Left;
    case 'H':
        return Named::Home;
    case 'F':
        return Named::End;
    case 'P':
        fn = 1;
        return Named::Fn;
    case 'Q':
        fn = 2;
        return Named::Fn;
    case 'R':
        fn = 3;
        return Named::Fn;
    case 'S':
        fn = 4;
        return Named::Fn;
    default:
        return Named::None;
    }
}

} // namespace

BiosKey KeyDecoder::PopKey() {
    if (keys_.empty()) return BiosKey{};
    BiosKey k = keys_.front();
    keys_.pop_front();
    return k;
}

void KeyDecoder::Clear() {
    in_.clear();
    keys_.clear();
}

void KeyDecoder::emitPlainByte(uint8_t b) {
    if (b == 127) {
        emitChar(8); // the Backspace key of most terminals
    } else if (b == 0) {
        emitScan(scan::CtrlAt); // Ctrl+Space: never a lone 0, which would start an extended key
    } else {
        emitChar(b);
    }
}

// A key reported as its character and the modifiers held (CSI u, xterm's
// modifyOtherKeys): the PC key that combination gives.
void KeyDecoder::emitModifiedKey(int Code, unsigned Mods) {
    if (Code == 13) {
        if (Mods & Ctrl)
            emitChar(10);
        else if (Mods & Alt)
            emitScan(scan::AltReturn);
        else
            emitChar(13);
    } else if (Code == 9) {
        if (Mods & Shift)
            emitScan(scan::ShiftTab);
        else
            emitChar(9);
    } else if (Code == ESC) {
        emitChar(ESC);
    } else if (Code == 127 || Code == 8) {
        emitChar((Mods & (Ctrl | Alt)) ? 127 : 8);
    } else if (Code > 0 && Code < 128) {
        const char ch = static_cast<char>(Code);
        if ((Mods & Ctrl) && scan::AltLetter(ch))
            emitChar(static_cast<uint8_t>(Code & 0x1F));
        else if ((Mods & Alt) && scan::AltLetter(ch))
            emitScan(scan::AltLetter(ch));
        else if ((Mods & Alt) && ch >= '0' && ch <= '9')
            emitScan(static_cast<uint8_t>(ch == '0' ? scan::Alt1 + 9 : scan::Alt1 + (ch - '1')));
        else
            emitChar(static_cast<uint8_t>(Code));
    }
}

void KeyDecoder::Decode(bool Final) {
    size_t pos = 0;
    while (pos < in_.size()) {
        const std::string_view rest(in_.data() + pos, in_.size() - pos);
        const auto b = static_cast<uint8_t>(rest[0]);
        size_t used;
        if (b == ESC) {
            used = decodeEscape(rest, Final);
        } else if (b >= 0x80) {
            used = decodeUtf8(rest, Final);
        } else {
            emitPlainByte(b);
            used = 1;
        }
        if (used == 0) break; // waits for the rest of a sequence
        pos += used;
    }
    in_.erase(0, pos);
}

size_t KeyDecoder::decodeEscape(std::string_view s, bool Final) {
    if (s.size() < 2) {
        if (!Final) return 0;
        emitChar(ESC);
        return 1;
    }
    const auto c = static_cast<uint8_t>(s[1]);
    if (c == '[' || c == 'O') {
        const size_t n =
            c == '[' ? decodeCsi(s.substr(2), false, Final) : decodeSs3(s.substr(2), false, Final);
        if (n == 0) return 0;
        if (n != std::string_view::npos) return 2 + n;
        // Not a sequence after all: ESC O is Alt+O, ESC [ is Esc and a bracket.
        if (c == 'O') {
            emitScan(scan::AltLetter('O'));
            return 2;
        }
        emitChar(ESC);
        return 1;
    }
    if (c == ESC && s.size() >= 3 && (s[2] == '[' || s[2] == 'O')) {
        // ESC before a whole sequence: the Alt form of that key.
        const size_t n =
            s[2] == '[' ? decodeCsi(s.substr(3), true, Final) : decodeSs3(s.substr(3), true, Final);
        if (n == 0) return 0;
        if (n != std::string_view::npos) return 3 + n;
        emitChar(ESC);
        return 1;
    }
    if (c == ESC && s.size() == 2 && !Final) return 0; // may be ESC before a sequence
    // ESC and one key: Alt and that key.
    if (uint8_t sc = scan::AltLetter(static_cast<char>(c))) {
        emitScan(sc);
        return 2;
    }
    if (c >= '1' && c <= '9') {
        emitScan(static_cast<uint8_t>(scan::Alt1 + (c - '1')));
        return 2;
    }
    if (c == '0') {
        emitScan(static_cast<uint8_t>(scan::Alt1 + 9));
        return 2;
    }
    if (c == '\r') {
        emitScan(scan::AltReturn);
        return 2;
    }
    if (c == 127 || c == 8) {
        emitChar(127); // Alt+Backspace stands in for Ctrl+Backspace
        return 2;
    }
    emitChar(ESC); // Esc on its own; the next byte is a key of its own
    return 1;
}

// Returns the bytes used after the introducer, 0 when more are needed, npos
// when the bytes are no sequence.
size_t KeyDecoder::decodeCsi(std::string_view s, bool AltPrefix, bool Final) {
    if (s.empty()) return Final ? std::string_view::npos : 0;
    // Linux console F1-F5: ESC [ [ A .. E.
    if (s[0] == '[') {
        if (s.size() < 2) return Final ? std::string_view::npos : 0;
        if (s[1] >= 'A' && s[1] <= 'E')
            emitScan(scanOf(Named::Fn, s[1] - 'A' + 1, AltPrefix ? Alt : 0));
        return 2;
    }
    std::vector<int> params;
    int cur = -1;
    size_t i = 0;
    bool privateMarker = false;
    for (; i < s.size(); ++i) {
        const auto b = static_cast<uint8_t>(s[i]);
        if (b >= '0' && b <= '9') {
            cur = (cur < 0 ? 0 : cur) * 10 + (b - '0');
            if (cur > 100000) cur = 100000;
        } else if (b == ';') {
            params.push_back(cur);
            cur = -1;
        } else if (b == ':') {
            // A sub-parameter: keep the main value, skip the rest of the field.
            while (i + 1 < s.size() && ((s[i + 1] >= '0' && s[i + 1] <= '9') || s[i + 1] == ':'))
                ++i;
        } else if (b >= 0x3C && b <= 0x3F) {
            privateMarker = true;
        } else if (b == '$' && cur >= 0) {
            break; // rxvt's shifted keys end in '$'
        } else if (b >= 0x20 && b <= 0x2F) {
            // intermediate byte
        } else if (b >= 0x40 && b <= 0x7E) {
            break;
        } else {
            return std::string_view::npos; // a control byte inside: no sequence
        }
    }
    if (i >= s.size()) return Final ? std::string_view::npos : 0;
    params.push_back(cur);
    const char fin = s[i];
    const size_t used = i + 1;
    if (privateMarker) return used; // mouse and other reports: not keys
    auto param = [&](size_t k, int def) {
        return k < params.size() && params[k] >= 0 ? params[k] : def;
    };
    unsigned m = AltPrefix ? Alt : 0;
    int fn = 0;
    Named key = Named::None;
    switch (fin) {
    case '~':
    case '^':
    case '$':
    case '@': {
        const int code = param(0, 0);
        if (code == 27) { // xterm modifyOtherKeys: CSI 27 ; mod ; char ~
            emitModifiedKey(param(2, 0), m | modsFromParam(param(1, 1)));
            return used;
        }
        key = tildeKey(code, fn);
        m |= modsFromParam(param(1, 1));
        if (code >= 25 && code <= 34) m |= Shift;
        if ((code == 23 || code == 24) && vtShiftKeys_) {
            fn -= 10;
            m |= Shift;
        }
        if (fin == '^') m |= Ctrl;
        if (fin == '$') m |= Shift;
        if (fin == '@') m |= Ctrl | Shift;
        break;
    }
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'H':
    case 'F':
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
        key = letterKey(fin, fn);
        m |= modsFromParam(param(1, 1));
        break;
    case 'a':
    case 'b':
    case 'c':
    case 'd': // rxvt: shifted cursor keys
        key = letterKey(static_cast<char>(fin - 'a' + 'A'), fn);
        break;
    case 'Z':
        emitScan(scan::ShiftTab);
        return used;
    case 'u': // CSI code ; mod u
        emitModifiedKey(param(0, 0), m | modsFromParam(param(1, 1)));
        return used;
    default:
        return used; // a sequence we do not use
    }
    if (key != Named::None) {
        if (const uint8_t sc = scanOf(key, fn, m)) emitScan(sc);
    }
    return used;
}

size_t KeyDecoder::decodeSs3(std::string_view s, bool AltPrefix, bool Final) {
    if (s.empty()) return Final ? std::string_view::npos : 0;
    size_t i = 0;
    int mod = 0;
    while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) {
        if (s[i] >= '0' && s[i] <= '9') mod = (mod * 10 + (s[i] - '0')) % 1000;
        ++i;
    }
    if (i >= s.size()) return Final ? std::string_view::npos : 0;
    const char fin = s[i];
    unsigned m = (AltPrefix ? Alt : 0) | modsFromParam(mod);
    int fn = 0;
    Named key = Named::None;
    if (fin >= 'a' && fin <= 'd') { // rxvt: Ctrl with the cursor keys
        key = letterKey(static_cast<char>(fin - 'a' + 'A'), fn);
        m |= Ctrl;
    } else if (fin == 'M') {
        emitChar(13); // keypad Enter
        return i + 1;
    } else {
        key = letterKey(fin, fn);
    }
    if (key == Named::None && i == 0 && !(fin >= 0x40 && fin <= 0x7E))
        return std::string_view::npos;
    if (key != Named::None) {
        if (const uint8_t sc = scanOf(key, fn, m)) emitScan(sc);
    }
    return i + 1;
}

size_t KeyDecoder::decodeUtf8(std::string_view s, bool Final) {
    const auto b0 = static_cast<uint8_t>(s[0]);
    if (!utf8_) {
        const int c = UnicodeToCp437(b0); // Latin-1
        if (c >= 0) emitChar(static_cast<uint8_t>(c));
        return 1;
    }
    size_t len;
    char32_t cp;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        return 1; // not a lead byte: dropped
    }
    for (size_t k = 1; k < len; ++k) {
        if (k >= s.size()) return Final ? k : 0; // a cut character is dropped
        const auto b = static_cast<uint8_t>(s[k]);
        if ((b & 0xC0) != 0x80) return k; // broken: drop what was read
        cp = (cp << 6) | (b & 0x3F);
    }
    const int c = UnicodeToCp437(cp);
    if (c >= 128) emitChar(static_cast<uint8_t>(c)); // characters code page 437 lacks are dropped
    return len;
}

} // namespace qv::platform
