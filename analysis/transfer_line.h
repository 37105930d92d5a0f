#pragma once
// Lines of a mailer log that tell about a transferred file, per mailer type.
#include <cstdint>

namespace qv {

// MSD only: each of the name, size and rate signs counts as found in advance
// when the MAILER_SD file defines no sign for it.
void ResetFileSignFlags();

} // namespace qv
