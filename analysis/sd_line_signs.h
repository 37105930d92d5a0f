#pragma once
// The signs of a mailer's software definition that may stand anywhere in a
// line, found in one search of each line of a scan and shared by every step
// that asks about that line. binkd's definition has about twenty such signs,
// all beginning with the "] " after the process id: the steps of one line
// (call start, connect, remote, files, error, end) would otherwise search the
// line again for each of them.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/sd_file.h"

namespace qv {

// The sign lists of MailerSd_T that the steps of a scan ask for on a line.
enum SdSignSlot_T : uint8_t {
    SD_START_IN,
    SD_START_OUT,
    SD_CONNECT_IN,
    SD_CONNECT_OUT,
    SD_CONNECT_FAX,
    SD_SYSTEM_NAME,
    SD_AKA,
    SD_SYSOP,
    SD_USING,
    SD_LOCATION,
    SD_FILE_IN_NAME,
    SD_FILE_IN_SIZE,
    SD_FILE_IN_CPS,
    SD_FILE_OUT_NAME,
    SD_FILE_OUT_SIZE,
    SD_FILE_OUT_CPS,
    SD_END_OF_SESSION,
    SD_ERROR,
    SD_SIGN_SLOTS
};

// The distinct texts of the definition's signs found anywhere in a line, and
// per slot the texts whose presence takes (Positive) or vetoes (Negative) a
// line. A slot whose list has an item at a fixed column (or an empty text) is
// not in Tabled: its line is searched the usual way.
struct SdSignTable_T {
    static constexpr size_t MAX_TEXTS = 64;
    struct Text_T {
        std::string Text;
        uint64_t Head = 0; // its first eight bytes (fewer: the rest zero)
        uint64_t Mask = 0; // the bytes of Head that count
    };
    // Grouped by first character; in a group, the texts of one or two
    // characters first, then the longer ones by their third character.
    std::vector<Text_T> Texts;
    std::string FirstChars;        // the first characters, each once, in group order
    std::vector<uint8_t> GroupAt;  // where each first character's texts begin in Texts (+ end)
    std::vector<uint8_t> ShortEnd; // per group: where its texts of one or two characters end
    // Per group and third character: the range of Texts whose third it is
    // (binkd's signs all begin with "] ": the third tells them apart).
    std::vector<std::array<std::pair<uint8_t, uint8_t>, 256>> ByThird;
    std::array<uint64_t, SD_SIGN_SLOTS> Positive{};
    std::array<uint64_t, SD_SIGN_SLOTS> Negative{};
    uint32_t Tabled = 0; // bit per slot
};

// A table of Sd's signs; empty (nothing tabled) when Sd has none or more
// distinct texts than the table holds.
SdSignTable_T MakeSdSignTable(const MailerSd_T& Sd);

// The scan's table and the signs found in its current line. The scan names
// its line each time it reads, replaces or moves it (NoteSdScanLine): the
// kept answers belong to that line, found where it is kept and at its length,
// and are searched the first time a step asks. A step that hands another line
// gets that line searched, never the kept answers. The scan reads every line
// into the same string, so a line that changed without being named would
// take the answers of the one before: every change of the scan's line names
// it. Reset with the table, so answers never outlive the definition they
// were found with.
struct SdLineSigns_T {
    SdSignTable_T Table;
    const char* LineData = nullptr; // the scan's current line
    size_t LineSize = 0;
    uint64_t Found = 0;
    bool Filled = false;     // Found holds the current line's answers
    bool Valid = false;      // the scan found the current line a valid line of the log
    uint8_t ValidColumn = 0; // at this message column
};

// Starts the scan's table from Sd (forgetting any line).
void StartSdLineSigns(SdLineSigns_T& Signs, const MailerSd_T& Sd);

// The scan's line is now Line: its answers are searched when first asked.
inline void NoteSdScanLine(SdLineSigns_T& Signs, std::string_view Line) {
    Signs.LineData = Line.data();
    Signs.LineSize = Line.size();
    Signs.Filled = false;
    Signs.Valid = false;
}

// The scan found its current line a valid line of the log at message column
// Column (a software-defined log's test moves no column): the session-end
// test of the same line at the same column need not ask again.
inline void NoteSdScanLineValid(SdLineSigns_T& Signs, uint8_t Column) {
    Signs.Valid = true;
    Signs.ValidColumn = Column;
}
inline bool SdScanLineValid(const SdLineSigns_T* Signs, std::string_view Line, uint8_t Column) {
    return Signs != nullptr && Signs->Valid && Signs->ValidColumn == Column &&
           Line.data() == Signs->LineData && Line.size() == Signs->LineSize;
}

// One line's answers: what a step asks of it.
struct SdSignAnswers_T {
    const SdSignTable_T* Table = nullptr; // null: the line is searched sign by sign
    uint64_t Found = 0;
    std::string_view Line;
};
// The texts of Table that stand in Line: one bit per text.
uint64_t FindSdLineSigns(const SdSignTable_T& Table, std::string_view Line);

// The answers for Line; with no cache, answers that search the line itself.
// Every step of a line asks: the line it holds is compared here, inline.
inline SdSignAnswers_T SdSignsOf(SdLineSigns_T* Signs, std::string_view Line) {
    SdSignAnswers_T a;
    a.Line = Line;
    if (Signs == nullptr || Signs->Table.Tabled == 0) return a;
    a.Table = &Signs->Table;
    if (Line.data() == Signs->LineData && Line.size() == Signs->LineSize) {
        if (!Signs->Filled) {
            Signs->Found = FindSdLineSigns(Signs->Table, Line);
            Signs->Filled = true;
        }
        a.Found = Signs->Found;
    } else {
        a.Found = FindSdLineSigns(Signs->Table, Line);
    }
    return a;
}

// As MatchSdPatterns(Line, List) and MatchSdPattern(Line, Sign), List or Sign
// being the definition's list of Slot.
bool SdSignSearched(const SdSignAnswers_T& A, const SdPatternList_T& List);
bool SdSignSearched(const SdSignAnswers_T& A, const SdPattern_T& Sign);
inline bool SdSignTabled(const SdSignAnswers_T& A, SdSignSlot_T Slot) {
    return A.Table != nullptr && ((A.Table->Tabled >> Slot) & 1) != 0;
}
inline bool SdSignFound(const SdSignAnswers_T& A, SdSignSlot_T Slot, const SdPatternList_T& List) {
    if (!SdSignTabled(A, Slot)) return SdSignSearched(A, List);
    return (A.Found & A.Table->Negative[Slot]) == 0 && (A.Found & A.Table->Positive[Slot]) != 0;
}
inline bool SdSignFound(const SdSignAnswers_T& A, SdSignSlot_T Slot, const SdPattern_T& Sign) {
    if (!SdSignTabled(A, Slot)) return SdSignSearched(A, Sign);
    return (A.Found & A.Table->Positive[Slot]) != 0;
}

} // namespace qv
