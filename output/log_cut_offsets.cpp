#include "output/log_cut_offsets.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "analysis/log_line.h"
#include "analysis/log_reader.h"
#include "analysis/log_state.h"
#include "config/log_types.h"
#include "foundation/dates.h"
#include "foundation/unique_fd.h"

namespace qv {

namespace {

// The reader stops at the end of the file or at a read error; only a stop
// before the end it saw at the start (a final ^Z aside) is an error.
bool StoppedEarly(const LogReader& Reader, int64_t SizeAtStart) {
    return Reader.Position() + 1 < SizeAtStart;
}

constexpr char EOF_MARK = '\x1a';

// What begins every date line of FrontDoor, D'Bridge and InterMail logs.
constexpr std::string_view DATE_DASHES = "----------";

bool IsLineEnd(char C) {
    return C == '\r' || C == '\n';
}

// Pos is where a line begins: the start of the file, or right after a line
// end (a CR followed by LF ends only with the LF; one ^Z after a line end
// belongs to it). False also when the bytes cannot be read.
bool IsLineStart(int Fd, int64_t Pos) {
    if (Pos <= 0) return true;
    const int64_t From = Pos >= 2 ? Pos - 2 : 0;
    char B[3] = {0, 0, 0};
    const ssize_t N = ::pread(Fd, B, sizeof B, From);
    const size_t Prev = size_t(Pos - 1 - From); // index of the byte before Pos
    if (N < ssize_t(Prev + 1)) return false;
    const char Before = B[Prev];
    const bool HasCur = N > ssize_t(Prev + 1);
    const char Cur = HasCur ? B[Prev + 1] : 0;
    if (Before == EOF_MARK) return Prev > 0 && IsLineEnd(B[Prev - 1]);
    if (!IsLineEnd(Before)) return false;
    if (HasCur && Cur == EOF_MARK) return false;
    return !(Before == '\r' && HasCur && Cur == '\n');
}

// The file's last byte is a ^Z alone on its line: the reader takes it for the
// end-of-file mark, not a line, so the log ends with the line end before it.
bool EndsWithMarkLine(int Fd, int64_t Size) {
    char Last = 0;
    return Size >= 1 && ::pread(Fd, &Last, 1, Size - 1) == 1 && Last == EOF_MARK &&
           IsLineStart(Fd, Size - 1);
}

} // namespace

int32_t LogDayNumber(Date_T Date, const Date_T& Today) {
    if (Date.Year == YEAR_UNKNOWN) ApplyYearRule(Date, Today);
    const int32_t TodayYear = Today.Year;
    const int32_t Back = ((TodayYear % 100) - int32_t(Date.Year % 100) + 100) % 100;
    return DateToDayNumber(Date.Day, Date.Month, TodayYear - Back);
}

LogAge_T MeasureLogAge(const std::string& Name, uint8_t TypeCode, const Date_T& Today) {
    LogAge_T Result;
    LogReader Reader;
    if (!Reader.Open(Name)) {
        Result.Status = AgeStatus_T::NotOpened;
        return Result;
    }
    std::string_view Line;
    Date_T Date;
    while (Reader.ReadLine(Line)) {
        // Blank lines (a collapsing cut leaves the head's rest so) are no
        // lines of any kind: a log of nothing else is empty, not undated.
        if (Line.find_first_not_of(' ') == std::string_view::npos) continue;
        ++Result.Lines;
        if (!ParseLineDate(Line, TypeCode, Date, Today)) continue;
        if (!IsCalendarDate(Date.Day, Date.Month, Date.Year)) continue;
        const int32_t Age =
            DateToDayNumber(Today.Day, Today.Month, Today.Year) - LogDayNumber(Date, Today);
        Result.Days = Age > 0 ? Age : 0;
        return Result;
    }
    Result.Status = AgeStatus_T::NoDate;
    return Result;
}

int32_t AgeOfLog(const std::string& Name, uint8_t TypeCode, const Date_T& Today) {
    return MeasureLogAge(Name, TypeCode, Today).Days;
}

CutOffset_T DayCutOffset(const std::string& Name, uint8_t TypeCode, int32_t CutDays,
                         const Date_T& Today) {
    CutOffset_T Result;
    LogReader Reader;
    const UniqueFd Fd(::open(Name.c_str(), O_RDONLY | O_CLOEXEC));
    if (!Fd || !Reader.Open(Name)) {
        Result.Status = ScanStatus_T::NotOpened;
        return Result;
    }
    Result.Size = Reader.FileSize();
    Result.File = FileIdOf(Name);
    const int32_t FirstKept = DateToDayNumber(Today.Day, Today.Month, Today.Year) - CutDays;
    const bool Mailer = TypeCode < 50;
    const bool DashDated = TypeCode == MAILER_FD || TypeCode == MAILER_MD || TypeCode == MAILER_IM;
    const int64_t Limit = Reader.FileSize();
    Date_T Date;
    uint8_t Column = 0;
    // Whether Line carries a date of the log's kind (into Date).
    auto Dated = [&](std::string_view Line) {
        Column = MsgColumn;
        return Mailer ? !Line.empty() && ParseMailerDate(Line, TypeCode, Date, Column, Today)
                      : ParseLineDate(Line, TypeCode, Date, Today);
    };
    auto Stays = [&] {
        return IsCalendarDate(Date.Day, Date.Month, Date.Year) &&
               LogDayNumber(Date, Today) >= FirstKept;
    };
    std::string_view Line;

    // What is cut away is not read: the first day that stays is found by
    // halving, from the dates of a few lines (a log's dates rise), down to a
    // stretch of SEARCH_STRETCH bytes, which is read line by line below. At
    // a point, the first line from there on that carries a calendar date
    // tells: it stays (the first line that stays lies before it, or is it),
    // or it does not (that line starts no earlier than the cut).
    constexpr int64_t SEARCH_STRETCH = 1 << 20;
    int64_t From = 0, Until = Limit;
    while (Until - From > SEARCH_STRETCH) {
        const int64_t Mid = From + (Until - From) / 2;
        Reader.Seek(Mid);
        if (!IsLineStart(Fd.Get(), Mid)) Reader.ReadLine(Line); // the rest of a line
        bool Found = false;
        while (!Found && Reader.ReadLine(Line)) {
            Found = Dated(Line) && IsCalendarDate(Date.Day, Date.Month, Date.Year);
            if (!Found && DashDated) Reader.SkipLinesWithout(DATE_DASHES, 0, Limit);
        }
        if (Found && !Stays())
            From = Reader.LineOffset();
        else
            Until = Mid;
    }

    Reader.Seek(From);
    bool SeenDate = false; // a dated line was read; Keep holds its verdict
    bool Keep = false;
    bool Content = From > 0;
    // The lines that cannot change the verdict are passed over as the day
    // scan of the index passes them, not read one by one: in a log that
    // writes its dates on dash lines of their own, every line without the
    // dashes; in one that dates every line, the lines that repeat the date
    // of the dated line before.
    SameDateKey_T Key;
    while (Reader.ReadLine(Line)) {
        if (!Content) {
            // The blank lines a collapsing cut left in place of the head's rest.
            Content = Line.find_first_not_of(' ') != std::string_view::npos;
            if (!Content) {
                Result.Blank = Reader.Position();
                continue;
            }
        }
        const bool HasDate = Dated(Line);
        if (HasDate) {
            SeenDate = true;
            Keep = Stays();
        }
        if (SeenDate && Keep) {
            Result.Offset = Reader.LineOffset();
            return Result;
        }
        if (DashDated) {
            Reader.SkipLinesWithout(DATE_DASHES, 0, Limit);
        } else if (Mailer && HasDate && MakeSameDateKey(Line, TypeCode, Column, Key)) {
            int64_t Unused = -1;
            Reader.SkipLinesRepeating(Key, {}, {}, Limit, Unused);
        }
    }
    if (StoppedEarly(Reader, Result.Size)) {
        Result.Status = ScanStatus_T::ReadError;
        return Result;
    }
    // Everything read goes (a final ^Z with it).
    Result.Offset = std::max(Reader.Position(), Result.Size);
    return Result;
}

CutOffset_T SizeCutOffset(const std::string& Name, int64_t Size, int64_t Keep) {
    CutOffset_T Result;
    Result.Size = Size;
    if (Keep >= Size) return Result;
    LogReader Reader;
    const UniqueFd Fd(::open(Name.c_str(), O_RDONLY | O_CLOEXEC));
    if (!Fd || !Reader.Open(Name)) {
        Result.Status = ScanStatus_T::NotOpened;
        return Result;
    }
    Result.File = FileIdOf(Name);
    const int64_t At = Size - (Keep > 0 ? Keep : 0);
    if (IsLineStart(Fd.Get(), At)) {
        Result.Offset = At;
        return Result;
    }
    // The point is the ^Z after a line end: it belongs to that line end, and
    // the next line starts right after it (the reader would take the ^Z for
    // the start of a line and keep the line before as well).
    if (At + 1 <= Size && IsLineStart(Fd.Get(), At + 1)) {
        Result.Offset = At + 1;
        return Result;
    }
    if (At == Size && EndsWithMarkLine(Fd.Get(), Size)) {
        Result.Offset = Size;
        return Result;
    }
    std::string_view Line;
    Reader.Seek(At);
    while (Reader.ReadLine(Line)) {
        if (IsLineStart(Fd.Get(), Reader.Position())) {
            Result.Offset = Reader.Position();
            return Result;
        }
    }
    // No line end after the point: the last line stays whole.
    Reader.Seek(At);
    Reader.ReadPrevLine(Line);
    Result.Offset = Reader.Position();
    return Result;
}

} // namespace qv
