#pragma once
// Costs that a mailer writes into its own log (used when COST READ_FROM_LOG
// is on). Cost -1 means that no cost is known yet, 0 that the call was free.
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

// An amount in hundredths as a decimal text: '150' -> '1,50', '5' -> '0,05';
// a text with ',' or '.' and an empty text stay as they are.
std::string CentsToDecimal(std::string_view Text);

// The charge forms of the modem and ISDN charge lines (at column 1 for
// T-Mail, at the message column otherwise); a charge in units is priced
// with UnitPrice (COST UNIT). A charge of 0 makes a still unpriced inbound
// call free. True when Cost was set.
bool ParseChargeLine(std::string_view Line, uint8_t Type, uint8_t Column, double& Cost,
                     uint8_t Direction, double UnitPrice);
bool ParseChargeLine(std::string_view Line, double& Cost, uint8_t Direction, double UnitPrice);

// The fee of a Binkley "Seconds:" / "Sekunden:" line (a non-zero fee, the
// remote's winning over the local) and the cost of a McMail transfer line.
// True when Cost was set.
bool ParseFeeLine(std::string_view Line, uint8_t Type, uint8_t Column, double& Cost);
bool ParseFeeLine(std::string_view Line, double& Cost);

} // namespace qv
