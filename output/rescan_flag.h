#pragma once
// The empty semaphore file that makes a running mailer look at its netmail
// directory again after a *.MSG was written there.
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

// The mailer's own flag name by mailer type (MDRESCAN.NOW, FDRESCAN.NOW,
// BTRESCAN.NOW, MCMSCAN.ALL, IMRESCAN.NOW, XMRESCAN.FLG); empty when the
// type has none.
std::string_view RescanFlagName(uint8_t MailerType);

// The file the flag goes to: RescanSema when set, else SemaDir + the name of
// MailerType (empty: none). An empty SemaDir, or a RescanSema without a
// directory, means the program directory, never the current directory.
std::string RescanFlagPath(const std::string& SemaDir, const std::string& RescanSema,
                           uint8_t MailerType);

// Creates the flag as an empty file, or empties it. A symbolic link of that
// name is never followed: the call fails instead. 0 when created, otherwise
// the error code (ENOENT when the mailer type has no flag).
uint16_t CreateRescanFlag(const std::string& SemaDir, const std::string& RescanSema,
                          uint8_t MailerType);

} // namespace qv
