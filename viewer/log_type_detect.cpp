#include "viewer/log_type_detect.h"

#include <array>
#include <string>
#include <vector>

#include "analysis/log_line.h"
#include "analysis/log_reader.h"
#include "analysis/log_state.h"

namespace qv {

namespace {

// The order the kinds are tried in: a later kind could misread an earlier
// kind's date lines.
constexpr std::array<uint8_t, 18> DETECT_ORDER = {1,  3,  2,  4,  5,  6,  7,  8,  9,
                                                  10, 11, 51, 52, 53, 54, 55, 56, 101};

// The current-log state the type tests read, put back as it was.
class SavedLogState {
  public:
    SavedLogState()
        : mailer_(CurMailerType), msg_(MsgColumn), bbs_(CurBbsType), bbsColumn_(BbsColumn) {}
    ~SavedLogState() {
        CurMailerType = mailer_;
        MsgColumn = msg_;
        CurBbsType = bbs_;
        BbsColumn = bbsColumn_;
    }
    SavedLogState(const SavedLogState&) = delete;
    SavedLogState& operator=(const SavedLogState&) = delete;

  private:
    uint8_t mailer_, msg_, bbs_, bbsColumn_;
};

} // namespace

uint8_t DateColumnOf(uint8_t Code) {
    SavedLogState Saved;
    if (Code < 50) return MailerTypeColumn(Code);
    if (Code < 100) {
        SetBbsLogType(static_cast<uint8_t>(Code - 50));
        return BbsColumn;
    }
    return 1;
}

bool ParseViewerDate(std::string_view Line, uint8_t Code, uint8_t Column, Date_T& Date) {
    if (Line.empty()) return false;
    if (Code < 50) return ParseMailerDate(Line, Code, Date, Column);
    if (Code < 100) return ParseBbsDate(Line, static_cast<uint8_t>(Code - 50), Date, Column);
    if (Code == 101) return ParseFaxDate(Line, FaxLog_T::bgfax, Date);
    return false;
}

uint8_t DetectLogType(LogReader& File, int64_t From) {
    std::vector<std::string> Lines;
    File.Seek(From);
    std::string_view Line;
    while (Lines.size() < 50 && File.ReadLine(Line))
        Lines.emplace_back(Line);
    File.Seek(From);
    for (uint8_t Code : DETECT_ORDER) {
        const uint8_t Column = DateColumnOf(Code);
        Date_T Date;
        for (const std::string& L : Lines)
            if (ParseViewerDate(L, Code, Column, Date)) return Code;
    }
    return 255;
}

} // namespace qv
