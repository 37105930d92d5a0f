#include "analysis/session_time.h"

#include <charconv>

namespace qv {

namespace {

int Field(std::string_view Time, size_t At) {
    // Read like the program's number reader: leading blank allowed, then digits.
    std::string_view f = Time.substr(At, 2);
    int value = 0;
    bool any = false;
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (c == ' ' && !any && i == 0) {
            continue;
        }
        if (c < '0' || c > '9') {
            break;
        }
        value = value * 10 + (c - '0');
        any = true;
    }
    return any ? value : -1;
}

} // namespace

int32_t HmsTextToSeconds(std::string_view Time) {
    if (Time.size() < 8) {
        return -1;
    }
    auto digit = [&Time](size_t At) { return Time[At] >= '0' && Time[At] <= '9'; };
    if (digit(0) && digit(1) && digit(3) && digit(4) && digit(6) && digit(7)) {
        // "HH:MM:SS" as the logs write it: what Field reads of each pair.
        auto pair = [&Time](size_t At) { return (Time[At] - '0') * 10 + (Time[At + 1] - '0'); };
        return pair(0) * 3600 + pair(3) * 60 + pair(6);
    }
    int h = Field(Time, 0);
    int m = Field(Time, 3);
    int s = Field(Time, 6);
    if (h < 0 || m < 0 || s < 0) {
        return -1;
    }
    return h * 3600 + m * 60 + s;
}

std::string SecondsToHmsText(int64_t Seconds) {
    if (Seconds < 0) {
        Seconds = 0;
    }
    const int64_t h = Seconds / 3600;
    const int m = int(Seconds % 3600 / 60);
    const int s = int(Seconds % 60);
    // Built in place: every session's end computes one, and the text fits the
    // string's own buffer.
    char text[32];
    char* p = text;
    if (h < 10) {
        *p++ = '0';
    }
    p = std::to_chars(p, text + sizeof text, h).ptr;
    *p++ = ':';
    *p++ = char('0' + m / 10);
    *p++ = char('0' + m % 10);
    *p++ = ':';
    *p++ = char('0' + s / 10);
    *p++ = char('0' + s % 10);
    return std::string(text, size_t(p - text));
}

std::string SubtractHmsText(std::string_view First, std::string_view Second) {
    int32_t a = HmsTextToSeconds(First);
    int32_t b = HmsTextToSeconds(Second);
    if (a < 0 || b < 0) {
        return {};
    }
    int64_t d = int64_t(b) - a;
    if (d < 0) {
        d += 86400;
    }
    return SecondsToHmsText(d);
}

} // namespace qv
