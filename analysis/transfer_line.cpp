#include "analysis/transfer_line.h"

namespace qv {

namespace {
bool NameFound = false;
bool SizeFound = false;
bool RateFound = false;
} // namespace

void ResetFileSignFlags() {
    NameFound = false;
    SizeFound = false;
    RateFound = false;
}

} // namespace qv
