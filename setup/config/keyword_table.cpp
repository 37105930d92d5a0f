#include "setup/config/keyword_table.h"

#include <algorithm>
#include <string>

#include "foundation/strings.h"

namespace qv::setup {

namespace {

using Id = KeywordId;

// The setup's columns of each keyword, by the keyword's row.
struct Columns_T {
    KeywordId Id;
    uint8_t Kind;
    uint8_t HelpNo;
    uint8_t Offerable;
    uint8_t Command;
};

constexpr std::array<Columns_T, KEYWORD_COUNT> Table = {{
    {Id::AKA, 1, 34, 1, 5},
    {Id::APPEND, 1, 24, 1, 66},
    {Id::ARC_CHG_LOG_EXT, 1, 99, 1, 20},
    {Id::ARC_LOGS, 1, 89, 1, 75},
    {Id::ARC_NAME, 1, 90, 1, 76},
    {Id::ARC_PACKER, 1, 91, 1, 77},
    {Id::ARC_PATH, 1, 92, 1, 78},
    {Id::BBS, 1, 7, 1, 8},
    {Id::BBSNAME, 1, 48, 1, 3},
    {Id::BBS_LOG, 1, 12, 1, 15},
    {Id::BBS_SUBST, 1, 65, 0, 9},
    {Id::BEGIN_COUNT, 1, 10, 1, 12},
    {Id::CALLER_SUBJ, 1, 84, 1, 56},
    {Id::CREATE_NM_AS_PKT, 1, 78, 1, 54},
    {Id::CUT_AFTER_DAYS, 1, 86, 1, 72},
    {Id::CUT_DAYS, 1, 63, 1, 70},
    {Id::CUT_LOGS, 1, 64, 1, 71},
    {Id::CUT_SIZE_ABOVE, 1, 88, 1, 74},
    {Id::CUT_TO_SIZE, 1, 87, 1, 73},
    {Id::DATE_FORMAT, 1, 130, 1, 6},
    {Id::DETAILED_STAT, 1, 44, 1, 49},
    {Id::EDITOR, 1, 17, 1, 40},
    {Id::EDITOR_OS2, 1, 52, 1, 41},
    {Id::EMSI_LOG, 1, 95, 1, 18},
    {Id::EXIT_PROMPT, 1, 93, 1, 79},
    {Id::EXT_MAILER, 1, 96, 1, 13},
    {Id::FAX_CALLER, 1, 75, 1, 34},
    {Id::FAX_LOG, 1, 74, 1, 33},
    {Id::FAX_PATH, 1, 73, 1, 32},
    {Id::FAX_SET_AKA, 1, 97, 1, 37},
    {Id::FAX_VIEWER, 1, 71, 1, 30},
    {Id::FAX_VIEWER_OS2, 1, 72, 1, 31},
    {Id::FD_SCRIPT, 1, 30, 1, 85},
    {Id::FILTER_EXTRACT, 1, 27, 1, 82},
    {Id::HIDE_LINE, 1, 59, 1, 93},
    {Id::HIDE_SMALL_ERRORS, 1, 60, 1, 94},
    {Id::INTRO, 1, 33, 1, 88},
    {Id::KILL_NETMAIL, 1, 20, 1, 52},
    {Id::LANGUAGE, 1, 1, 1, 2},
    {Id::LINES, 1, 35, 1, 89},
    {Id::LOG, 1, 15, 1, 17},
    {Id::MAILER, 1, 4, 1, 7},
    {Id::MAILER_LOG, 1, 11, 1, 14},
    {Id::MAX_TASKS, 1, 46, 1, 11},
    {Id::MONTHLY_STAT_ON, 1, 45, 1, 47},
    {Id::MULTI_LINE, 1, 47, 1, 10},
    {Id::NETMAIL, 1, 16, 1, 38},
    {Id::NEWMAIL_NM, 1, 51, 1, 39},
    {Id::NEW_MAIL_FLAG, 1, 58, 1, 92},
    {Id::NEW_MAIL_INT, 1, 135, 1, 29},
    {Id::NM_AREA, 1, 79, 1, 55},
    {Id::NO_PATHS_IN_FILELIST, 1, 68, 1, 97},
    {Id::NO_PATHS_IN_LOG_EXTRACT, 1, 69, 1, 98},
    {Id::OLUSER_SET_AKA, 1, 98, 1, 42},
    {Id::OLUSER_SHOW_LOG, 1, 131, 1, 43},
    {Id::PKT_AKA, 1, 57, 1, 60},
    {Id::PKT_AREA, 1, 53, 1, 57},
    {Id::PKT_ORIGIN, 1, 56, 1, 59},
    {Id::PKT_PASSWORD, 1, 82, 1, 61},
    {Id::PKT_PATH, 1, 54, 1, 58},
    {Id::REINDEX_INT, 1, 133, 1, 27},
    {Id::REINDEX_SEMA, 1, 67, 1, 24},
    {Id::REPLACE_IN_FAXNR, 1, 76, 1, 35},
    {Id::REPORT_TEMPLATE, 1, 22, 1, 64},
    {Id::REPORT_TEXT, 1, 23, 1, 65},
    {Id::REPORT_TO, 1, 19, 1, 63},
    {Id::REPORT_TO_SYSOP, 1, 18, 1, 62},
    {Id::REP_EM_SUBJ, 1, 81, 1, 69},
    {Id::REP_NM_SUBJ, 1, 21, 1, 68},
    {Id::REREAD_INT, 1, 132, 1, 26},
    {Id::REREAD_SEMA, 1, 49, 1, 23},
    {Id::RESCAN_SEMA, 1, 14, 1, 22},
    {Id::SAVER, 1, 36, 1, 90},
    {Id::SAVER_TEXT, 1, 37, 1, 91},
    {Id::SAVE_FILE, 1, 77, 1, 19},
    {Id::SAVE_LAST, 1, 32, 1, 87},
    {Id::SEARCH_ALL, 1, 26, 1, 81},
    {Id::SEMA, 1, 13, 1, 21},
    {Id::SHOW_ALL, 1, 31, 1, 86},
    {Id::SHOW_EMPTY_REPORT, 1, 39, 1, 67},
    {Id::SHOW_EMPTY_STAT, 1, 43, 1, 48},
    {Id::SHOW_FAX_PRIMARILY, 1, 83, 1, 36},
    {Id::SHOW_SYSOP_IN_LIST, 1, 61, 1, 95},
    {Id::SHOW_USER, 1, 28, 1, 83},
    {Id::QV_LOG, 1, 66, 1, 16},
    {Id::START_APP, 1, 85, 1, 100},
    {Id::START_AT_BOTTOM, 1, 70, 1, 99},
    {Id::START_IN_OUTBOUND, 1, 62, 1, 96},
    {Id::STATIST_TEMPLATE, 1, 94, 1, 45},
    {Id::STATIST_TEXT, 1, 40, 1, 44},
    {Id::STAT_EM_SUBJ, 1, 55, 1, 51},
    {Id::STAT_NM_SUBJ, 1, 80, 1, 50},
    {Id::SYSOP, 1, 3, 1, 4},
    {Id::TERMINATE_INT, 1, 134, 1, 28},
    {Id::TERMINATE_SEMA, 1, 50, 1, 25},
    {Id::TIME_SLICES, 1, 25, 1, 80},
    {Id::USER_NM_TEMPLATE, 1, 38, 1, 53},
    {Id::USE_INDEX, 1, 29, 1, 84},
    {Id::WEEKLY_STAT_ON, 1, 41, 1, 46},
    // The definition files of a mailer or BBS whose code is MSD or BSD.
    {Id::MAILER_SD, 1, 143, 1, 107},
    {Id::BBS_SD, 1, 144, 1, 108},
    {Id::HIGHLIGHT, 2, 0, 0, 0},
    {Id::HIGHLIGHT_IF, 2, 0, 0, 0},
    {Id::HIGHLIGHT_LINE, 2, 0, 0, 0},
    {Id::INCLUDE, 0, 0, 0, 0},
}};

constexpr bool KindsInPlace() {
    for (size_t I = 0; I < KEYWORD_COUNT; ++I) {
        const uint8_t Want = I < MAIN_KEYWORD_COUNT ? 1 : I < KEYWORD_COUNT - 1 ? 2 : 0;
        if (Table[I].Kind != Want) return false;
    }
    return true;
}
static_assert(KindsInPlace());
// The indices the reader and writer name are those of their keywords.
static_assert(
    Table[kw::AKA].Id == Id::AKA && Table[kw::BBS].Id == Id::BBS &&
    Table[kw::BBS_LOG].Id == Id::BBS_LOG && Table[kw::BBS_SUBST].Id == Id::BBS_SUBST &&
    Table[kw::EXT_MAILER].Id == Id::EXT_MAILER && Table[kw::FAX_CALLER].Id == Id::FAX_CALLER &&
    Table[kw::FAX_LOG].Id == Id::FAX_LOG && Table[kw::HIDE_LINE].Id == Id::HIDE_LINE &&
    Table[kw::LANGUAGE].Id == Id::LANGUAGE && Table[kw::LOG].Id == Id::LOG &&
    Table[kw::MAILER].Id == Id::MAILER && Table[kw::MAILER_LOG].Id == Id::MAILER_LOG &&
    Table[kw::NEWMAIL_NM].Id == Id::NEWMAIL_NM && Table[kw::PKT_PASSWORD].Id == Id::PKT_PASSWORD &&
    Table[kw::REPLACE_IN_FAXNR].Id == Id::REPLACE_IN_FAXNR &&
    Table[kw::REPORT_TO].Id == Id::REPORT_TO && Table[kw::START_APP].Id == Id::START_APP &&
    Table[kw::HIGHLIGHT].Id == Id::HIGHLIGHT && Table[kw::HIGHLIGHT_IF].Id == Id::HIGHLIGHT_IF &&
    Table[kw::HIGHLIGHT_LINE].Id == Id::HIGHLIGHT_LINE && Table[kw::INCLUDE].Id == Id::INCLUDE);

constexpr std::string_view STARS =
    "****************************************************************************************"
    "****************************************************************************************"
    "*******************************************************************************";

} // namespace

const std::array<KeywordEntry_T, KEYWORD_COUNT>& KeywordTable() {
    static const std::array<KeywordEntry_T, KEYWORD_COUNT> Entries = [] {
        std::array<KeywordEntry_T, KEYWORD_COUNT> Out{};
        for (size_t I = 0; I < KEYWORD_COUNT; ++I) {
            const Columns_T& C = Table[I];
            Out[I] = {RowOf(C.Id).Keyword, C.Id, C.Kind, C.HelpNo, C.Offerable, C.Command};
        }
        return Out;
    }();
    return Entries;
}

int KeywordIndex(KeywordId Id) {
    static const std::array<int, KEYWORD_ROWS> ByRow = [] {
        std::array<int, KEYWORD_ROWS> Out;
        Out.fill(-1);
        for (size_t I = 0; I < KEYWORD_COUNT; ++I)
            Out[static_cast<size_t>(Table[I].Id)] = static_cast<int>(I);
        return Out;
    }();
    return Id < KeywordId::COUNT ? ByRow[static_cast<size_t>(Id)] : -1;
}

int KeywordIndex(std::string_view Name) {
    const KeywordRow_T* Row = FindRow(UpCaseAscii(Name));
    return Row != nullptr ? KeywordIndex(Row->Id) : -1;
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
