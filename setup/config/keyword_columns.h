/*
 * Holds the constant table that fixes which keywords the setup knows and at which index each one
 * stands. Other code derives from it: keyword_table.h counts its rows and the leading main ones
 * and searches it for the kw constants, and KeywordTable joins each row with its keyword name. The
 * position of a row is thus the keyword's index in the table and in the flags kept beside it, so
 * moving a row renumbers those after it. Compile-time checks in keyword_table.cpp refuse a keyword
 * that stands twice or a kind out of its block.
 */
#pragma once
// The columns only the setup needs beside each keyword's row
// (config/keyword_rows.h), one entry per keyword the setup knows, in the
// setup's fixed order: which file the keyword belongs to, its help number,
// whether the keyword assistant offers it and the command of the dialog
// that edits it. The number of keywords the setup knows is this table's.
#include <cstdint>

#include "config/keyword_rows.h"

namespace qv::setup {

// The values are not the order in the table: main rows (1) come first, then the colour file's (2),
// and INCLUDE (0) closes it. MAIN_KEYWORD_COUNT stops at the first row that is not KIND_MAIN, so a
// new main keyword belongs before the first HIGHLIGHT row.
enum KeywordKind : uint8_t { KIND_INCLUDE = 0, KIND_MAIN = 1, KIND_COLOR_FILE = 2 };

// The rows are filled by position, so the members must keep this order. The last three are plain
// numbers of one type, and two of them swapped in a row would still compile. {AKA, KIND_MAIN, 34,
// 1, 5} reads as help number 34, offered, command 5.
struct KeywordColumns_T {
    // The key of the row. ColumnIndex returns the first match, and KeywordIndex uses the value
    // itself as an array index.
    KeywordId Id;
    uint8_t Kind; // KeywordKind
    // An index into HelpTexts, so it must stay below HELP_NUMBERS (145); 144 is the highest in
    // use. It is not a text number itself: AKA's 34 leads to text 634, and LOG's 15 to texts 125,
    // 126 and 127. Row 0 holds no texts.
    uint8_t HelpNo;
    // 0 for BBS_SUBST, the three HIGHLIGHT keywords and INCLUDE. It is independent of Command:
    // BBS_SUBST is not offered and still has command 9.
    uint8_t Offerable;
    // Not 0 in the main rows, 0 in the colour file's rows and for INCLUDE. The numbers do not
    // follow the order of the table, so one cannot be worked out from the other.
    uint8_t Command;
};

// The keywords of the main file first, then those of the colour file, INCLUDE last.
inline constexpr KeywordColumns_T KEYWORD_COLUMNS[] = {
    {KeywordId::AKA, KIND_MAIN, 34, 1, 5},
    {KeywordId::APPEND, KIND_MAIN, 24, 1, 66},
    {KeywordId::ARC_CHG_LOG_EXT, KIND_MAIN, 99, 1, 20},
    {KeywordId::ARC_LOGS, KIND_MAIN, 89, 1, 75},
    {KeywordId::ARC_NAME, KIND_MAIN, 90, 1, 76},
    {KeywordId::ARC_PACKER, KIND_MAIN, 91, 1, 77},
    {KeywordId::ARC_PATH, KIND_MAIN, 92, 1, 78},
    {KeywordId::BBS, KIND_MAIN, 7, 1, 8},
    {KeywordId::BBSNAME, KIND_MAIN, 48, 1, 3},
    {KeywordId::BBS_LOG, KIND_MAIN, 12, 1, 15},
    {KeywordId::BBS_SUBST, KIND_MAIN, 65, 0, 9},
    {KeywordId::BEGIN_COUNT, KIND_MAIN, 10, 1, 12},
    {KeywordId::CALLER_SUBJ, KIND_MAIN, 84, 1, 56},
    {KeywordId::CREATE_NM_AS_PKT, KIND_MAIN, 78, 1, 54},
    {KeywordId::CUT_AFTER_DAYS, KIND_MAIN, 86, 1, 72},
    {KeywordId::CUT_DAYS, KIND_MAIN, 63, 1, 70},
    {KeywordId::CUT_LOGS, KIND_MAIN, 64, 1, 71},
    {KeywordId::CUT_SIZE_ABOVE, KIND_MAIN, 88, 1, 74},
    {KeywordId::CUT_TO_SIZE, KIND_MAIN, 87, 1, 73},
    {KeywordId::DATE_FORMAT, KIND_MAIN, 130, 1, 6},
    {KeywordId::DETAILED_STAT, KIND_MAIN, 44, 1, 49},
    {KeywordId::EDITOR, KIND_MAIN, 17, 1, 40},
    {KeywordId::EDITOR_OS2, KIND_MAIN, 52, 1, 41},
    {KeywordId::EMSI_LOG, KIND_MAIN, 95, 1, 18},
    {KeywordId::EXIT_PROMPT, KIND_MAIN, 93, 1, 79},
    {KeywordId::EXT_MAILER, KIND_MAIN, 96, 1, 13},
    {KeywordId::FAX_CALLER, KIND_MAIN, 75, 1, 34},
    {KeywordId::FAX_LOG, KIND_MAIN, 74, 1, 33},
    {KeywordId::FAX_PATH, KIND_MAIN, 73, 1, 32},
    {KeywordId::FAX_SET_AKA, KIND_MAIN, 97, 1, 37},
    {KeywordId::FAX_VIEWER, KIND_MAIN, 71, 1, 30},
    {KeywordId::FAX_VIEWER_OS2, KIND_MAIN, 72, 1, 31},
    {KeywordId::FD_SCRIPT, KIND_MAIN, 30, 1, 85},
    {KeywordId::FILTER_EXTRACT, KIND_MAIN, 27, 1, 82},
    {KeywordId::HIDE_LINE, KIND_MAIN, 59, 1, 93},
    {KeywordId::HIDE_SMALL_ERRORS, KIND_MAIN, 60, 1, 94},
    {KeywordId::INTRO, KIND_MAIN, 33, 1, 88},
    {KeywordId::KILL_NETMAIL, KIND_MAIN, 20, 1, 52},
    {KeywordId::LANGUAGE, KIND_MAIN, 1, 1, 2},
    {KeywordId::LINES, KIND_MAIN, 35, 1, 89},
    {KeywordId::LOG, KIND_MAIN, 15, 1, 17},
    {KeywordId::MAILER, KIND_MAIN, 4, 1, 7},
    {KeywordId::MAILER_LOG, KIND_MAIN, 11, 1, 14},
    {KeywordId::MAX_TASKS, KIND_MAIN, 46, 1, 11},
    {KeywordId::MONTHLY_STAT_ON, KIND_MAIN, 45, 1, 47},
    {KeywordId::MULTI_LINE, KIND_MAIN, 47, 1, 10},
    {KeywordId::NETMAIL, KIND_MAIN, 16, 1, 38},
    {KeywordId::NEWMAIL_NM, KIND_MAIN, 51, 1, 39},
    {KeywordId::NEW_MAIL_FLAG, KIND_MAIN, 58, 1, 92},
    {KeywordId::NEW_MAIL_INT, KIND_MAIN, 135, 1, 29},
    {KeywordId::NM_AREA, KIND_MAIN, 79, 1, 55},
    {KeywordId::NO_PATHS_IN_FILELIST, KIND_MAIN, 68, 1, 97},
    {KeywordId::NO_PATHS_IN_LOG_EXTRACT, KIND_MAIN, 69, 1, 98},
    {KeywordId::OLUSER_SET_AKA, KIND_MAIN, 98, 1, 42},
    {KeywordId::OLUSER_SHOW_LOG, KIND_MAIN, 131, 1, 43},
    {KeywordId::PKT_AKA, KIND_MAIN, 57, 1, 60},
    {KeywordId::PKT_AREA, KIND_MAIN, 53, 1, 57},
    {KeywordId::PKT_ORIGIN, KIND_MAIN, 56, 1, 59},
    {KeywordId::PKT_PASSWORD, KIND_MAIN, 82, 1, 61},
    {KeywordId::PKT_PATH, KIND_MAIN, 54, 1, 58},
    {KeywordId::REINDEX_INT, KIND_MAIN, 133, 1, 27},
    {KeywordId::REINDEX_SEMA, KIND_MAIN, 67, 1, 24},
    {KeywordId::REPLACE_IN_FAXNR, KIND_MAIN, 76, 1, 35},
    {KeywordId::REPORT_TEMPLATE, KIND_MAIN, 22, 1, 64},
    {KeywordId::REPORT_TEXT, KIND_MAIN, 23, 1, 65},
    {KeywordId::REPORT_TO, KIND_MAIN, 19, 1, 63},
    {KeywordId::REPORT_TO_SYSOP, KIND_MAIN, 18, 1, 62},
    {KeywordId::REP_EM_SUBJ, KIND_MAIN, 81, 1, 69},
    {KeywordId::REP_NM_SUBJ, KIND_MAIN, 21, 1, 68},
    {KeywordId::REREAD_INT, KIND_MAIN, 132, 1, 26},
    {KeywordId::REREAD_SEMA, KIND_MAIN, 49, 1, 23},
    {KeywordId::RESCAN_SEMA, KIND_MAIN, 14, 1, 22},
    {KeywordId::SAVER, KIND_MAIN, 36, 1, 90},
    {KeywordId::SAVER_TEXT, KIND_MAIN, 37, 1, 91},
    {KeywordId::SAVE_FILE, KIND_MAIN, 77, 1, 19},
    {KeywordId::SAVE_LAST, KIND_MAIN, 32, 1, 87},
    {KeywordId::SEARCH_ALL, KIND_MAIN, 26, 1, 81},
    {KeywordId::SEMA, KIND_MAIN, 13, 1, 21},
    {KeywordId::SHOW_ALL, KIND_MAIN, 31, 1, 86},
    {KeywordId::SHOW_EMPTY_REPORT, KIND_MAIN, 39, 1, 67},
    {KeywordId::SHOW_EMPTY_STAT, KIND_MAIN, 43, 1, 48},
    {KeywordId::SHOW_FAX_PRIMARILY, KIND_MAIN, 83, 1, 36},
    {KeywordId::SHOW_SYSOP_IN_LIST, KIND_MAIN, 61, 1, 95},
    {KeywordId::SHOW_USER, KIND_MAIN, 28, 1, 83},
    {KeywordId::QV_LOG, KIND_MAIN, 66, 1, 16},
    {KeywordId::START_APP, KIND_MAIN, 85, 1, 100},
    {KeywordId::START_AT_BOTTOM, KIND_MAIN, 70, 1, 99},
    {KeywordId::START_IN_OUTBOUND, KIND_MAIN, 62, 1, 96},
    {KeywordId::STATIST_TEMPLATE, KIND_MAIN, 94, 1, 45},
    {KeywordId::STATIST_TEXT, KIND_MAIN, 40, 1, 44},
    {KeywordId::STAT_EM_SUBJ, KIND_MAIN, 55, 1, 51},
    {KeywordId::STAT_NM_SUBJ, KIND_MAIN, 80, 1, 50},
    {KeywordId::SYSOP, KIND_MAIN, 3, 1, 4},
    {KeywordId::TERMINATE_INT, KIND_MAIN, 134, 1, 28},
    {KeywordId::TERMINATE_SEMA, KIND_MAIN, 50, 1, 25},
    {KeywordId::TIME_SLICES, KIND_MAIN, 25, 1, 80},
    {KeywordId::USER_NM_TEMPLATE, KIND_MAIN, 38, 1, 53},
    {KeywordId::USE_INDEX, KIND_MAIN, 29, 1, 84},
    {KeywordId::WEEKLY_STAT_ON, KIND_MAIN, 41, 1, 46},
    // The definition files of a mailer or BBS whose code is MSD or BSD.
    {KeywordId::MAILER_SD, KIND_MAIN, 143, 1, 107},
    {KeywordId::BBS_SD, KIND_MAIN, 144, 1, 108},
    {KeywordId::HIGHLIGHT, KIND_COLOR_FILE, 0, 0, 0},
    {KeywordId::HIGHLIGHT_IF, KIND_COLOR_FILE, 0, 0, 0},
    {KeywordId::HIGHLIGHT_LINE, KIND_COLOR_FILE, 0, 0, 0},
    {KeywordId::INCLUDE, KIND_INCLUDE, 0, 0, 0},
};

} // namespace qv::setup
