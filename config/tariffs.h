#pragma once
// The tariff tables of the COST lines and the cost of a call: the remote's
// address (or name) picks a zone, the zone's time windows by weekday or
// holiday give the unit length and price, and the call is walked from its
// start through the windows it touches.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/date.h"

namespace qv {

inline constexpr size_t MAX_TARIFF_NODES = 100;
inline constexpr size_t MAX_TARIFF_ZONES = 100; // lines; a window split at midnight takes one more
inline constexpr size_t MAX_HOLIDAYS = 25;

inline constexpr double COST_NOT_APPLIED = -1.0; // no tariff applied, shown " n/a"
inline constexpr double COST_FREE = 0.0;         // shown "Free"

struct TariffNode_T {
    std::string Pattern; // at most 23: address mask with * and ?, or phone number / system name
    uint8_t Zone = 0;
    friend bool operator==(const TariffNode_T&, const TariffNode_T&) = default;
};

struct TariffZone_T {
    uint8_t Zone = 0;
    std::string From;       // HH:MM
    std::string To;         // HH:MM, "24:00" for the end of the day
    double UnitSeconds = 0; // seconds per charge unit; 0 = free
    std::string Days;       // "+-" weekday mask Monday first, "HOLIDAY", or empty = every day
    double Price = 0;       // price per unit; 0 = UnitPrice
};

struct Holiday_T {
    uint8_t Day = 0;
    uint8_t Month = 0;
};

extern std::vector<TariffNode_T> TariffNodes;
extern std::vector<TariffZone_T> TariffZones;
extern std::vector<Holiday_T> Holidays;
extern double UnitPrice;         // COST UNIT
extern std::string CostCurrency; // COST CURRENCY, at most 4
extern uint8_t ReadCostFromLog;  // COST READ_FROM_LOG

// Empties the tables; the currency and unit price go back to nothing and
// reading costs from the mailer's log back on.
void ResetTariffTables();
void AllocTariffTables();
void FreeTariffTables();
void InitCostUnit();

// One COST line without its keyword: "NODES pattern zone", "ZONE zone from to
// unit days price", "HOLIDAY DDMM", "UNIT price", "CURRENCY text",
// "READ_FROM_LOG switch". Other items do nothing.
void ParseCostLine(std::string_view Value);

std::string GetCurrency();
double GetUnitPrice();

// The cost of a call (StartTime and Duration as HH:MM:SS, Date with a
// four-digit year): COST_NOT_APPLIED when no node matched or no window fitted,
// COST_FREE when only free windows were met, else the sum of the paid parts.
// The walk always ends: a start that is no time of day, or a window whose end
// is no time, ends it with what was charged so far.
double CalcSessionCost(std::string_view StartTime, std::string_view Duration,
                       std::string_view Address, std::string_view AltText, const Date_T& Date);

// A cost as the lists and templates show it: " n/a", "Free" or the amount
// with two decimals ('0.24'), without currency.
std::string FormatCost(double Cost);

} // namespace qv
