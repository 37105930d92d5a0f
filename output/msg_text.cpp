#include "output/msg_text.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "foundation/date_format.h"
#include "foundation/dates.h"

namespace qv {

MsgStamp_T CurrentMsgStamp() {
    ClockReading_T now = ReadClock();
    return MsgStamp_T{now.Date, now.Time};
}

std::string FtsDateText(const MsgStamp_T& Stamp) {
    unsigned month = Stamp.Date.Month >= 1 && Stamp.Date.Month <= 12 ? Stamp.Date.Month : 1;
    char text[32];
    // FTS-0001 dates are English whatever the program's language.
    const std::string_view name = MonthAbbrev(static_cast<uint16_t>(month), LANG_ENGLISH);
    std::snprintf(text, sizeof text, "%02u %.*s %02u  %02u:%02u:%02u", Stamp.Date.Day % 100u,
                  static_cast<int>(name.size()), name.data(), Stamp.Date.Year % 100u,
                  Stamp.Time.Hour % 100u, Stamp.Time.Minute % 100u, Stamp.Time.Second % 100u);
    return text;
}

std::string CleanFieldText(std::string_view Text, size_t MaxLen) {
    std::string clean(Text.substr(0, MaxLen));
    for (char& c : clean)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return clean;
}

std::string CleanBodyText(std::string_view Text) {
    std::string clean(Text);
    for (char& c : clean)
        if (c == '\0' || c == '\x01') c = ' ';
    return clean;
}

bool ReadMessageText(const std::string& TextFile, std::string& Text, std::error_code& Error) {
    std::ifstream in(TextFile, std::ios::binary);
    if (!in) {
        Error = std::error_code(errno ? errno : ENOENT, std::generic_category());
        return false;
    }
    Text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Error = std::make_error_code(std::errc::io_error);
        return false;
    }
    if (!Text.empty() && Text.back() == '\x1A') Text.pop_back();
    Error.clear();
    return true;
}

std::string FitWithSuffix(std::string_view Base, std::string_view Suffix, size_t MaxLen) {
    if (Suffix.size() >= MaxLen) return std::string(Suffix.substr(0, MaxLen));
    size_t room = MaxLen - Suffix.size();
    return std::string(Base.substr(0, room)) + std::string(Suffix);
}

} // namespace qv
