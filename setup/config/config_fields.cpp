#include "setup/config/config_fields.h"

#include <array>

#include "setup/config/keyword_table.h"

namespace qv::setup {

namespace {

using C = SetupConfig_T;

constexpr SimpleField_T T(std::string_view K, size_t Width, std::string C::*Field) {
    return {K, FieldType::Text, Width, Field};
}
constexpr SimpleField_T F(std::string_view K, uint8_t C::*Field) {
    return {K, FieldType::Flag, 0, nullptr, Field};
}
constexpr SimpleField_T B(std::string_view K, uint8_t C::*Field) {
    return {K, FieldType::Byte, 0, nullptr, Field};
}
constexpr SimpleField_T W(std::string_view K, uint16_t C::*Field) {
    return {K, FieldType::Word, 0, nullptr, nullptr, Field};
}
constexpr SimpleField_T L(std::string_view K, int32_t C::*Field) {
    return {K, FieldType::Long, 0, nullptr, nullptr, nullptr, Field};
}

constexpr size_t WIDE = SETUP_TEXT_LEN;

constexpr SimpleField_T Fields[] = {
    T("BBSNAME", WIDE, &C::BbsName),
    T("SYSOP", WIDE, &C::Sysop),
    T("EXT_MAILER", WIDE, &C::ExtMailer),
    T("FAX_SET_AKA", WIDE, &C::FaxSetAka),
    T("QV_LOG", WIDE, &C::QvLog),
    T("EMSI_LOG", WIDE, &C::EmsiLog),
    T("SEMA", WIDE, &C::Sema),
    T("SAVE_FILE", WIDE, &C::SaveFile),
    T("NETMAIL", WIDE, &C::Netmail),
    T("NEWMAIL_NM", WIDE, &C::NewmailNm),
    T("EDITOR", WIDE, &C::Editor),
    T("EDITOR/2", WIDE, &C::Editor2),
    T("FAX_VIEWER", WIDE, &C::FaxViewer),
    T("FAX_VIEWER/2", WIDE, &C::FaxViewer2),
    T("REP_NM_SUBJ", WIDE, &C::RepNmSubj),
    T("REP_EM_SUBJ", WIDE, &C::RepEmSubj),
    T("STAT_NM_SUBJ", WIDE, &C::StatNmSubj),
    T("STAT_EM_SUBJ", WIDE, &C::StatEmSubj),
    T("OLUSER_SET_AKA", WIDE, &C::OluserSetAka),
    T("CALLER_SUBJ", WIDE, &C::CallerSubj),
    T("NM_AREA", WIDE, &C::NmArea),
    T("REPORT_TEMPLATE", WIDE, &C::ReportTemplate),
    T("REPORT_TEXT", WIDE, &C::ReportText),
    T("STATIST_TEXT", WIDE, &C::StatistText),
    T("STATIST_TEMPLATE", WIDE, &C::StatistTemplate),
    T("USER_NM_TEMPLATE", WIDE, &C::UserNmTemplate),
    T("PKT_AREA", WIDE, &C::PktArea),
    T("PKT_ORIGIN", WIDE, &C::PktOrigin),
    T("SAVER_TEXT", WIDE, &C::SaverText),
    T("ARC_NAME", WIDE, &C::ArcName),
    T("ARC_PACKER", WIDE, &C::ArcPacker),
    T("FAX_PATH", WIDE, &C::FaxPath),
    T("PKT_PATH", WIDE, &C::PktPath),
    T("ARC_PATH", WIDE, &C::ArcPath),
    T("RESCAN_SEMA", WIDE, &C::RescanSema),
    T("REREAD_SEMA", WIDE, &C::RereadSema),
    T("REINDEX_SEMA", WIDE, &C::ReindexSema),
    T("TERMINATE_SEMA", WIDE, &C::TerminateSema),
    T("DATE_FORMAT", 12, &C::DateFormat),
    T("BEGIN_COUNT", 3, &C::BeginCount),
    T("CUT_LOGS", 3, &C::CutLogs),
    T("BBS", 4, &C::Bbs),
    T("MAILER", 4, &C::Mailer),
    T("MONTHLY_STAT_ON", 4, &C::MonthlyStatOn),
    T("OLUSER_SHOW_LOG", 7, &C::OluserShowLog),
    T("LANGUAGE", 7, &C::Language),
    T("PKT_AKA", CFG_ADDRESS_LEN, &C::PktAka),
    T("PKT_PASSWORD", CFG_PKT_PASSWORD_LEN, &C::PktPassword),
    F("APPEND", &C::Append),
    F("ARC_LOGS", &C::ArcLogs),
    F("ARC_CHG_LOG_EXT", &C::ArcChgLogExt),
    F("CREATE_NM_AS_PKT", &C::CreateNmAsPkt),
    F("DETAILED_STAT", &C::DetailedStat),
    F("EXIT_PROMPT", &C::ExitPrompt),
    F("FD_SCRIPT", &C::FdScript),
    F("FILTER_EXTRACT", &C::FilterExtract),
    F("HIDE_SMALL_ERRORS", &C::HideSmallErrors),
    F("INTRO", &C::Intro),
    F("KILL_NETMAIL", &C::KillNetmail),
    F("MULTI_LINE", &C::MultiLine),
    F("NEW_MAIL_FLAG", &C::NewMailFlag),
    F("NO_PATHS_IN_FILELIST", &C::NoPathsInFilelist),
    F("NO_PATHS_IN_LOG_EXTRACT", &C::NoPathsInLogExtract),
    F("REPORT_TO_SYSOP", &C::ReportToSysop),
    F("SAVE_LAST", &C::SaveLast),
    F("SEARCH_ALL", &C::SearchAll),
    F("SHOW_ALL", &C::ShowAll),
    F("SHOW_EMPTY_REPORT", &C::ShowEmptyReport),
    F("SHOW_EMPTY_STAT", &C::ShowEmptyStat),
    F("SHOW_FAX_PRIMARILY", &C::ShowFaxPrimarily),
    F("SHOW_SYSOP_IN_LIST", &C::ShowSysopInList),
    F("SHOW_USER", &C::ShowUser),
    F("START_AT_BOTTOM", &C::StartAtBottom),
    F("START_IN_OUTBOUND", &C::StartInOutbound),
    F("TIME_SLICES", &C::TimeSlices),
    F("USE_INDEX", &C::UseIndex),
    B("LINES", &C::Lines),
    B("MAX_TASKS", &C::MaxTasks),
    B("SAVER", &C::Saver),
    B("WEEKLY_STAT_ON", &C::WeeklyStatOn),
    W("REREAD_INT", &C::RereadInt),
    W("REINDEX_INT", &C::ReindexInt),
    W("TERMINATE_INT", &C::TerminateInt),
    W("NEW_MAIL_INT", &C::NewMailInt),
    L("CUT_DAYS", &C::CutDays),
    L("CUT_AFTER_DAYS", &C::CutAfterDays),
    L("CUT_SIZE_ABOVE", &C::CutSizeAbove),
    L("CUT_TO_SIZE", &C::CutToSize),
};

// The table above by keyword index, built once.
struct FieldIndex {
    std::array<const SimpleField_T*, KEYWORD_COUNT> ByKeyword{};
    FieldIndex() {
        for (const SimpleField_T& Field : Fields) {
            const int I = KeywordIndex(Field.Keyword);
            if (I >= 0) ByKeyword[static_cast<size_t>(I)] = &Field;
        }
    }
};

} // namespace

const SimpleField_T* SimpleField(int KeywordIndex) {
    static const FieldIndex Index;
    if (KeywordIndex < 0 || static_cast<size_t>(KeywordIndex) >= KEYWORD_COUNT) return nullptr;
    return Index.ByKeyword[static_cast<size_t>(KeywordIndex)];
}

} // namespace qv::setup
