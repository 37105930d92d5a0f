#include "config/colors.h"
#include "config/config_records.h"
#include "config/highlight_rules.h"
#include "config/tariffs.h"

namespace qv {

void ResetConfiguration(std::string_view ProgramTitle) {
    ResetConfigRecords(ProgramTitle);
    ResetColors();
    ResetHighlightRules();
    ResetTariffTables();
}

} // namespace qv
