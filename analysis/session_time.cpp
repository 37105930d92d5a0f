#include "analysis/session_time.h"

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
    int64_t h = Seconds / 3600;
    int64_t m = Seconds % 3600 / 60;
    int64_t s = Seconds % 60;
    std::string out;
    if (h < 10) {
        out += '0';
    }
    out += std::to_string(h);
    out += ':';
    out += char('0' + m / 10);
    out += char('0' + m % 10);
    out += ':';
    out += char('0' + s / 10);
    out += char('0' + s % 10);
    return out;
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
