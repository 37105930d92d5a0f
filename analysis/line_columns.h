#pragma once
// Column tests on one log line. Log formats are recognised by fixed characters
// at fixed columns counted from 1; these helpers keep every such test inside
// the line, so a short or hostile line can never be read past its end.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/strings.h"

namespace qv::cols {

// The character in column Col, or '\0' when the line has no such column.
inline char Ch(std::string_view Line, int Col) {
    return (Col >= 1 && static_cast<size_t>(Col) <= Line.size()) ? Line[Col - 1] : '\0';
}

// Text starting at column Col; never matches a line that is too short.
inline bool At(std::string_view Line, int Col, std::string_view Text) {
    if (Col < 1 || static_cast<size_t>(Col - 1) + Text.size() > Line.size()) return false;
    if (Text.empty()) return true;
    // Most tests fail on the first character; settle those without a call.
    const char* p = Line.data() + (Col - 1);
    if (p[0] != Text[0]) return false;
    for (size_t i = 1; i < Text.size(); ++i)
        if (p[i] != Text[i]) return false;
    return true;
}

// As At, comparing the line in capitals; Upper must already be in capitals.
inline bool AtNoCase(std::string_view Line, int Col, std::string_view Upper) {
    if (Col < 1 || static_cast<size_t>(Col - 1) + Upper.size() > Line.size()) return false;
    const char* p = Line.data() + (Col - 1);
    for (size_t i = 0; i < Upper.size(); ++i)
        if (UpCaseAsciiChar(p[i]) != Upper[i]) return false;
    return true;
}

// The rest of the line from column Col on (empty beyond the end).
inline std::string_view From(std::string_view Line, int Col) {
    if (Col < 1) Col = 1;
    if (static_cast<size_t>(Col - 1) >= Line.size()) return {};
    return Line.substr(static_cast<size_t>(Col - 1));
}

// Count characters from column Col, clipped to the line: only the columns
// of Col..Col+Count-1 that the line has.
inline std::string_view Slice(std::string_view Line, int Col, int Count) {
    if (Col < 1) {
        Count += Col - 1;
        Col = 1;
    }
    if (Count <= 0) return {};
    return From(Line, Col).substr(0, static_cast<size_t>(Count));
}

// Find of a Text of two characters or more that fits the line. Every line of
// a connected call is searched for several markers, most of which it lacks:
// sixteen places at a time are refused by Text's first and last characters,
// and a place that has both is compared word by word.
[[gnu::noinline]] inline size_t FindLong(std::string_view Line, std::string_view Text) {
    const size_t n = Text.size();
    const char* const s = Line.data();
    const char* const t = Text.data();
    const size_t last = Line.size() - n; // the last place Text may begin
    auto word = [](const char* P) {
        uint64_t w;
        std::memcpy(&w, P, sizeof w);
        return w;
    };
    // Text at P (P + n lies within the line).
    auto same = [&](const char* P) {
        if (n >= sizeof(uint64_t)) {
            return word(P) == word(t) && word(P + n - 8) == word(t + n - 8) &&
                   (n <= 16 || std::memcmp(P + 8, t + 8, n - 16) == 0);
        }
        size_t k = 0;
        while (k < n && P[k] == t[k])
            ++k;
        return k == n;
    };
    size_t i = 0;
#if defined(__SSE2__)
    if (last >= 15) {
        const __m128i first = _mm_set1_epi8(t[0]);
        const __m128i end = _mm_set1_epi8(t[n - 1]);
        // Places I .. I + 15, and the bytes at their ends, lie in the line.
        auto candidates = [&](size_t I) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + I));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + I + n - 1));
            return unsigned(
                _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, end))));
        };
        for (;;) {
            // The last sixteen places overlap the ones before: those were refused.
            i = std::min(i, last - 15);
            for (unsigned m = candidates(i); m != 0; m &= m - 1) {
                const size_t at = i + size_t(std::countr_zero(m));
                if (same(s + at)) return at;
            }
            if (i == last - 15) return std::string_view::npos;
            i += 16;
        }
    }
#endif
    for (; i <= last; ++i) {
        if (s[i] == t[0] && same(s + i)) return i;
    }
    return std::string_view::npos;
}

// Position (from 0) of Text in the line, or npos: what Line.find(Text) gives.
inline size_t Find(std::string_view Line, std::string_view Text) {
    const size_t n = Text.size();
    if (n == 0) return 0;
    if (n > Line.size()) return std::string_view::npos;
    if (n == 1) {
        // A one-character marker (a session id's brackets) is the C library's
        // character search, without the frame of the longer search.
        const void* at = std::memchr(Line.data(), Text[0], Line.size());
        return at == nullptr ? std::string_view::npos
                             : size_t(static_cast<const char*>(at) - Line.data());
    }
    return FindLong(Line, Text);
}

// Position (from 0) of the last Text in the line, or npos: what
// Line.rfind(Text) gives, for a non-empty Text. A field that ends at the last
// of its markers (a file's " (" before its size) is read this way: sixteen
// places at a time from the end, refused by Text's first and last characters.
inline size_t FindLast(std::string_view Line, std::string_view Text) {
    const size_t n = Text.size();
    if (n == 0) return Line.size();
    if (n > Line.size()) return std::string_view::npos;
    const char* const s = Line.data();
    const char* const t = Text.data();
    if (n == 1) {
        const void* at = memrchr(s, t[0], Line.size());
        return at == nullptr ? std::string_view::npos : size_t(static_cast<const char*>(at) - s);
    }
    const size_t last = Line.size() - n; // the last place Text may begin
    auto same = [&](const char* P) { return std::memcmp(P, t, n) == 0; };
#if defined(__SSE2__)
    if (last >= 15) {
        const __m128i first = _mm_set1_epi8(t[0]);
        const __m128i end = _mm_set1_epi8(t[n - 1]);
        for (size_t i = last - 15;;) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + n - 1));
            unsigned m = unsigned(
                _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, end))));
            // The highest place first.
            while (m != 0) {
                const unsigned bit = 31u - unsigned(std::countl_zero(m));
                if (same(s + i + bit)) return i + bit;
                m &= ~(1u << bit);
            }
            if (i == 0) return std::string_view::npos;
            // The first sixteen places overlap the ones after: those were refused.
            i = i >= 16 ? i - 16 : 0;
        }
    }
#endif
    for (size_t i = last + 1; i-- > 0;) {
        if (s[i] == t[0] && same(s + i)) return i;
    }
    return std::string_view::npos;
}

inline bool Contains(std::string_view Line, std::string_view Text) {
    return Find(Line, Text) != std::string_view::npos;
}

// Position (from 0) of Upper in the line read in capitals, or npos.
inline size_t FindNoCase(std::string_view Line, std::string_view Upper) {
    if (Upper.empty()) return 0;
    if (Upper.size() > Line.size()) return std::string_view::npos;
    const size_t last = Line.size() - Upper.size();
    for (size_t i = 0; i <= last; ++i) {
        if (UpCaseAsciiChar(Line[i]) != Upper[0]) continue;
        size_t k = 1;
        while (k < Upper.size() && UpCaseAsciiChar(Line[i + k]) == Upper[k])
            ++k;
        if (k == Upper.size()) return i;
    }
    return std::string_view::npos;
}

inline bool ContainsNoCase(std::string_view Line, std::string_view Upper) {
    return FindNoCase(Line, Upper) != std::string_view::npos;
}

inline bool EqualsNoCase(std::string_view Text, std::string_view Upper) {
    return Text.size() == Upper.size() && AtNoCase(Text, 1, Upper);
}

// The text before the first Sep (all of it without one).
inline std::string_view CutAt(std::string_view Text, std::string_view Sep) {
    const size_t p = Text.find(Sep);
    return p == std::string_view::npos ? Text : Text.substr(0, p);
}

// Reads a decimal number the way the program reads every number: leading
// blanks skipped, an optional sign, then the digits up to the first other
// character. Nothing when no digit follows.
inline std::optional<int32_t> ReadNumber(std::string_view Text) {
    size_t i = 0;
    while (i < Text.size() && Text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < Text.size() && (Text[i] == '+' || Text[i] == '-')) negative = Text[i++] == '-';
    if (i >= Text.size() || Text[i] < '0' || Text[i] > '9') return std::nullopt;
    int64_t value = 0;
    for (; i < Text.size() && Text[i] >= '0' && Text[i] <= '9'; ++i) {
        if (value < 1'000'000'000) value = value * 10 + (Text[i] - '0');
    }
    return static_cast<int32_t>(negative ? -value : value);
}

// The number in columns Col..Col+Count-1.
inline std::optional<int32_t> NumberAt(std::string_view Line, int Col, int Count) {
    return ReadNumber(Slice(Line, Col, Count));
}

} // namespace qv::cols
