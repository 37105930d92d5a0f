/*
 * Turns the signs of a mailer definition into a table of distinct texts and finds which of them a
 * log line holds in one pass, one bit per text. MakeSdSignTable collects and sorts the texts and
 * gives each slot masks of the bits that take or veto a line. FindTexts sets the bits for a line,
 * and the header's inline functions keep them and test them against the masks. Slots that the
 * table cannot express go through SdSignSearched to the plain matching. The table holds copies of
 * the texts, so StartSdLineSigns must run again when the definition changes.
 */
#include "analysis/sd_line_signs.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "analysis/char_places.h"
#include "analysis/line_columns.h"
#include "analysis/sd_pattern.h"

namespace qv {
namespace {

// The signs of each slot, as MailerSd_T holds them.
struct SlotSigns_T {
    // One of the two pointers is set per slot; both point into the definition, which must outlive
    // them.
    const SdPatternList_T* List = nullptr;
    const SdPattern_T* Sign = nullptr;
};

// Each slot needs an entry here: MakeSdSignTable takes a slot without a Sign for a list and reads
// through List.
std::array<SlotSigns_T, SD_SIGN_SLOTS> SlotSigns(const MailerSd_T& Sd) {
    std::array<SlotSigns_T, SD_SIGN_SLOTS> s{};
    s[SD_START_IN].List = &Sd.StartInCall;
    s[SD_START_OUT].Sign = &Sd.StartOutCall;
    s[SD_CONNECT_IN].Sign = &Sd.ConnectInCall;
    s[SD_CONNECT_OUT].Sign = &Sd.ConnectOutCall;
    s[SD_CONNECT_FAX].List = &Sd.ConnectFaxCall;
    s[SD_SYSTEM_NAME].List = &Sd.SystemNameSign;
    s[SD_AKA].List = &Sd.AkaSign;
    s[SD_SYSOP].Sign = &Sd.SysopSign;
    s[SD_USING].Sign = &Sd.UsingSign;
    s[SD_LOCATION].Sign = &Sd.LocationSign;
    s[SD_FILE_IN_NAME].List = &Sd.FileInNameSign;
    s[SD_FILE_IN_SIZE].List = &Sd.FileInSizeSign;
    s[SD_FILE_IN_CPS].List = &Sd.FileInCpsSign;
    s[SD_FILE_OUT_NAME].List = &Sd.FileOutNameSign;
    s[SD_FILE_OUT_SIZE].List = &Sd.FileOutSizeSign;
    s[SD_FILE_OUT_CPS].List = &Sd.FileOutCpsSign;
    s[SD_END_OF_SESSION].List = &Sd.EndOfSession;
    s[SD_ERROR].List = &Sd.Error;
    return s;
}

// Copied bytewise because P may be unaligned; eight bytes must be readable there.
uint64_t Word(const char* P) {
    uint64_t w;
    std::memcpy(&w, P, sizeof w);
    return w;
}

// Text stands at Line[At] (At + its length lies within the line); W: the
// line's eight bytes at At when they lie within it.
bool TextAt(std::string_view Line, size_t At, const SdSignTable_T::Text_T& T, uint64_t W,
            bool WholeWord) {
    const char* p = Line.data() + At;
    const size_t n = T.Text.size();
    if (WholeWord) {
        // Head was loaded by the same byte copy, so byte order does not matter. Mask blanks what
        // follows a short text: for one of three characters, only three bytes of W count.
        if ((W & T.Mask) != T.Head) return false;
    } else {
        // Near the line's end W was not loaded, so up to eight characters are compared singly.
        for (size_t k = 0; k < std::min<size_t>(n, sizeof(uint64_t)); ++k) {
            if (p[k] != T.Text[k]) return false;
        }
    }
    return n <= sizeof(uint64_t) ||
           std::memcmp(p + sizeof(uint64_t), T.Text.data() + sizeof(uint64_t),
                       n - sizeof(uint64_t)) == 0;
}

// The texts of the table that Line holds, one bit each.
uint64_t FindTexts(const SdSignTable_T& T, std::string_view Line) {
    uint64_t found = 0;
    // The places fit two 64-bit words; a longer line is searched text by text instead.
    if (Line.size() > SdLineSearch_T::MAX_LENGTH) {
        for (size_t i = 0; i < T.Texts.size(); ++i) {
            if (cols::Contains(Line, T.Texts[i].Text)) found |= uint64_t(1) << i;
        }
        return found;
    }
    // Each first character's places are found once; its texts are compared there.
    for (size_t g = 0; g < T.FirstChars.size(); ++g) {
        const std::array<uint64_t, 2> places = CharPlaces(Line, T.FirstChars[g]);
        for (size_t word = 0; word < places.size(); ++word) {
            // Clearing the lowest set bit each time visits the places in rising order; bit 3 of
            // word 1 is index 67.
            for (uint64_t m = places[word]; m != 0; m &= m - 1) {
                const size_t at = word * 64 + size_t(std::countr_zero(m));
                const bool wholeWord = at + sizeof(uint64_t) <= Line.size();
                const uint64_t w = wholeWord ? Word(Line.data() + at) : 0;
                auto test = [&](size_t From, size_t To) {
                    for (size_t i = From; i < To; ++i) {
                        if (at + T.Texts[i].Text.size() <= Line.size() &&
                            TextAt(Line, at, T.Texts[i], w, wholeWord)) {
                            found |= uint64_t(1) << i;
                        }
                    }
                };
                test(T.GroupAt[g], T.ShortEnd[g]);
                // A longer text needs a third character in the line, and only texts sharing that
                // character are compared. One that no text has gives the empty range {0, 0}.
                if (at + 2 < Line.size()) {
                    const auto [from, to] = T.ByThird[g][uint8_t(Line[at + 2])];
                    test(from, to);
                }
            }
        }
    }
    return found;
}

} // namespace

SdSignTable_T MakeSdSignTable(const MailerSd_T& Sd) {
    const std::array<SlotSigns_T, SD_SIGN_SLOTS> slots = SlotSigns(Sd);
    // A slot's items as (text, positive); a slot with an item that is no
    // text found anywhere is left to the usual search.
    std::vector<std::string> texts;
    std::array<std::vector<std::pair<std::string, bool>>, SD_SIGN_SLOTS> items;
    uint32_t tabled = 0;
    for (size_t s = 0; s < slots.size(); ++s) {
        bool ok = true;
        auto take = [&](const SdPattern_T& P, bool Positive) {
            const std::string_view text = SdSignText(P);
            // An empty text matches an empty line in MatchSdPattern, and a fixed column asks more
            // than presence; a bit can express neither. Items taken earlier stay in the masks, but
            // with the slot's Tabled bit clear they are not consulted.
            if (P.Column != 0 || text.empty()) {
                ok = false;
                return;
            }
            items[s].emplace_back(std::string(text), Positive);
            if (std::find(texts.begin(), texts.end(), text) == texts.end()) {
                texts.emplace_back(text);
            }
        };
        if (slots[s].Sign != nullptr) {
            take(*slots[s].Sign, true);
        } else {
            const SdPatternList_T& list = *slots[s].List;
            // An empty list stays tabled without bits, so it is not found, just as MatchSdPatterns
            // answers.
            for (uint8_t i = 0; i < list.Count && i < SD_LIST_ITEMS; ++i) {
                take(list.Items[i], list.Items[i].Positive != 0);
            }
        }
        if (ok) tabled |= uint32_t(1) << s;
    }
    SdSignTable_T table;
    // With more texts than bits the table goes back with Tabled 0, and SdSignsOf then leaves every
    // sign to the plain search.
    if (texts.size() > SdSignTable_T::MAX_TEXTS) return table;
    // By first character, then the short ones, then by third character.
    auto key = [](const std::string& T) {
        // Bytes are taken unsigned, as ByThird is indexed; -1 sorts short texts before a third
        // character of 0.
        return std::make_pair(uint8_t(T[0]), T.size() <= 2 ? -1 : int(uint8_t(T[2])));
    };
    std::stable_sort(texts.begin(), texts.end(),
                     [&](const std::string& A, const std::string& B) { return key(A) < key(B); });
    for (const std::string& text : texts) {
        // Sorting put equal first characters together, so a new character opens a new group.
        // Positions fit eight bits because the texts are limited above.
        if (table.FirstChars.empty() || table.FirstChars.back() != text[0]) {
            table.FirstChars += text[0];
            table.GroupAt.push_back(uint8_t(table.Texts.size()));
            table.ShortEnd.push_back(uint8_t(table.Texts.size()));
            table.ByThird.emplace_back();
            table.ByThird.back().fill({0, 0});
        }
        const uint8_t at = uint8_t(table.Texts.size());
        if (text.size() <= 2) {
            table.ShortEnd.back() = uint8_t(at + 1);
        } else {
            auto& range = table.ByThird.back()[uint8_t(text[2])];
            // Equal ends mean an empty range. The first text sets both ends, later neighbours move
            // only the second: texts 5 and 6 give {5, 7}.
            if (range.first == range.second) range.first = at;
            range.second = uint8_t(at + 1);
        }
        SdSignTable_T::Text_T t;
        t.Text = text;
        const size_t head = std::min<size_t>(text.size(), sizeof(uint64_t));
        std::memcpy(&t.Head, text.data(), head);
        std::memset(&t.Mask, 0xFF, head);
        table.Texts.push_back(std::move(t));
    }
    table.GroupAt.push_back(uint8_t(table.Texts.size()));
    // Bits follow the sorted positions, so the masks can be built only now.
    auto bitOf = [&](const std::string& Text) {
        for (size_t i = 0; i < table.Texts.size(); ++i) {
            if (table.Texts[i].Text == Text) return uint64_t(1) << i;
        }
        return uint64_t(0);
    };
    for (size_t s = 0; s < slots.size(); ++s) {
        // A text listed both ways sets a bit in both masks; the veto then wins, as in
        // MatchSdPatterns.
        for (const auto& [text, positive] : items[s]) {
            (positive ? table.Positive[s] : table.Negative[s]) |= bitOf(text);
        }
    }
    table.Tabled = tabled;
    return table;
}

void StartSdLineSigns(SdLineSigns_T& Signs, const MailerSd_T& Sd) {
    Signs.Table = MakeSdSignTable(Sd);
    // The line is forgotten with the table, since bits found with the former one would stand for
    // other texts.
    Signs.LineData = nullptr;
    Signs.LineSize = 0;
    Signs.Found = 0;
    Signs.Filled = false;
    Signs.Valid = false;
}

uint64_t FindSdLineSigns(const SdSignTable_T& Table, std::string_view Line) {
    return FindTexts(Table, Line);
}

bool SdSignSearched(const SdSignAnswers_T& A, const SdPatternList_T& List) {
    return MatchSdPatterns(A.Line, List);
}

bool SdSignSearched(const SdSignAnswers_T& A, const SdPattern_T& Sign) {
    return MatchSdPattern(A.Line, Sign);
}

} // namespace qv
