#pragma once
// Where a log is cut: its age, the first line that stays when a log keeps its
// last days, and the line start from which about the last bytes stay.
//
// The log is read with the mailer-log reader (exact line-start offsets, a
// 10 MB line or binary garbage costs no more than a short line); a cut by
// days of a mailer log passes over the lines that cannot hold a new date as
// the index scan does (the lines between two dash date lines, the lines that
// repeat a date), a block of the reader's buffer at a time. Lines are
// dated with ParseLineDate of the log's type code; the current mailer or BBS
// log type must have been made current by the caller. A cut offset is always
// a line start, so a log never begins with the broken rest of a line.
//
// What a cut removes is not read: a cut by size looks only at the line it
// falls into; a cut by days finds the first day that stays by halving the
// log on the dates of single lines (a log's dates rise; in one whose clock
// went back, the cut falls after the last line older than the days kept
// that a halving step met) and reads line by line only the last megabyte
// before it.
#include <cstdint>
#include <string>

#include "foundation/date.h"
#include "output/log_cut_file.h"

namespace qv {

enum class ScanStatus_T : uint8_t {
    Ok,
    NotOpened, // the log is missing or cannot be read: it is skipped
    ReadError, // reading stopped before the end
};

struct CutOffset_T {
    ScanStatus_T Status = ScanStatus_T::Ok;
    int64_t Offset = 0; // the start of the first byte that stays
    int64_t Size = 0;   // the log's size when it was read
    FileId_T File;      // the file that was read
    int64_t Blank = 0;  // blank lines before the log's first line of content
};

// The day number of a date read from a log line (year modulo 100) as the
// latest date not more than 99 years before Today (four-digit year); an
// unknown year takes the year rule.
int32_t LogDayNumber(Date_T Date, const Date_T& Today);

// How old a log is by its first dated line.
enum class AgeStatus_T : uint8_t {
    Dated,     // Days holds the age
    NotOpened, // the log cannot be read
    NoDate,    // no line carries a date of the log's kind (Lines says how many were read)
};
struct LogAge_T {
    AgeStatus_T Status = AgeStatus_T::Dated;
    int32_t Days = 0; // 0 also for a first date after Today
    int64_t Lines = 0;
};
LogAge_T MeasureLogAge(const std::string& Name, uint8_t TypeCode, const Date_T& Today);

// Days between the first dated line of the log and Today; 0 when no line
// carries a date, the log cannot be read or its first date lies after Today.
// Logs of any age are measured (a first date years back gives its days).
int32_t AgeOfLog(const std::string& Name, uint8_t TypeCode, const Date_T& Today);

// The start of the first line dated Today or one of the CutDays days before
// (a line without a date has the date of the dated line before it; lines
// before the first dated line do not stay, nor do lines of a date that is no
// calendar date). The end of the log when no line stays.
CutOffset_T DayCutOffset(const std::string& Name, uint8_t TypeCode, int32_t CutDays,
                         const Date_T& Today);

// The first line start at or after Size - Keep; a line that starts exactly
// there stays. When the line that crosses that point is the last one (no line
// end follows), it stays whole: its start is the offset. Offset 0 when
// nothing is to be cut.
CutOffset_T SizeCutOffset(const std::string& Name, int64_t Size, int64_t Keep);

} // namespace qv
