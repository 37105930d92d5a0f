#pragma once
// The codes of the MAILER and BBS lines: every mailer and BBS program whose
// log the viewer reads, with its name, in the order the setup offers them,
// and last the one described by a definition file (MSD, BSD).
#include <cstdint>
#include <span>
#include <string_view>

namespace qv {

struct SoftwareCode_T {
    std::string_view Code; // as the line writes it
    std::string_view Name; // as the setup names it
    uint8_t Type;          // the log type the viewer reads the log by
};

std::span<const SoftwareCode_T> MailerCodes();
std::span<const SoftwareCode_T> BbsCodes();

} // namespace qv
