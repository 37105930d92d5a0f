#pragma once
// The tariff-zone editor: for each tariff zone 1..100 a name and its time
// bands (a window of the day, the length of a charge unit, the weekdays or
// holidays it applies on and an optional price). One full-screen form with
// the zone list, the band list of the current zone, the band details and a
// help window. It works on a copy, written into the configuration record
// only on Enter.
#include <string>

#include "setup/config/setup_config.h"

namespace qv::setup {

// The days of a band in words: runs of three or more weekdays as "Mo-Fr",
// shorter ones listed ("Sa,Su"); a holiday band shows the holiday text.
std::string BandDaysText(uint8_t Days);

// True when Enter wrote zones that differ from the ones found on entry.
bool RunZoneEditor(SetupConfig_T& Config);

} // namespace qv::setup
