#pragma once
// The cost editor: a menu of its own over what COST.CFG holds, the unit
// price, the currency, whether costs come from the mailer log, the holiday
// calendar, the node masks and the tariff zones. Values are edited in place
// in the configuration record.
#include <string_view>

#include "setup/config/setup_config.h"

namespace qv::setup {

// The whole editor run, with the COST texts of QV_SETUP.DAT in TextDir;
// afterwards the MAIN texts are loaded again. True when anything differs
// from what it was on entry, so the caller marks the set changed.
bool RunCostEditor(SetupConfig_T& Config, std::string_view TextDir);

// The one-field inputs in the help window; only Enter or Esc leave them,
// Esc keeps the old value.
void EditUnitPrice(SetupConfig_T& Config);
void EditCurrency(SetupConfig_T& Config);

} // namespace qv::setup
