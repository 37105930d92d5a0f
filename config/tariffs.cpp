#include "config/tariffs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "config/cfg_text.h"
#include "config/cost_fields.h"
#include "config/keyword_rows.h"
#include "config/value_rows.h"
#include "foundation/dates.h"
#include "foundation/ftn_address.h"
#include "foundation/money.h"
#include "foundation/numbers.h"

namespace qv {

std::vector<TariffNode_T> TariffNodes;
std::vector<TariffZone_T> TariffZones;
std::vector<Holiday_T> Holidays;
double UnitPrice = 0;
std::string CostCurrency;
uint8_t ReadCostFromLog = 1;

namespace {

constexpr int SECONDS_PER_DAY = 86400;

// "HH:MM" -> seconds of the day (24:00 allowed), -1 when it is no such time.
int WindowTimeToSeconds(std::string_view S) {
    if (S.size() != 5 || !IsAsciiDigit(S[0]) || !IsAsciiDigit(S[1]) || S[2] != ':' ||
        !IsAsciiDigit(S[3]) || !IsAsciiDigit(S[4]))
        return -1;
    const int Hours = DigitValue(S[0]) * 10 + DigitValue(S[1]);
    const int Minutes = DigitValue(S[3]) * 10 + DigitValue(S[4]);
    if (Minutes > 59 || Hours > 24 || (Hours == 24 && Minutes != 0)) return -1;
    return Hours * 3600 + Minutes * 60;
}

// "HH:MM:SS" time of day -> seconds, -1 when it is no such time.
int TimeOfDayToSeconds(std::string_view S) {
    if (S.size() != 8 || S[5] != ':' || !IsAsciiDigit(S[6]) || !IsAsciiDigit(S[7])) return -1;
    const int HoursMinutes = WindowTimeToSeconds(S.substr(0, 5));
    const int Seconds = DigitValue(S[6]) * 10 + DigitValue(S[7]);
    if (HoursMinutes < 0 || HoursMinutes >= SECONDS_PER_DAY || Seconds > 59) return -1;
    return HoursMinutes + Seconds;
}

// Durations keep the designed reading: digits at fixed places, 0 for a text
// too short to be one.
int32_t DurationToSeconds(std::string_view S) {
    if (S.size() < 8) return 0;
    const auto D = [&](size_t I) { return IsAsciiDigit(S[I]) ? DigitValue(S[I]) : 0; };
    return 36000 * D(0) + 3600 * D(1) + 600 * D(3) + 60 * D(4) + 10 * D(6) + D(7);
}

std::string SecondsToTimeOfDay(int Seconds) {
    char Buf[16];
    std::snprintf(Buf, sizeof Buf, "%02d:%02d:%02d", Seconds / 3600, Seconds / 60 % 60,
                  Seconds % 60);
    return Buf;
}

bool IsHoliday(const Date_T& Date) {
    for (const Holiday_T& H : Holidays)
        if (H.Day == Date.Day && H.Month == Date.Month) return true;
    return false;
}

bool WindowValidOn(const TariffZone_T& Window, const Date_T& Date) {
    if (Window.Days.empty()) return true;
    const uint8_t Days = ZoneDaysOf(Window.Days);
    if (Days == ZONE_HOLIDAY) return IsHoliday(Date);
    const uint8_t Weekday = GetWeekday(Date.Day, Date.Month, Date.Year); // 1 = Monday
    return Weekday >= 1 && Weekday <= 7 && ((Days >> (7 - Weekday)) & 1) != 0;
}

const TariffNode_T* FindNode(std::string_view Address, std::string_view AltText) {
    // Without nodes no address need be read: every session asks.
    if (TariffNodes.empty()) return nullptr;
    if (!Address.empty() && Address != "n/a") {
        const std::string Normal = NormalizeFtnAddress(Address);
        for (const TariffNode_T& Node : TariffNodes)
            if (MatchFtnAddress(Normal, Node.Pattern)) return &Node;
        return nullptr;
    }
    const std::string Alt = UpCaseAscii(AltText);
    for (const TariffNode_T& Node : TariffNodes)
        if (UpCaseAscii(Node.Pattern) == Alt) return &Node;
    return nullptr;
}

// Windows are found by comparing the texts, as designed: '08:00:00' lies in
// a window starting '08:00' but not in one ending '08:00'.
const TariffZone_T* FindWindow(uint8_t Zone, const std::string& Time, const Date_T& Date) {
    for (const TariffZone_T& Window : TariffZones)
        if (Window.Zone == Zone && Window.From <= Time && Time <= Window.To &&
            WindowValidOn(Window, Date))
            return &Window;
    return nullptr;
}

} // namespace

void ResetTariffTables() {
    TariffNodes.clear();
    TariffZones.clear();
    Holidays.clear();
    UnitPrice = 0;
    CostCurrency.clear();
    ReadCostFromLog = 1;
}

void AllocTariffTables() {
    ResetTariffTables();
    TariffNodes.reserve(MAX_TARIFF_NODES);
    TariffZones.reserve(MAX_TARIFF_ZONES + 1);
    Holidays.reserve(MAX_HOLIDAYS);
}

void FreeTariffTables() {
    ResetTariffTables();
    TariffNodes.shrink_to_fit();
    TariffZones.shrink_to_fit();
    Holidays.shrink_to_fit();
}

void InitCostUnit() {
    AllocTariffTables();
}

void ParseCostLine(std::string_view Value) {
    std::string_view Rest = Value;
    const std::optional<CostItem> Item = CostItemByWord(TakeWord(Rest));
    if (!Item) return;
    switch (*Item) {
    case CostItem::Nodes: {
        if (TariffNodes.size() >= MAX_TARIFF_NODES) return;
        TariffNodes.push_back(ReadCostNodeFields(Rest));
        break;
    }
    case CostItem::Zone: {
        if (TariffZones.size() >= MAX_TARIFF_ZONES) return;
        CostZoneFields_T Fields = ReadCostZoneFields(Rest);
        TariffZone_T Window{Fields.Zone,        std::move(Fields.From), std::move(Fields.To),
                            Fields.UnitSeconds, std::move(Fields.Days), Fields.Price};
        if (Window.From >= Window.To) {
            TariffZone_T Morning = Window;
            Morning.From = "00:00";
            Window.To = "24:00";
            TariffZones.push_back(std::move(Window));
            TariffZones.push_back(std::move(Morning));
        } else {
            TariffZones.push_back(std::move(Window));
        }
        break;
    }
    case CostItem::Holiday: {
        if (Holidays.size() >= MAX_HOLIDAYS) return;
        const CostHolidayFields_T Holiday = ReadCostHolidayFields(Rest);
        if (!Holiday.Valid) return;
        Holidays.push_back({Holiday.Day, Holiday.Month});
        break;
    }
    case CostItem::Unit:
        UnitPrice = UnitPriceValue(Rest);
        break;
    case CostItem::Currency:
        CostCurrency = CutByField(*CostValueField(CostItem::Currency), Rest);
        break;
    case CostItem::ReadFromLog:
        ReadCostFromLog = IsSwitchOn(Rest);
        break;
    }
}

std::string GetCurrency() {
    return CostCurrency;
}
double GetUnitPrice() {
    return UnitPrice;
}

double CalcSessionCost(std::string_view StartTime, std::string_view Duration,
                       std::string_view Address, std::string_view AltText, const Date_T& Date) {
    const TariffNode_T* Node = FindNode(Address, AltText);
    int T = TimeOfDayToSeconds(StartTime);
    if (Node == nullptr || T < 0) return COST_NOT_APPLIED;

    int32_t Remaining = DurationToSeconds(Duration);
    double Cost = 0;
    bool MetFree = false;
    // Every pass charges at least one second or ends the walk; the first pass
    // runs even for a call of no length (it costs one unit).
    do {
        const TariffZone_T* Window = FindWindow(Node->Zone, SecondsToTimeOfDay(T), Date);
        if (Window == nullptr) break;
        const int End = WindowTimeToSeconds(Window->To);
        if (End <= T) break; // the window's end is no time: nothing more can be charged
        const int32_t Part = std::min<int32_t>(Remaining, End - T);
        if (Window->UnitSeconds > 0) {
            // Whole units begun; std::floor, as a unit of a millionth of a
            // second gives more units than an integer holds.
            const double Units = std::floor(Part / Window->UnitSeconds) + 1;
            Cost += Units * (Window->Price != 0 ? Window->Price : UnitPrice);
        } else {
            MetFree = true;
        }
        Remaining -= Part;
        T += Part;
        if (T >= SECONDS_PER_DAY) T = 0;
    } while (Remaining > 0);

    if (Cost != 0) return Cost;
    if (MetFree) return COST_FREE;
    return COST_NOT_APPLIED;
}

std::string FormatCost(double Cost) {
    const std::string Text = FormatMoney(Cost, 1, 2);
    if (Text == "-1.00") return " n/a";
    if (Text == "0.00") return "Free";
    return Text;
}

} // namespace qv
