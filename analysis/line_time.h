#pragma once
// The time of day a log line carries, as the text HH:MM:SS. Held in place so
// that reading a line's time allocates nothing.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace qv {

struct LineTime_T {
    std::array<char, 8> Chars{};
    uint8_t Length = 0;

    std::string_view View() const { return {Chars.data(), Length}; }
    std::string Str() const { return std::string(View()); }
    bool Empty() const { return Length == 0; }

    // The first 8 characters of Text.
    static LineTime_T Of(std::string_view Text) {
        LineTime_T T;
        T.Length = static_cast<uint8_t>(Text.size() < 8 ? Text.size() : 8);
        if (T.Length > 0) std::memcpy(T.Chars.data(), Text.data(), T.Length);
        return T;
    }
    // HH:MM (5 characters) completed with ":59": logs that write no seconds
    // count the whole minute.
    static LineTime_T OfMinutes(std::string_view HhMm) {
        LineTime_T T = Of(HhMm.substr(0, HhMm.size() < 5 ? HhMm.size() : 5));
        for (char c : std::string_view(":59"))
            T.Chars[T.Length++] = c;
        return T;
    }
    friend bool operator==(const LineTime_T& A, const LineTime_T& B) {
        return A.View() == B.View();
    }
};

} // namespace qv
