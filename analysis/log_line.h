#pragma once
// What every kind of mailer, BBS and fax log writes on its lines: which lines
// carry a time (valid lines) and which the date (date lines), how day, month,
// year and time are read, where the message begins, and which line names the
// local mailer. Every kind is recognised by fixed characters at fixed
// columns (counted from 1); a column beyond the line's end never matches.
//
// Column arguments are the message column of the log being read (MsgColumn,
// BbsColumn, log_state.h); the valid-line tests of logs with two line
// layouts move it.
//
// Dates: Year is kept modulo 100. A date whose day or month is not a number
// or out of range is no date, and its line is no date line. Lines of the
// built-in kinds without a year (or with a year that is not a number) get
// the year rule: the year of Today when the date is not after Today, else
// the year before - a log line from later in the year is last year's. The
// user-described kinds (MSD, BSD) and the fax logs keep YEAR_UNKNOWN.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "analysis/line_columns.h"
#include "analysis/line_time.h"
#include "config/log_types.h"
#include "foundation/date.h"

namespace qv {

// ---- Current log -------------------------------------------------------------

// The message column a kind starts with (1 for MSD and unknown codes).
uint8_t MailerTypeColumn(uint8_t Type);
// CurMailerType := Type, MsgColumn := its column.
void SetMailerLogType(uint8_t Type);
// CurBbsType := Type, BbsColumn := its column (PCB keeps the column it had).
void SetBbsLogType(uint8_t Type);

// ---- Mailer logs ---------------------------------------------------------------

// False for a line shorter than Column, else the kind's test (which may move
// Column for BINK, MM and ARG).
bool IsMailerValidLine(std::string_view Line, uint8_t Type, uint8_t& Column);
bool IsMailerDateLine(std::string_view Line, uint8_t Type, uint8_t& Column);
bool IsMailerLogLine(std::string_view Line, uint8_t Type, uint8_t& Column);

// True and Date filled when Line is a date line with a valid date.
bool ParseMailerDate(std::string_view Line, uint8_t Type, Date_T& Date, uint8_t& Column,
                     const Date_T& Today);
// As above with today's date from the clock, read for every line without a
// year: a scan reads "today" once and passes it.
bool ParseMailerDate(std::string_view Line, uint8_t Type, Date_T& Date, uint8_t& Column);

// A scan of a log whose kind dates every line (Binkley, Cantaloup, Xenia,
// Argus, T-Mail, UUPC, and a definition file with the date in each line at
// fixed columns, as binkd's) need not read the date of a line that repeats
// the line before it. The key of a dated line tells such lines in one
// comparison: the bytes of the date and those the valid-line test looks at
// are the same, the line is as long, and it cannot be the mailer's start
// line.
struct SameDateKey_T {
    static constexpr size_t SPAN = 24; // the key's columns lie in the first SPAN
    size_t Length = 0;                 // the shortest line it takes; 0: no key
    std::array<uint64_t, SPAN / 8> Mask{};
    std::array<uint64_t, SPAN / 8> Bytes{};
    size_t VersionAt = SIZE_MAX;        // a line with one of VersionChars here may name
    std::array<char, 2> VersionChars{}; // the mailer (SIZE_MAX: none can)
    // A definition file's mailer may name itself anywhere in a line: a line
    // holding this text may (empty: no such text). Views MailerSd.
    std::string_view Names;
};
// The key of Ref, a date line of Type whose date ParseMailerDate has just read
// with Column (as it left it). False for the other kinds and for a line too
// short for a key.
bool MakeSameDateKey(std::string_view Ref, uint8_t Type, uint8_t Column, SameDateKey_T& Key);
// True when Line is a valid date line of Ref's date which the valid-line test
// reads with Ref's Column and leaves at that column, and which names no mailer
// version: reading it would tell nothing new.
inline bool RepeatsDate(std::string_view Line, const SameDateKey_T& Key) {
    if (Key.Length == 0 || Line.size() < Key.Length) {
        return false;
    }
    static_assert(SameDateKey_T::SPAN == 24);
    // A short line (a T-Mail "Done") is compared as far as it goes: the
    // key's columns all lie within its Length.
    uint64_t w[3] = {0, 0, 0};
    if (Line.size() >= sizeof w) {
        std::memcpy(w, Line.data(), sizeof w);
    } else {
        std::memcpy(w, Line.data(), Line.size());
    }
    if ((((w[0] ^ Key.Bytes[0]) & Key.Mask[0]) | ((w[1] ^ Key.Bytes[1]) & Key.Mask[1]) |
         ((w[2] ^ Key.Bytes[2]) & Key.Mask[2])) != 0) {
        return false;
    }
    if (Key.VersionAt != SIZE_MAX) {
        const char c = Line[Key.VersionAt];
        return c != Key.VersionChars[0] && c != Key.VersionChars[1];
    }
    return Key.Names.empty() || !cols::Contains(Line, Key.Names);
}

// A word that some lines a skip passes carry at a fixed place (UUPC's
// "uucico:" in any case, which names the mailer): the skip keeps where the
// last of them began. The eight bytes at At are OR-ed with Fold, masked and
// compared with Bytes; a line shorter than Length (> At; the mask covers no
// byte from Length on) cannot carry it.
struct LineMark_T {
    size_t At = SIZE_MAX; // SIZE_MAX: no mark
    size_t Length = 0;
    uint64_t Fold = 0;
    uint64_t Mask = 0;
    uint64_t Bytes = 0;
};
inline bool HasMark(std::string_view Line, const LineMark_T& Mark) {
    if (Mark.At == SIZE_MAX || Line.size() < Mark.Length) {
        return false;
    }
    uint64_t w = 0;
    std::memcpy(&w, Line.data() + Mark.At, std::min<size_t>(8, Line.size() - Mark.At));
    return ((w | Mark.Fold) & Mark.Mask) == Mark.Bytes;
}

// The line's HH:MM:SS at the kind's time column (MM and ARG: by Column);
// empty for unknown kinds. The line is not checked.
LineTime_T GetLineTime(std::string_view Line, uint8_t Type, uint8_t Column);
LineTime_T GetLineTime(std::string_view Line, uint8_t Type); // at MsgColumn

// When Line is the kind's start line, Version := the local mailer's name and
// version (at most MaxLen characters) and true; Version unchanged otherwise.
bool ParseMailerVersion(std::string_view Line, uint8_t Type, std::string& Version, size_t MaxLen,
                        uint8_t& Column);

// ---- BBS logs ------------------------------------------------------------------

// False for lines of 9 characters or fewer. RA, ELE, MAX, CC and SG lines
// may move Column.
bool IsBbsValidLine(std::string_view Line, uint8_t Type, uint8_t& Column);
bool IsBbsDateLine(std::string_view Line, uint8_t Type, uint8_t& Column);
bool ParseBbsDate(std::string_view Line, uint8_t Type, Date_T& Date, uint8_t& Column,
                  const Date_T& Today);
bool ParseBbsDate(std::string_view Line, uint8_t Type, Date_T& Date, uint8_t& Column);
// Default, or on a valid line the kind's time. Shotgun's 12-hour times are
// turned into 24-hour times (12:xx am is 00:xx, 12:xx pm stays 12:xx).
LineTime_T GetBbsLineTime(std::string_view Line, uint8_t Type, const LineTime_T& Default,
                          uint8_t& Column);

// ---- Fax text logs -------------------------------------------------------------

// False for other kinds and for lines of 9 characters or fewer.
bool IsFaxValidLine(std::string_view Line, FaxLog_T Kind);
bool IsFaxDateLine(std::string_view Line, FaxLog_T Kind);
// The year of a T-Mail fax line stays YEAR_UNKNOWN.
bool ParseFaxDate(std::string_view Line, FaxLog_T Kind, Date_T& Date);
LineTime_T GetFaxLineTime(std::string_view Line, FaxLog_T Kind);
// The line that reports a received fax; a T-Mail one stands at the mailer
// message column MailerColumn.
bool IsFaxReceivedLine(FaxLog_T Kind, std::string_view Line, uint8_t MailerColumn);
bool IsFaxReceivedLine(FaxLog_T Kind, std::string_view Line); // at MsgColumn

// ---- Any log -------------------------------------------------------------------

// TypeCode 0..49: a mailer kind; 50..99: BBS kind TypeCode - 50; 101: a
// BGFAX log. False for an empty line and any other code. Works on a copy of
// the current column (MsgColumn or BbsColumn), which it never moves.
bool ParseLineDate(std::string_view Line, uint8_t TypeCode, Date_T& Date, const Date_T& Today);
bool ParseLineDate(std::string_view Line, uint8_t TypeCode, Date_T& Date);

// The year rule for a date whose Year is YEAR_UNKNOWN (Today with four
// digits); Year ends modulo 100.
void ApplyYearRule(Date_T& Date, const Date_T& Today);

} // namespace qv
