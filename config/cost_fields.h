#pragma once
// The fields of the COST NODES, COST ZONE and COST HOLIDAY lines as both the
// viewer's tariff tables and the setup program read them, by the items'
// rows: one reading of zone, times, unit length, days and price.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config/tariffs.h"

namespace qv {

// COST NODES "pattern zone": the zone is the number its word begins with
// (255 when it is none or above 255), into the viewer's record of a node.
TariffNode_T ReadCostNodeFields(std::string_view Value);

// The items of a COST line, by the word after COST (any case).
enum class CostItem : uint8_t { Nodes, Unit, Currency, Holiday, Zone, ReadFromLog };
inline constexpr std::string_view COST_ITEM_WORDS[] = {"NODES",   "UNIT", "CURRENCY",
                                                       "HOLIDAY", "ZONE", "READ_FROM_LOG"};
// The item Word names; nullopt for another word, which the line gives nothing.
std::optional<CostItem> CostItemByWord(std::string_view Word);

// A price as a COST ZONE or COST UNIT line gives it: the number its word
// begins with, a decimal comma as a point ('0,25' is 0.25); 0 for none.
double PriceValue(std::string_view Word);

// COST UNIT: the price of its first word ('0.12 ' and '0,12' are 0.12).
double UnitPriceValue(std::string_view Value);

// COST ZONE "zone from to unit-seconds [days [price]]".
struct CostZoneFields_T {
    uint8_t Zone = 0;
    std::string From, To; // HH:MM as written, cut to five characters
    double UnitSeconds = 0;
    std::string Days;      // cut to seven characters; see ZoneDaysOf
    std::string PriceText; // the price's word as written; empty = COST UNIT
    double Price = 0;      // what the word reads as ('0,25' is 0.25); 0 = COST UNIT
};
CostZoneFields_T ReadCostZoneFields(std::string_view Value);

// The days a zone's window applies on: bit 6 (Monday) down to bit 0
// (Sunday); ZONE_EVERY_DAY for no days field, ZONE_HOLIDAY for HOLIDAY in
// any case. A text that is neither a mask of seven '+'/'-' nor HOLIDAY
// ("+++++", "MO-FR") applies on no day: 0.
inline constexpr uint8_t ZONE_EVERY_DAY = 127;
inline constexpr uint8_t ZONE_HOLIDAY = 128;
uint8_t ZoneDaysOf(std::string_view Days);

// COST HOLIDAY "DDMM": Valid when both day and month are numbers.
struct CostHolidayFields_T {
    std::string DayMonth; // as written, cut to four characters
    uint8_t Day = 0, Month = 0;
    bool Valid = false;
};
CostHolidayFields_T ReadCostHolidayFields(std::string_view Value);

} // namespace qv
