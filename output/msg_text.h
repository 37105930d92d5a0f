#pragma once
// Pieces of message text shared by the *.MSG and packet writers: the FidoNet
// date field, the cleaning of texts that may come from a remote system, and
// reading the text file a message is made of.
#include <string>
#include <string_view>
#include <system_error>

#include "foundation/date.h"

namespace qv {

// The local date and time a message is stamped with (Year with 4 digits).
struct MsgStamp_T {
    Date_T Date;
    Time_T Time;
};

MsgStamp_T CurrentMsgStamp();

// "DD MMM YY  HH:MM:SS" (19 characters, English month, year modulo 100).
std::string FtsDateText(const MsgStamp_T& Stamp);

// A name, subject, area or origin for a header field or a kludge line: every
// control byte (NUL, ^A, CR, LF, ...) becomes a blank, then the text is cut to
// MaxLen. A ^A or CR taken from a log can thus neither start a kludge line
// nor end a NUL-terminated field early.
std::string CleanFieldText(std::string_view Text, size_t MaxLen);

// Message body bytes: NUL and ^A become blanks (a NUL would end the text, a
// ^A after a line end would start a kludge); line ends stay as they are.
std::string CleanBodyText(std::string_view Text);

// Reads the whole text file; a final ^Z is dropped.
bool ReadMessageText(const std::string& TextFile, std::string& Text, std::error_code& Error);

// Cuts Base so that Base + Suffix fits MaxLen, keeping the whole Suffix.
std::string FitWithSuffix(std::string_view Base, std::string_view Suffix, size_t MaxLen);

} // namespace qv
