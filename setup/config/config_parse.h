#pragma once
// The small text steps of the setup's configuration reader, and the parsing
// of one keyword's value into SetupConfig_T.
#include <cstdint>
#include <string>
#include <string_view>

#include "setup/config/setup_config.h"

namespace qv::setup {

// The colour 0..15 of a name (BLACK..WHITE, any case) or of a number as the
// viewer also takes it; -1 for neither.
int ColourNumber(std::string_view Word);
// COLOR area 0..9, COST item 0..5; -1 when unknown.
int ColorAreaNumber(std::string_view Word);
int CostItemNumber(std::string_view Word);
// The COST items by their number, the viewer's CostItem.
inline constexpr const auto& COST_ITEMS = COST_ITEM_WORDS;
inline constexpr int COST_NODES = static_cast<int>(CostItem::Nodes),
                     COST_UNIT = static_cast<int>(CostItem::Unit),
                     COST_CURRENCY = static_cast<int>(CostItem::Currency),
                     COST_HOLIDAY = static_cast<int>(CostItem::Holiday),
                     COST_ZONE = static_cast<int>(CostItem::Zone),
                     COST_READ_FROM_LOG = static_cast<int>(CostItem::ReadFromLog);

// What one line gave the record.
enum class ParseOutcome : uint8_t {
    Stored, // the value is in the record (Entry tells which list entry)
    Kept,   // the line stays as written and gives the record nothing:
            // a "[n]" line for no task, a list line beyond its capacity, a
            // line the viewer does not take (a later EDITOR), a number that
            // is none, or a form the setup cannot hold
};

struct ParseResult_T {
    ParseOutcome Outcome = ParseOutcome::Stored;
    int Entry = -1; // list entry or colour slot filled; -1 for a single value
    // MAILER, BBS, MAILER_LOG, BBS_LOG: the task of a "[n]" line, -1 for the
    // general line (which ends what the earlier "[n]" lines said).
    int Task = -1;
};

// Where a line belongs: Section 0 keyword index, 1 COLOR area, 2 COST item.
struct LineKey_T {
    int Section = -1; // -1: no key (comments, foreign lines)
    int Index = 0;
    friend bool operator==(const LineKey_T&, const LineKey_T&) = default;
};

// Per-reading state of the list keywords: a list is emptied at its first
// line in a reading.
struct ListFirstSeen_T {
    bool Seen[3][110] = {};
};

// Parses Value of the keyword at KeywordIndex (0..101) into Config.
ParseResult_T ParseKeywordValue(SetupConfig_T& Config, int KeywordIndex, std::string_view Value,
                                ListFirstSeen_T& Lists);
// COLOR and COST lines: the key (area or item) is found from Value first;
// a Section -1 key means the line names no area or item the setup knows.
ParseResult_T ParseColorValue(SetupConfig_T& Config, std::string_view Value, LineKey_T& Key);
ParseResult_T ParseCostValue(SetupConfig_T& Config, std::string_view Value, LineKey_T& Key,
                             std::string_view LastComment, ListFirstSeen_T& Lists);

} // namespace qv::setup
