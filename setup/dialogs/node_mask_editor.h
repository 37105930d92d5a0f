#pragma once
// The node-mask editor: which called systems belong to which tariff zone.
// Zones 1..100 are listed on the left with the names the tariff zones give
// them, the masks of the zone under the cursor on the right. The editor
// works on a copy and writes it into the configuration record on Enter.
//
// The viewer gives a call the zone of the first mask that matches, so the
// masks keep the order they were read in: an edited mask stays in its
// place, a new one is appended, and an emptied one is dropped.
#include "setup/config/setup_config.h"

namespace qv::setup {

// True when Enter wrote masks that differ from the ones found on entry.
bool RunNodeEditor(SetupConfig_T& Config);

} // namespace qv::setup
