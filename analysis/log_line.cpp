#include "analysis/log_line.h"

#include <algorithm>
#include <optional>

#include "analysis/line_columns.h"
#include "analysis/log_state.h"
#include "analysis/month_name.h"
#include "analysis/sd_pattern.h"
#include "foundation/dates.h"

namespace qv {

using cols::At;
using cols::Ch;

namespace {

constexpr std::string_view DASHES10 = "----------";
constexpr std::string_view COMING_UP = "coming up.";

bool IsTimeSep(char C) {
    return C == ',' || C == '.' || C == ':';
}

uint16_t DaysInMonth(int Month) {
    static constexpr uint16_t days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return days[Month - 1];
}

// The raw parts read from a line; a part that is no number stays unset.
struct RawDate {
    std::optional<int32_t> Day;
    std::optional<int32_t> Month;
    std::optional<int32_t> Year; // unset: the line carries no year
};

RawDate Parts(std::string_view Line, int DayCol, int MonthCol, bool MonthIsName, int YearCol) {
    RawDate d;
    d.Day = cols::NumberAt(Line, DayCol, 2);
    if (MonthIsName) {
        if (const uint8_t m = MonthFromName(cols::Slice(Line, MonthCol, 3))) d.Month = m;
    } else {
        d.Month = cols::NumberAt(Line, MonthCol, 2);
    }
    if (YearCol > 0) d.Year = cols::NumberAt(Line, YearCol, 2);
    return d;
}

// A checked date: day and month in range, the year mod 100 (YEAR_UNKNOWN
// when missing or not a number).
bool ToDate(const RawDate& Raw, Date_T& Date) {
    if (!Raw.Day || !Raw.Month) return false;
    const int32_t month = *Raw.Month;
    const int32_t day = *Raw.Day;
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(month)) return false;
    Date.Day = static_cast<uint16_t>(day);
    Date.Month = static_cast<uint16_t>(month);
    Date.Year =
        (Raw.Year && *Raw.Year >= 0) ? static_cast<uint16_t>(*Raw.Year % 100) : YEAR_UNKNOWN;
    return true;
}

// ---- Mailer kinds ----

// McMail writes two layouts: "# hh:mm:ss msg" (message at 12) and the
// Binkley-like "+ dd Mon hh:mm:ss MCM msg" (message at 24).
enum class MmLayout { None, Short, Long };

MmLayout McMailLayout(std::string_view Line) {
    if (Ch(Line, 2) == ' ' && Ch(Line, 5) == ':' && Ch(Line, 8) == ':') return MmLayout::Short;
    if (Ch(Line, 5) == ' ' && Ch(Line, 12) == ':' && Ch(Line, 19) == 'M') return MmLayout::Long;
    return MmLayout::None;
}

bool MailerValidTest(std::string_view Line, uint8_t Type, uint8_t& C) {
    switch (Type) {
    case MAILER_MSD:
        return IsSdMailerValidLine(Line);
    case MAILER_MD:
    case MAILER_FD:
    case MAILER_IM:
        return Ch(Line, 2) == ' ' && IsTimeSep(Ch(Line, 5)) && IsTimeSep(Ch(Line, 8));
    case MAILER_BINK:
        if (Ch(Line, 2) != ' ' || Ch(Line, 9) != ' ' ||
            (Ch(Line, 15) != '.' && Ch(Line, 15) != ':'))
            return false;
        if (Ch(Line, 19) == 'B') C = 24;
        if (Ch(Line, 22) == 'B') C = 27;
        return true;
    case MAILER_CL:
    case MAILER_XM:
        return Ch(Line, 2) == ' ' && Ch(Line, 9) == ' ' && Ch(Line, 15) == ':' &&
               Ch(Line, 19) == (Type == MAILER_CL ? 'C' : 'X');
    case MAILER_TM:
        return Ch(Line, 3) == '/' && Ch(Line, 6) == ' ' && Ch(Line, 9) == ':' &&
               Ch(Line, 12) == ':';
    case MAILER_MM:
        switch (McMailLayout(Line)) {
        case MmLayout::Short:
            C = 12;
            return true;
        case MmLayout::Long:
            C = 24;
            return true;
        case MmLayout::None:
            return false;
        }
        return false;
    case MAILER_UU:
        return Ch(Line, 3) == ':' && Ch(Line, 6) == ':' && Ch(Line, 9) == ' ';
    case MAILER_ARG:
        if (Ch(Line, 5) != '-' || Ch(Line, 9) != '-') return false;
        if (Ch(Line, 12) == ' ') C = 22;
        if (Ch(Line, 14) == ' ') C = 24;
        return true;
    case MAILER_UUPC:
        return Ch(Line, 3) == '/' && Ch(Line, 6) == '-' && Ch(Line, 9) == ':' &&
               Ch(Line, 12) == ' ';
    default:
        return false;
    }
}

bool MailerDatePattern(std::string_view Line, uint8_t Type, uint8_t& C) {
    switch (Type) {
    case MAILER_MSD:
        return IsSdMailerDateLine(Line);
    case MAILER_MD:
    case MAILER_FD:
    case MAILER_IM:
        return At(Line, 1, DASHES10) && Ch(Line, 19) == ' ' && Ch(Line, 23) == ' ';
    case MAILER_MM:
        if (!MailerValidTest(Line, Type, C)) return false;
        return C != 12 || cols::Contains(Line, COMING_UP);
    case MAILER_UU:
        return At(Line, 10, "FX UUCICO") && Ch(Line, 25) == ' ' && Ch(Line, 29) == ' ';
    default:
        return MailerValidTest(Line, Type, C);
    }
}

// Reads the date of a line that passed MailerDatePattern (C as it left it).
bool MailerDateFields(std::string_view Line, uint8_t Type, uint8_t C, Date_T& Date) {
    switch (Type) {
    case MAILER_MSD: {
        Date_T d{0, 0, YEAR_UNKNOWN};
        ParseSdDate(Line, MailerSd.Date, d.Day, d.Month, d.Year);
        RawDate raw{d.Day, d.Month, std::nullopt};
        if (d.Year != YEAR_UNKNOWN) raw.Year = d.Year;
        return ToDate(raw, Date);
    }
    case MAILER_MD:
    case MAILER_FD:
    case MAILER_IM: {
        // A four-digit year ends in columns 26-27; a two-digit one is followed by ','.
        const int yearCol = (Line.size() > 25 && Ch(Line, 26) != ',') ? 26 : 24;
        return ToDate(Parts(Line, 17, 20, true, yearCol), Date);
    }
    case MAILER_BINK:
    case MAILER_CL:
    case MAILER_XM:
        return ToDate(Parts(Line, 3, 6, true, 0), Date);
    case MAILER_TM:
        return ToDate(Parts(Line, 1, 4, false, 0), Date);
    case MAILER_MM: {
        if (C != 12) return ToDate(Parts(Line, 3, 6, true, 0), Date);
        const size_t pos = Line.find(COMING_UP);
        if (pos == std::string_view::npos) return false;
        const int p = static_cast<int>(pos) + 1 + 12;
        return ToDate(Parts(Line, p, p + 3, true, p + 9), Date);
    }
    case MAILER_UU: {
        const size_t dash = Line.find('-');
        if (dash == std::string_view::npos) return false;
        const int p = static_cast<int>(dash) + 1;
        return ToDate(Parts(Line, p + 10, p + 6, true, p + 24), Date);
    }
    case MAILER_ARG:
        return ToDate(Parts(Line, 3, 6, true, C == 24 ? 12 : 10), Date);
    case MAILER_UUPC:
        return ToDate(Parts(Line, 4, 1, false, 0), Date);
    default:
        return false;
    }
}

bool ReadMailerDate(std::string_view Line, uint8_t Type, uint8_t& Column, Date_T& Date) {
    if (Line.size() < Column) return false;
    if (!MailerDatePattern(Line, Type, Column)) return false;
    return MailerDateFields(Line, Type, Column, Date);
}

// The year rule for a line without a year; without a given Today the clock
// is read, and only for such a line.
void GuessMissingYear(Date_T& Date, const Date_T* Today) {
    if (Date.Year == YEAR_UNKNOWN) ApplyYearRule(Date, Today ? *Today : GetToday());
}

// The built-in kinds guess a missing year; a user-described log keeps it unknown.
bool MailerDate(std::string_view Line, uint8_t Type, Date_T& Date, uint8_t& Column,
                const Date_T* Today) {
    Date_T d;
    if (!ReadMailerDate(Line, Type, Column, d)) return false;
    if (Type != MAILER_MSD) GuessMissingYear(d, Today);
    Date = d;
    return true;
}

std::string Limited(std::string_view Text, size_t MaxLen) {
    return std::string(Text.substr(0, MaxLen));
}

// ---- BBS kinds ----

bool BbsValidTest(std::string_view Line, uint8_t Type, uint8_t& C) {
    switch (Type) {
    case BBS_BSD:
        return IsSdBbsValidLine(Line);
    case BBS_RA:
    case BBS_ELE:
        if (Type == BBS_RA ? Ch(Line, 1) != '>' : Ch(Line, 2) != ' ') return false;
        if (Ch(Line, 5) == ':' && Ch(Line, 8) == ':')
            C = 13;
        else if (Ch(Line, 12) == ':' && Ch(Line, 15) == ':')
            C = 24;
        return true;
    case BBS_PRO:
        return Ch(Line, 3) == '-' && Ch(Line, 7) == '-' && Ch(Line, 13) == ':' &&
               Ch(Line, 16) == ':';
    case BBS_MAX: {
        const bool valid =
            Ch(Line, 2) == ' ' && Ch(Line, 5) == ' ' && Ch(Line, 12) == ':' && Ch(Line, 15) == ':';
        const size_t max = Line.find("MAX");
        if (max != std::string_view::npos && max + 6 <= 255) C = static_cast<uint8_t>(max + 6);
        return valid;
    }
    case BBS_SB:
        return Ch(Line, 3) == '-' && Ch(Line, 7) == '-' && Ch(Line, 13) == ':';
    case BBS_CC:
        return Ch(Line, 1) == '#' && Ch(Line, 5) == ':' && Ch(Line, 8) == ':';
    case BBS_PCB:
        return Ch(Line, 3) == '-' && Ch(Line, 6) == '-' && Ch(Line, 10) == '(';
    case BBS_SG:
        return Ch(Line, 3) == ':' && Ch(Line, 7) == 'm' && Ch(Line, 8) == ' ';
    default:
        return false;
    }
}

bool BbsDatePattern(std::string_view Line, uint8_t Type, uint8_t& C) {
    switch (Type) {
    case BBS_BSD:
        return IsSdBbsDateLine(Line);
    case BBS_RA:
    case BBS_ELE:
        if (At(Line, 1, DASHES10)) {
            C = 13;
            return true;
        }
        return BbsValidTest(Line, Type, C) && Ch(Line, 5) == '-';
    case BBS_CC:
        if (!At(Line, 1, DASHES10)) return false;
        C = 13;
        return true;
    case BBS_SG:
        if (!At(Line, 1, "-------  ")) return false;
        C = 10;
        return true;
    default:
        return BbsValidTest(Line, Type, C);
    }
}

// Shotgun: "... starting up: <weekday> <Month> <dd> <yyyy>": the month from
// the second word, then day and year at columns 1-2 and 6-7 of the rest.
bool ShotgunDate(std::string_view Line, Date_T& Date) {
    constexpr std::string_view STARTING = "starting up:";
    const size_t at = Line.find(STARTING);
    if (at == std::string_view::npos) return false;
    std::string_view rest = Line.substr(at + STARTING.size());
    TakeWord(rest);
    const std::string_view monthWord = TakeWord(rest);
    RawDate raw;
    if (const uint8_t m = MonthFromEnglishName(monthWord.substr(0, 3))) raw.Month = m;
    raw.Day = cols::NumberAt(rest, 1, 2);
    raw.Year = cols::NumberAt(rest, 6, 2);
    return ToDate(raw, Date);
}

bool BbsDateFields(std::string_view Line, uint8_t Type, uint8_t C, Date_T& Date) {
    switch (Type) {
    case BBS_BSD: {
        Date_T d{0, 0, YEAR_UNKNOWN};
        ParseSdDate(Line, BbsSd.Date, d.Day, d.Month, d.Year);
        RawDate raw{d.Day, d.Month, std::nullopt};
        if (d.Year != YEAR_UNKNOWN) raw.Year = d.Year;
        return ToDate(raw, Date);
    }
    case BBS_RA:
    case BBS_ELE:
        if (C == 13) return ToDate(Parts(Line, 17, 20, true, 24), Date);
        if (C == 24) return ToDate(Parts(Line, 3, 6, true, 0), Date);
        return false;
    case BBS_PRO:
    case BBS_SB:
        return ToDate(Parts(Line, 1, 4, true, 8), Date);
    case BBS_MAX:
        return ToDate(Parts(Line, 3, 6, true, 0), Date);
    case BBS_CC:
        return ToDate(Parts(Line, 17, 20, true, 24), Date);
    case BBS_PCB:
        return ToDate(Parts(Line, 4, 1, false, 7), Date);
    case BBS_SG:
        return ShotgunDate(Line, Date);
    default:
        return false;
    }
}

bool ReadBbsDate(std::string_view Line, uint8_t Type, uint8_t& Column, Date_T& Date) {
    if (Line.size() <= 9) return false;
    if (!BbsDatePattern(Line, Type, Column)) return false;
    return BbsDateFields(Line, Type, Column, Date);
}

bool BbsDate(std::string_view Line, uint8_t Type, Date_T& Date, uint8_t& Column,
             const Date_T* Today) {
    Date_T d;
    if (!ReadBbsDate(Line, Type, Column, d)) return false;
    if (Type != BBS_BSD) GuessMissingYear(d, Today);
    Date = d;
    return true;
}

// "hh:mm" with 'a' or 'p' behind it, as a 24-hour time with ":59".
LineTime_T ShotgunTime(std::string_view Line) {
    LineTime_T t = LineTime_T::OfMinutes(cols::Slice(Line, 1, 5));
    const auto hour = cols::NumberAt(Line, 1, 2);
    if (!hour || *hour < 1 || *hour > 12 || !(Ch(Line, 2) >= '0' && Ch(Line, 2) <= '9')) return t;
    int h = *hour % 12; // 12 am is midnight, 12 pm noon
    if (Ch(Line, 6) == 'p') h += 12;
    t.Chars[0] = static_cast<char>('0' + h / 10);
    t.Chars[1] = static_cast<char>('0' + h % 10);
    return t;
}

// ---- Fax kinds ----

bool FaxValidTest(std::string_view Line, FaxLog_T Kind) {
    if (Line.size() <= 9) return false;
    switch (Kind) {
    case FaxLog_T::bgfax:
        return Ch(Line, 3) == ':' && Ch(Line, 6) == ':' && Ch(Line, 9) == ' ';
    case FaxLog_T::tm:
        return Ch(Line, 3) == '/' && Ch(Line, 9) == ':';
    default:
        return false;
    }
}

bool FaxDatePattern(std::string_view Line, FaxLog_T Kind) {
    if (Kind == FaxLog_T::bgfax) {
        if (Line.size() <= 9) return false;
        return At(Line, 1, "--------") || At(Line, 1, "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4");
    }
    return FaxValidTest(Line, Kind);
}

} // namespace

// ---- Current log -------------------------------------------------------------

uint8_t MailerTypeColumn(uint8_t Type) {
    switch (Type) {
    case MAILER_MD:
    case MAILER_FD:
    case MAILER_IM:
    case MAILER_UUPC:
        return 13;
    case MAILER_BINK:
    case MAILER_XM:
    case MAILER_CL:
        return 24;
    case MAILER_TM:
        return 16;
    case MAILER_MM:
        return 12;
    case MAILER_UU:
        return 10;
    case MAILER_ARG:
        return 22;
    default:
        return 1;
    }
}

void SetMailerLogType(uint8_t Type) {
    CurMailerType = Type;
    MsgColumn = MailerTypeColumn(Type);
}

void SetBbsLogType(uint8_t Type) {
    CurBbsType = Type;
    switch (Type) {
    case BBS_RA:
    case BBS_CC:
        BbsColumn = 13;
        break;
    case BBS_PRO:
        BbsColumn = 20;
        break;
    case BBS_MAX:
        BbsColumn = 24;
        break;
    case BBS_SB:
        BbsColumn = 18;
        break;
    case BBS_SG:
        BbsColumn = 10;
        break;
    case BBS_PCB:
        break;
    default:
        BbsColumn = 1;
        break;
    }
}

// ---- Mailer logs ---------------------------------------------------------------

bool IsMailerValidLine(std::string_view Line, uint8_t Type, uint8_t& Column) {
    if (Line.size() < Column) return false;
    return MailerValidTest(Line, Type, Column);
}

bool IsMailerDateLine(std::string_view Line, uint8_t Type, uint8_t& Column) {
    Date_T ignored;
    return ReadMailerDate(Line, Type, Column, ignored);
}

bool IsMailerLogLine(std::string_view Line, uint8_t Type, uint8_t& Column) {
    return IsMailerValidLine(Line, Type, Column) || IsMailerDateLine(Line, Type, Column);
}

bool ParseMailerDate(std::string_view Line, uint8_t Type, Date_T& Date, uint8_t& Column,
                     const Date_T& Today) {
    return MailerDate(Line, Type, Date, Column, &Today);
}

bool ParseMailerDate(std::string_view Line, uint8_t Type, Date_T& Date, uint8_t& Column) {
    return MailerDate(Line, Type, Date, Column, nullptr);
}

LineTime_T GetLineTime(std::string_view Line, uint8_t Type, uint8_t Column) {
    switch (Type) {
    case MAILER_MSD:
        return GetSdTime(Line, MailerSd.TimeColumn, MailerSd.TimeLength);
    case MAILER_MD:
    case MAILER_FD:
    case MAILER_IM:
        return LineTime_T::Of(cols::Slice(Line, 3, 8));
    case MAILER_BINK:
    case MAILER_CL:
    case MAILER_XM:
        return LineTime_T::Of(cols::Slice(Line, 10, 8));
    case MAILER_TM:
        return LineTime_T::Of(cols::Slice(Line, 7, 8));
    case MAILER_MM:
        return LineTime_T::Of(cols::Slice(Line, Column == 12 ? 3 : 10, 8));
    case MAILER_UU:
        return LineTime_T::Of(cols::Slice(Line, 1, 8));
    case MAILER_ARG:
        return LineTime_T::Of(cols::Slice(Line, Column == 22 ? 13 : 15, 8));
    case MAILER_UUPC:
        return LineTime_T::OfMinutes(cols::Slice(Line, 7, 5));
    default:
        return {};
    }
}

LineTime_T GetLineTime(std::string_view Line, uint8_t Type) {
    return GetLineTime(Line, Type, MsgColumn);
}

bool MakeSameDateKey(std::string_view Ref, uint8_t Type, uint8_t Column, SameDateKey_T& Key) {
    Key = SameDateKey_T{};
    // The columns of the date (MailerDateFields) and those of the valid-line
    // test (MailerValidTest, which is these kinds' date-line test too), and
    // where their start line (ParseMailerVersion) begins.
    std::string_view cols;
    std::string sdCols;
    switch (Type) {
    case MAILER_MSD:
        // A mailer name sign at a column with no text takes every line.
        if (!SdDateKeyColumns(MailerSd, SameDateKey_T::SPAN, sdCols) ||
            (MailerSd.MailerNameSign.Column > 0 && SdSignText(MailerSd.MailerNameSign).empty())) {
            return false;
        }
        cols = sdCols;
        break;
    case MAILER_BINK:
        cols = "\x02\x03\x04\x05\x06\x07\x08\x09\x0f\x13\x16";
        break;
    case MAILER_CL:
    case MAILER_XM:
        cols = "\x02\x03\x04\x05\x06\x07\x08\x09\x0f\x13";
        break;
    case MAILER_ARG:
        // The year stands at 10 or 12 as columns 12 and 14 choose.
        cols = "\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e";
        break;
    case MAILER_TM:
    case MAILER_UUPC:
        cols = "\x01\x02\x03\x04\x05\x06\x09\x0c";
        break;
    default:
        return false;
    }
    if (Column == 0) {
        return false;
    }
    size_t furthest = 0;
    for (char c : cols) {
        furthest = std::max(furthest, size_t(c));
    }
    const size_t length = std::max<size_t>(furthest, Column);
    if (length == 0 || Ref.size() < length) {
        return false;
    }
    std::array<unsigned char, SameDateKey_T::SPAN> mask{};
    for (char c : cols) {
        mask[size_t(c) - 1] = 0xFF;
    }
    std::memcpy(Key.Mask.data(), mask.data(), mask.size());
    std::memcpy(Key.Bytes.data(), Ref.data(), std::min(Ref.size(), SameDateKey_T::SPAN));
    for (size_t i = 0; i < Key.Bytes.size(); ++i) {
        Key.Bytes[i] &= Key.Mask[i];
    }
    switch (Type) {
    case MAILER_BINK:
    case MAILER_CL: // "begin," or "starte"
        Key.VersionAt = size_t(Column) - 1;
        Key.VersionChars = {'b', 's'};
        break;
    case MAILER_XM: // "Xenia"
        Key.VersionAt = size_t(Column) - 1;
        Key.VersionChars = {'X', 'X'};
        break;
    case MAILER_TM: // "T-Mail"
        Key.VersionAt = 15;
        Key.VersionChars = {'T', 'T'};
        break;
    case MAILER_UUPC: // "UUCICO:" in any case
        Key.VersionAt = size_t(Column) - 1;
        Key.VersionChars = {'U', 'u'};
        break;
    case MAILER_MSD: // its sign, where it stands or anywhere
        Key.Names = SdSignText(MailerSd.MailerNameSign);
        break;
    default: // Argus names itself on every date line, Ref included
        break;
    }
    Key.Length = std::max(length, Key.VersionAt != SIZE_MAX ? Key.VersionAt + 1 : 0);
    return true;
}

bool ParseMailerVersion(std::string_view Line, uint8_t Type, std::string& Version, size_t MaxLen,
                        uint8_t& Column) {
    const int C = Column;
    auto onDateLine = [&]() {
        uint8_t c = Column;
        return IsMailerDateLine(Line, Type, c);
    };
    std::optional<std::string_view> found;
    switch (Type) {
    case MAILER_MSD:
        if (MatchSdPattern(Line, MailerSd.MailerNameSign))
            found = ExtractSdField(Line, MailerSd.MailerName);
        break;
    case MAILER_MD:
    case MAILER_FD:
        if (onDateLine()) found = cols::CutAt(cols::From(Line, 28), ";");
        break;
    case MAILER_IM:
        if (onDateLine()) found = "InterMail";
        break;
    case MAILER_BINK:
    case MAILER_CL:
        if (At(Line, C, "begin,") || At(Line, C, "starte"))
            found = cols::CutAt(cols::From(Line, C + 7), ";");
        break;
    case MAILER_XM:
        if (At(Line, C, "Xenia")) found = cols::CutAt(cols::From(Line, C), ";");
        break;
    case MAILER_TM:
        if (At(Line, 16, "T-Mail")) found = cols::CutAt(cols::From(Line, 16), ",");
        break;
    case MAILER_MM: {
        const size_t pos = Line.find(COMING_UP);
        if (pos == std::string_view::npos) break;
        // Up to two columns before the text: empty when that lies before C.
        const int end = static_cast<int>(pos);
        found = cols::Slice(Line, C, end - C);
        break;
    }
    case MAILER_UU:
        if (onDateLine()) found = cols::CutAt(cols::From(Line, 10), " - ");
        break;
    case MAILER_ARG:
        found = "Argus";
        break;
    case MAILER_UUPC:
        if (cols::AtNoCase(Line, C, "UUCICO:")) found = cols::CutAt(cols::From(Line, C + 8), " (");
        break;
    default:
        break;
    }
    if (!found) return false;
    Version = Limited(*found, MaxLen);
    return true;
}

// ---- BBS logs ------------------------------------------------------------------

bool IsBbsValidLine(std::string_view Line, uint8_t Type, uint8_t& Column) {
    if (Line.size() <= 9) return false;
    return BbsValidTest(Line, Type, Column);
}

bool IsBbsDateLine(std::string_view Line, uint8_t Type, uint8_t& Column) {
    Date_T ignored;
    return ReadBbsDate(Line, Type, Column, ignored);
}

bool ParseBbsDate(std::string_view Line, uint8_t Type, Date_T& Date, uint8_t& Column,
                  const Date_T& Today) {
    return BbsDate(Line, Type, Date, Column, &Today);
}

bool ParseBbsDate(std::string_view Line, uint8_t Type, Date_T& Date, uint8_t& Column) {
    return BbsDate(Line, Type, Date, Column, nullptr);
}

LineTime_T GetBbsLineTime(std::string_view Line, uint8_t Type, const LineTime_T& Default,
                          uint8_t& Column) {
    if (!IsBbsValidLine(Line, Type, Column)) return Default;
    switch (Type) {
    case BBS_BSD:
        return GetSdTime(Line, BbsSd.TimeColumn, BbsSd.TimeLength);
    case BBS_RA:
    case BBS_ELE:
        if (Column == 13) return LineTime_T::Of(cols::Slice(Line, 3, 8));
        if (Column == 24) return LineTime_T::Of(cols::Slice(Line, 10, 8));
        return Default;
    case BBS_PRO:
        return LineTime_T::Of(cols::Slice(Line, 11, 8));
    case BBS_MAX:
        return LineTime_T::Of(cols::Slice(Line, 10, 8));
    case BBS_SB:
    case BBS_PCB:
        return LineTime_T::OfMinutes(cols::Slice(Line, 11, 5));
    case BBS_CC:
        return LineTime_T::Of(cols::Slice(Line, 3, 8));
    case BBS_SG:
        if (Ch(Line, 6) == 'a' || Ch(Line, 6) == 'p') return ShotgunTime(Line);
        return Default;
    default:
        return Default;
    }
}

// ---- Fax text logs -------------------------------------------------------------

bool IsFaxValidLine(std::string_view Line, FaxLog_T Kind) {
    return FaxValidTest(Line, Kind);
}

bool IsFaxDateLine(std::string_view Line, FaxLog_T Kind) {
    Date_T ignored;
    return ParseFaxDate(Line, Kind, ignored);
}

bool ParseFaxDate(std::string_view Line, FaxLog_T Kind, Date_T& Date) {
    if (!FaxDatePattern(Line, Kind)) return false;
    if (Kind == FaxLog_T::bgfax) return ToDate(Parts(Line, 14, 11, false, 17), Date);
    return ToDate(Parts(Line, 1, 4, false, 0), Date);
}

LineTime_T GetFaxLineTime(std::string_view Line, FaxLog_T Kind) {
    if (!FaxValidTest(Line, Kind)) return {};
    return LineTime_T::Of(cols::Slice(Line, Kind == FaxLog_T::bgfax ? 1 : 7, 8));
}

bool IsFaxReceivedLine(FaxLog_T Kind, std::string_view Line, uint8_t MailerColumn) {
    switch (Kind) {
    case FaxLog_T::bgfax:
        return At(Line, 11, "Fax saved");
    case FaxLog_T::tm:
        return At(Line, MailerColumn, "Fax document received");
    default:
        return false;
    }
}

bool IsFaxReceivedLine(FaxLog_T Kind, std::string_view Line) {
    return IsFaxReceivedLine(Kind, Line, MsgColumn);
}

// ---- Any log -------------------------------------------------------------------

bool ParseLineDate(std::string_view Line, uint8_t TypeCode, Date_T& Date, const Date_T& Today) {
    if (Line.empty()) return false;
    if (TypeCode < 50) {
        uint8_t column = MsgColumn;
        return ParseMailerDate(Line, TypeCode, Date, column, Today);
    }
    if (TypeCode < 100) {
        uint8_t column = BbsColumn;
        return ParseBbsDate(Line, static_cast<uint8_t>(TypeCode - 50), Date, column, Today);
    }
    if (TypeCode == 101) return ParseFaxDate(Line, FaxLog_T::bgfax, Date);
    return false;
}

bool ParseLineDate(std::string_view Line, uint8_t TypeCode, Date_T& Date) {
    return ParseLineDate(Line, TypeCode, Date, GetToday());
}

void ApplyYearRule(Date_T& Date, const Date_T& Today) {
    if (Date.Year == YEAR_UNKNOWN) {
        const bool notAfterToday =
            Date.Month < Today.Month || (Date.Month == Today.Month && Date.Day <= Today.Day);
        Date.Year = static_cast<uint16_t>(notAfterToday ? Today.Year : Today.Year - 1);
    }
    Date.Year = static_cast<uint16_t>(Date.Year % 100);
}

} // namespace qv
