#pragma once
// Little-endian numbers and fixed fields appended to a byte string, for the
// binary message and packet layouts.
#include <cstdint>
#include <string>
#include <string_view>

#include "output/msg_text.h"

namespace qv {

inline void AppendByte(std::string& Out, uint8_t Value) {
    Out += static_cast<char>(Value);
}

inline void AppendLe16(std::string& Out, uint16_t Value) {
    Out += static_cast<char>(Value & 0xFF);
    Out += static_cast<char>(Value >> 8);
}

inline void AppendLe32(std::string& Out, uint32_t Value) {
    AppendLe16(Out, static_cast<uint16_t>(Value & 0xFFFF));
    AppendLe16(Out, static_cast<uint16_t>(Value >> 16));
}

// Text cleaned and cut to Width-1 characters, then NUL bytes up to Width.
inline void AppendNulPadded(std::string& Out, std::string_view Text, size_t Width) {
    std::string clean = CleanFieldText(Text, Width - 1);
    Out += clean;
    Out.append(Width - clean.size(), '\0');
}

// Text followed by one NUL byte (the variable fields of a packed message).
inline void AppendNulTerminated(std::string& Out, std::string_view Text, size_t MaxLen) {
    Out += CleanFieldText(Text, MaxLen);
    Out += '\0';
}

// A length byte and the text (at most MaxLen <= 255 characters); with Width,
// zero bytes up to Width bytes in all.
inline void AppendLengthPrefixed(std::string& Out, std::string_view Text, size_t MaxLen,
                                 size_t Width = 0) {
    std::string clean = CleanFieldText(Text, MaxLen > 255 ? 255 : MaxLen);
    AppendByte(Out, static_cast<uint8_t>(clean.size()));
    Out += clean;
    if (Width > clean.size() + 1) Out.append(Width - clean.size() - 1, '\0');
}

} // namespace qv
