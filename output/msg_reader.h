#pragma once
// The two header fields of a stored message that the new-mail mark reads.
#include <cstdint>
#include <string>

#include "output/msg_flags.h"

namespace qv {

// Flags := the attribute word at offset 186; false (all flags clear) when the
// file cannot be opened or is shorter than 188 bytes.
bool ReadMsgAttributes(const std::string& FileName, MailFlags_T& Flags);

// ToName := the to-name field (offset 36, up to the first NUL); result 0.
// Otherwise ToName is empty and the result is the open error code, or the
// file size when the file is shorter than 72 bytes.
uint16_t ReadMsgToName(std::string& ToName, const std::string& FileName);

} // namespace qv
