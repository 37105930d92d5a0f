#pragma once
// Which kind of log a file is, told from its first lines, and the dates of
// its lines for the internal viewer's day jumps.
#include <cstdint>
#include <string_view>

#include "foundation/date.h"

namespace qv {

class LogReader;

// The log type code (a mailer type, a BBS type + 50, 101 for BGFAX) of the
// first kind that recognises a date line among the 50 lines from From;
// 255 when none does. The read position is left at From.
uint8_t DetectLogType(LogReader& File, int64_t From);

// The message column the kind's lines begin with.
uint8_t DateColumnOf(uint8_t Code);

// The date of Line read as a line of the kind Code with the message column
// Column; false for a line that carries no date.
bool ParseViewerDate(std::string_view Line, uint8_t Code, uint8_t Column, Date_T& Date);

} // namespace qv
