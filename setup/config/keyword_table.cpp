#include "setup/config/keyword_table.h"

#include <algorithm>
#include <string>

#include "foundation/strings.h"

namespace qv::setup {

namespace {

constexpr std::array<KeywordEntry_T, KEYWORD_COUNT> Table = {{
    {"AKA", 1, 34, 1, 5},
    {"APPEND", 1, 24, 1, 66},
    {"ARC_CHG_LOG_EXT", 1, 99, 1, 20},
    {"ARC_LOGS", 1, 89, 1, 75},
    {"ARC_NAME", 1, 90, 1, 76},
    {"ARC_PACKER", 1, 91, 1, 77},
    {"ARC_PATH", 1, 92, 1, 78},
    {"BBS", 1, 7, 1, 8},
    {"BBSNAME", 1, 48, 1, 3},
    {"BBS_LOG", 1, 12, 1, 15},
    {"BBS_SUBST", 1, 65, 0, 9},
    {"BEGIN_COUNT", 1, 10, 1, 12},
    {"CALLER_SUBJ", 1, 84, 1, 56},
    {"CREATE_NM_AS_PKT", 1, 78, 1, 54},
    {"CUT_AFTER_DAYS", 1, 86, 1, 72},
    {"CUT_DAYS", 1, 63, 1, 70},
    {"CUT_LOGS", 1, 64, 1, 71},
    {"CUT_SIZE_ABOVE", 1, 88, 1, 74},
    {"CUT_TO_SIZE", 1, 87, 1, 73},
    {"DATE_FORMAT", 1, 130, 1, 6},
    {"DETAILED_STAT", 1, 44, 1, 49},
    {"EDITOR", 1, 17, 1, 40},
    {"EDITOR/2", 1, 52, 1, 41},
    {"EMSI_LOG", 1, 95, 1, 18},
    {"EXIT_PROMPT", 1, 93, 1, 79},
    {"EXT_MAILER", 1, 96, 1, 13},
    {"FAX_CALLER", 1, 75, 1, 34},
    {"FAX_LOG", 1, 74, 1, 33},
    {"FAX_PATH", 1, 73, 1, 32},
    {"FAX_SET_AKA", 1, 97, 1, 37},
    {"FAX_VIEWER", 1, 71, 1, 30},
    {"FAX_VIEWER/2", 1, 72, 1, 31},
    {"FD_SCRIPT", 1, 30, 1, 85},
    {"FILTER_EXTRACT", 1, 27, 1, 82},
    {"HIDE_LINE", 1, 59, 1, 93},
    {"HIDE_SMALL_ERRORS", 1, 60, 1, 94},
    {"INTRO", 1, 33, 1, 88},
    {"KILL_NETMAIL", 1, 20, 1, 52},
    {"LANGUAGE", 1, 1, 1, 2},
    {"LINES", 1, 35, 1, 89},
    {"LOG", 1, 15, 1, 17},
    {"MAILER", 1, 4, 1, 7},
    {"MAILER_LOG", 1, 11, 1, 14},
    {"MAX_TASKS", 1, 46, 1, 11},
    {"MONTHLY_STAT_ON", 1, 45, 1, 47},
    {"MULTI_LINE", 1, 47, 1, 10},
    {"NETMAIL", 1, 16, 1, 38},
    {"NEWMAIL_NM", 1, 51, 1, 39},
    {"NEW_MAIL_FLAG", 1, 58, 1, 92},
    {"NEW_MAIL_INT", 1, 135, 1, 29},
    {"NM_AREA", 1, 79, 1, 55},
    {"NO_PATHS_IN_FILELIST", 1, 68, 1, 97},
    {"NO_PATHS_IN_LOG_EXTRACT", 1, 69, 1, 98},
    {"OLUSER_SET_AKA", 1, 98, 1, 42},
    {"OLUSER_SHOW_LOG", 1, 131, 1, 43},
    {"PKT_AKA", 1, 57, 1, 60},
    {"PKT_AREA", 1, 53, 1, 57},
    {"PKT_ORIGIN", 1, 56, 1, 59},
    {"PKT_PASSWORD", 1, 82, 1, 61},
    {"PKT_PATH", 1, 54, 1, 58},
    {"REINDEX_INT", 1, 133, 1, 27},
    {"REINDEX_SEMA", 1, 67, 1, 24},
    {"REPLACE_IN_FAXNR", 1, 76, 1, 35},
    {"REPORT_TEMPLATE", 1, 22, 1, 64},
    {"REPORT_TEXT", 1, 23, 1, 65},
    {"REPORT_TO", 1, 19, 1, 63},
    {"REPORT_TO_SYSOP", 1, 18, 1, 62},
    {"REP_EM_SUBJ", 1, 81, 1, 69},
    {"REP_NM_SUBJ", 1, 21, 1, 68},
    {"REREAD_INT", 1, 132, 1, 26},
    {"REREAD_SEMA", 1, 49, 1, 23},
    {"RESCAN_SEMA", 1, 14, 1, 22},
    {"SAVER", 1, 36, 1, 90},
    {"SAVER_TEXT", 1, 37, 1, 91},
    {"SAVE_FILE", 1, 77, 1, 19},
    {"SAVE_LAST", 1, 32, 1, 87},
    {"SEARCH_ALL", 1, 26, 1, 81},
    {"SEMA", 1, 13, 1, 21},
    {"SHOW_ALL", 1, 31, 1, 86},
    {"SHOW_EMPTY_REPORT", 1, 39, 1, 67},
    {"SHOW_EMPTY_STAT", 1, 43, 1, 48},
    {"SHOW_FAX_PRIMARILY", 1, 83, 1, 36},
    {"SHOW_SYSOP_IN_LIST", 1, 61, 1, 95},
    {"SHOW_USER", 1, 28, 1, 83},
    {"QV_LOG", 1, 66, 1, 16},
    {"START_APP", 1, 85, 1, 100},
    {"START_AT_BOTTOM", 1, 70, 1, 99},
    {"START_IN_OUTBOUND", 1, 62, 1, 96},
    {"STATIST_TEMPLATE", 1, 94, 1, 45},
    {"STATIST_TEXT", 1, 40, 1, 44},
    {"STAT_EM_SUBJ", 1, 55, 1, 51},
    {"STAT_NM_SUBJ", 1, 80, 1, 50},
    {"SYSOP", 1, 3, 1, 4},
    {"TERMINATE_INT", 1, 134, 1, 28},
    {"TERMINATE_SEMA", 1, 50, 1, 25},
    {"TIME_SLICES", 1, 25, 1, 80},
    {"USER_NM_TEMPLATE", 1, 38, 1, 53},
    {"USE_INDEX", 1, 29, 1, 84},
    {"WEEKLY_STAT_ON", 1, 41, 1, 46},
    // The definition files of a mailer or BBS whose code is MSD or BSD.
    {"MAILER_SD", 1, 143, 1, 107},
    {"BBS_SD", 1, 144, 1, 108},
    {"HIGHLIGHT", 2, 0, 0, 0},
    {"HIGHLIGHT_IF", 2, 0, 0, 0},
    {"HIGHLIGHT_LINE", 2, 0, 0, 0},
    {"INCLUDE", 0, 0, 0, 0},
}};

constexpr bool KindsInPlace() {
    for (size_t I = 0; I < KEYWORD_COUNT; ++I) {
        const uint8_t Want = I < MAIN_KEYWORD_COUNT ? 1 : I < KEYWORD_COUNT - 1 ? 2 : 0;
        if (Table[I].Kind != Want) return false;
    }
    return true;
}
static_assert(KindsInPlace());
static_assert(Table[kw::PKT_PASSWORD].Keyword == "PKT_PASSWORD");
static_assert(Table[kw::START_APP].Keyword == "START_APP");
static_assert(Table[kw::NEWMAIL_NM].Keyword == "NEWMAIL_NM");
static_assert(Table[kw::REPORT_TO].Keyword == "REPORT_TO");
static_assert(Table[kw::REPLACE_IN_FAXNR].Keyword == "REPLACE_IN_FAXNR");
static_assert(Table[kw::MAILER_LOG].Keyword == "MAILER_LOG");
static_assert(Table[kw::HIDE_LINE].Keyword == "HIDE_LINE");
static_assert(Table[kw::FAX_LOG].Keyword == "FAX_LOG");

constexpr std::string_view STARS =
    "****************************************************************************************"
    "****************************************************************************************"
    "*******************************************************************************";

} // namespace

const std::array<KeywordEntry_T, KEYWORD_COUNT>& KeywordTable() {
    return Table;
}

int KeywordIndex(std::string_view Name) {
    const std::string Upper = UpCaseAscii(Name);
    for (size_t I = 0; I < KEYWORD_COUNT; ++I)
        if (Table[I].Keyword == Upper) return static_cast<int>(I);
    return -1;
}

bool IsSecretKeyword(int Index) {
    return Index == kw::PKT_PASSWORD;
}

std::string_view MaskedValue(std::string_view Value) {
    return STARS.substr(0, std::min(Value.size(), STARS.size()));
}

std::string MaskedLine(std::string_view Line) {
    const size_t Start = Line.find_first_not_of(' ');
    if (Start == std::string_view::npos) return std::string(Line);
    const size_t Blank = Line.find(' ', Start);
    if (Blank == std::string_view::npos) return std::string(Line);
    if (!IsSecretKeyword(KeywordIndex(Line.substr(Start, Blank - Start)))) return std::string(Line);
    const size_t ValueAt = Line.find_first_not_of(' ', Blank);
    if (ValueAt == std::string_view::npos) return std::string(Line);
    return std::string(Line.substr(0, ValueAt)) + std::string(MaskedValue(Line.substr(ValueAt)));
}

} // namespace qv::setup
