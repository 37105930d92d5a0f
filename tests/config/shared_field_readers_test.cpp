// The readers of REPORT_TO, FAX_LOG and the COST items that the viewer and
// the setup program share: odd forms written by hand, read field by field.
#include <string>

#include <gtest/gtest.h>

#include "config/cost_fields.h"
#include "config/list_fields.h"

namespace qv {
namespace {

TEST(SharedFieldReaders, ReportToFlagsAndTemplateStandInAnyOrder) {
    struct Case {
        std::string Value;
        std::string Name, Address, Template;
        int Crash, Hold, Immediate, Direct;
    };
    const Case Cases[] = {
        {"Hans,2:240/1000,-CRASH", "Hans", "2:240/1000", "", 1, 0, 0, 0},
        {"Joe,2:1/2,T.TPL,-CRA", "Joe", "2:1/2", "T.TPL", 1, 0, 0, 0},
        {"Erika,2:240/1000.1,/HLD,ERIKA.TPL", "Erika", "2:240/1000.1", "ERIKA.TPL", 0, 1, 0, 0},
        {"Mona,2:240/7,-hld,MONA.TPL", "Mona", "2:240/7", "MONA.TPL", 0, 1, 0, 0},
        // '/' marks a flag only as the whole flag word.
        {"Ann,2:240/7,/dir", "Ann", "2:240/7", "", 0, 0, 0, 1},
        {"Ann,2:240/7,/DIRECT/r.tpl", "Ann", "2:240/7", "/DIRECT/r.tpl", 0, 0, 0, 0},
        {"Ann,2:240/7,/srv/x-DIRECT.tpl", "Ann", "2:240/7", "/srv/x-DIRECT.tpl", 0, 0, 0, 0},
        // The last template wins; empty fields and a '-' of no known flag give nothing.
        {"Bo ,2:240/8 ,A.TPL ,, -X,B.TPL ,-imm,-direct", "Bo ", "2:240/8", "B.TPL", 0, 0, 1, 1},
        {"Solo", "Solo", "", "", 0, 0, 0, 0},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Value);
        const ReportToFields_T R = ReadReportToFields(C.Value);
        EXPECT_EQ(R.Name, C.Name);
        EXPECT_EQ(R.Address, C.Address);
        EXPECT_EQ(R.Template, C.Template);
        EXPECT_EQ(R.Crash, C.Crash);
        EXPECT_EQ(R.Hold, C.Hold);
        EXPECT_EQ(R.Immediate, C.Immediate);
        EXPECT_EQ(R.Direct, C.Direct);
    }
}

TEST(SharedFieldReaders, FaxLogKindPathAndTitle) {
    const FaxLogFields_T F = ReadFaxLogFields("t-mail , /var/fax.log , Faxes ,x");
    EXPECT_EQ(F.Kind, FaxLog_T::tm);
    EXPECT_EQ(F.Path, "/var/fax.log");
    EXPECT_EQ(F.Title, "Faxes");
    // A kind that is no known word leaves the kind as it was.
    EXPECT_FALSE(ReadFaxLogFields("FAXOMAT,f.log").Kind.has_value());
    EXPECT_EQ(ReadFaxLogFields("ZFAX").Path, "");
}

TEST(SharedFieldReaders, ZoneDaysAreAMaskHolidayEveryDayOrNoDay) {
    struct Case {
        std::string Days;
        uint8_t Read;
    };
    const Case Cases[] = {
        {"", ZONE_EVERY_DAY},
        {"+++++++", ZONE_EVERY_DAY},
        {"+++++--", 0x7C},
        {"------+", 0x01},
        {"-------", 0},
        {"HOLIDAY", ZONE_HOLIDAY},
        {"holiday", ZONE_HOLIDAY},
        {"Holiday", ZONE_HOLIDAY},
        // A mask shorter than a week, or words, apply on no day.
        {"+++++", 0},
        {"MO-FR", 0},
        {"+++x+--", 0},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(ZoneDaysOf(C.Days), C.Read) << C.Days;
}

TEST(SharedFieldReaders, CostItemsAreReadWordByWord) {
    const CostZoneFields_T Z = ReadCostZoneFields("2x  08:00:00 18:00 22.5 holidays 0,25 ; x");
    EXPECT_EQ(Z.Zone, 2);
    EXPECT_EQ(Z.From, "08:00");
    EXPECT_EQ(Z.To, "18:00");
    EXPECT_DOUBLE_EQ(Z.UnitSeconds, 22.5);
    // The days are cut to a week's seven characters: HOLIDAYS is HOLIDAY.
    EXPECT_EQ(Z.Days, "holiday");
    EXPECT_EQ(ZoneDaysOf(Z.Days), ZONE_HOLIDAY);
    EXPECT_EQ(Z.PriceText, "0,25");
    EXPECT_DOUBLE_EQ(Z.Price, 0.25);

    const CostZoneFields_T Free = ReadCostZoneFields("1 00:00 24:00 x");
    EXPECT_DOUBLE_EQ(Free.UnitSeconds, 0);
    EXPECT_EQ(Free.Days, "");
    EXPECT_EQ(Free.PriceText, "");
    // A zone that is no byte is 255, which no node's zone can match by chance.
    EXPECT_EQ(ReadCostZoneFields("300 00:00 24:00 60").Zone, 255);

    const TariffNode_T N = ReadCostNodeFields("2:240/*   3 ; Germany");
    EXPECT_EQ(N.Pattern, "2:240/*");
    EXPECT_EQ(N.Zone, 3);
    EXPECT_EQ(ReadCostNodeFields("2:240/* ; 3").Zone, 255);

    const CostHolidayFields_T H = ReadCostHolidayFields("2512xy");
    EXPECT_EQ(H.DayMonth, "2512");
    EXPECT_TRUE(H.Valid);
    EXPECT_EQ(H.Day, 25);
    EXPECT_EQ(H.Month, 12);
    EXPECT_FALSE(ReadCostHolidayFields("25.12").Valid);
    EXPECT_FALSE(ReadCostHolidayFields("3").Valid);
}

} // namespace
} // namespace qv
