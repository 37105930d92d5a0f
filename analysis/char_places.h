#pragma once
// Where one character stands in a short line, as bits: the first step of the
// definition files' searches, which then compare a sign only where its first
// character stands.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv {

// Bit I (of the two words): Line's character I is C. Line holds at most 128
// characters.
inline std::array<uint64_t, 2> CharPlaces(std::string_view Line, char C) {
    std::array<uint64_t, 2> places{};
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i c = _mm_set1_epi8(C);
    auto mark = [&](size_t At) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Line.data() + At));
        const uint64_t bits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(a, c)));
        places[At / 64] |= bits << (At % 64);
        if (At % 64 > 48) places[At / 64 + 1] |= bits >> (64 - At % 64);
    };
    if (Line.size() >= 16) {
        for (; i + 16 <= Line.size(); i += 16) {
            mark(i);
        }
        // The last sixteen characters, overlapping the ones already marked.
        if (i < Line.size()) mark(Line.size() - 16);
        return places;
    }
#endif
    for (; i < Line.size(); ++i) {
        places[i / 64] |= uint64_t(Line[i] == C) << (i % 64);
    }
    return places;
}

} // namespace qv
