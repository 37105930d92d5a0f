// A COST ZONE line written by hand, read by the setup and written back from
// its record, costs every call what the line itself costs to the viewer:
// both read the zone, times, unit length, days and price by the same rows.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/tariffs.h"
#include "setup/config/config_parse.h"
#include "setup/config/config_write.h"

namespace qv::test {
namespace {

using namespace qv::setup;

// The viewer's costs of calls to zones 1 and 2 at three times on each day of
// a week (Monday 14 December 2026 on) and on a holiday, under the tariff.
std::vector<double> Costs(const std::vector<std::string>& ZoneLines) {
    ResetTariffTables();
    ParseCostLine("UNIT 0.5");
    ParseCostLine("HOLIDAY 2512");
    ParseCostLine("NODES 2:240/* 1");
    ParseCostLine("NODES 2:241/* 2");
    for (const std::string& Line : ZoneLines)
        ParseCostLine(Line);
    std::vector<double> Out;
    for (uint16_t Day : {14, 15, 16, 17, 18, 19, 20, 25})
        for (const char* Time : {"07:00:00", "12:00:00", "23:30:00"})
            for (const char* Address : {"2:240/5", "2:241/5"})
                Out.push_back(
                    CalcSessionCost(Time, "00:03:10", Address, "", Date_T{Day, 12, 2026}));
    ResetTariffTables();
    return Out;
}

TEST(CostZoneAgrees, ALineReadAndWrittenByTheSetupCostsWhatItCostsTheViewer) {
    const std::string Lines[] = {
        "1 08:00 18:00 22.5 +++++-- 0",
        // A mask shorter than a week, or words, apply on no day.
        "1 08:00 18:00 60 +++++ 0.12",
        "1 00:00 24:00 60 MO-FR 0.12",
        "1 08:00 18:00 60 holiday 0,25",
        "1 08:00 18:00 60 Holidays 0.3",
        "1 08:00 18:00 60 +++++--+ 0.2",
        "1 22:00 06:00 30",
        "2x 00:00 24:00 90 -+-+-+- 1,5 ; cheap",
        "2 08:00:00 18:00 0 +++++++ 2",
        "1 08:00 18:00 60 -------",
    };
    const auto None = [](int) { return std::string(); };
    for (const std::string& Line : Lines) {
        SCOPED_TRACE(Line);
        SetupConfig_T Config;
        ListFirstSeen_T Lists;
        LineKey_T Key;
        ASSERT_EQ(ParseCostValue(Config, "ZONE " + Line, Key, "", Lists).Outcome,
                  ParseOutcome::Stored);
        ASSERT_EQ(Config.CostZone.size(), 1u);
        std::vector<std::string> Written;
        for (const std::vector<std::string>& Entry : KeyLines(Config, Key, None))
            for (const std::string& W : Entry)
                if (W.starts_with("COST ")) Written.push_back(W.substr(5));
        ASSERT_EQ(Written.size(), 1u);
        EXPECT_EQ(Costs(Written), Costs({"ZONE " + Line})) << "written as " << Written[0];
    }
}

} // namespace
} // namespace qv::test
