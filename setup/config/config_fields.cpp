#include "setup/config/config_fields.h"

#include <array>

#include "setup/config/keyword_table.h"

namespace qv::setup {

namespace {

using C = SetupConfig_T;

// A keyword bound to the member that holds its value.
struct Binding {
    std::string_view Keyword;
    std::string C::*Text = nullptr;
    uint8_t C::*Byte = nullptr; // switches and bytes
    uint16_t C::*Word = nullptr;
    int32_t C::*Long = nullptr;
};

constexpr Binding T(std::string_view K, std::string C::*Field) {
    return {K, Field};
}
constexpr Binding B(std::string_view K, uint8_t C::*Field) {
    return {K, nullptr, Field};
}
constexpr Binding W(std::string_view K, uint16_t C::*Field) {
    return {K, nullptr, nullptr, Field};
}
constexpr Binding L(std::string_view K, int32_t C::*Field) {
    return {K, nullptr, nullptr, nullptr, Field};
}

constexpr Binding Fields[] = {
    T("BBSNAME", &C::BbsName),
    T("SYSOP", &C::Sysop),
    T("EXT_MAILER", &C::ExtMailer),
    T("FAX_SET_AKA", &C::FaxSetAka),
    T("QV_LOG", &C::QvLog),
    T("EMSI_LOG", &C::EmsiLog),
    T("SEMA", &C::Sema),
    T("SAVE_FILE", &C::SaveFile),
    T("NETMAIL", &C::Netmail),
    T("NEWMAIL_NM", &C::NewmailNm),
    T("EDITOR", &C::Editor),
    T("EDITOR/2", &C::Editor2),
    T("FAX_VIEWER", &C::FaxViewer),
    T("FAX_VIEWER/2", &C::FaxViewer2),
    T("REP_NM_SUBJ", &C::RepNmSubj),
    T("REP_EM_SUBJ", &C::RepEmSubj),
    T("STAT_NM_SUBJ", &C::StatNmSubj),
    T("STAT_EM_SUBJ", &C::StatEmSubj),
    T("OLUSER_SET_AKA", &C::OluserSetAka),
    T("CALLER_SUBJ", &C::CallerSubj),
    T("NM_AREA", &C::NmArea),
    T("REPORT_TEMPLATE", &C::ReportTemplate),
    T("REPORT_TEXT", &C::ReportText),
    T("STATIST_TEXT", &C::StatistText),
    T("STATIST_TEMPLATE", &C::StatistTemplate),
    T("USER_NM_TEMPLATE", &C::UserNmTemplate),
    T("MAILER_SD", &C::MailerSd),
    T("BBS_SD", &C::BbsSd),
    T("PKT_AREA", &C::PktArea),
    T("PKT_ORIGIN", &C::PktOrigin),
    T("SAVER_TEXT", &C::SaverText),
    T("ARC_NAME", &C::ArcName),
    T("ARC_PACKER", &C::ArcPacker),
    T("FAX_PATH", &C::FaxPath),
    T("PKT_PATH", &C::PktPath),
    T("ARC_PATH", &C::ArcPath),
    T("RESCAN_SEMA", &C::RescanSema),
    T("REREAD_SEMA", &C::RereadSema),
    T("REINDEX_SEMA", &C::ReindexSema),
    T("TERMINATE_SEMA", &C::TerminateSema),
    T("DATE_FORMAT", &C::DateFormat),
    T("BEGIN_COUNT", &C::BeginCount),
    T("CUT_LOGS", &C::CutLogs),
    T("BBS", &C::Bbs),
    T("MAILER", &C::Mailer),
    T("MONTHLY_STAT_ON", &C::MonthlyStatOn),
    T("OLUSER_SHOW_LOG", &C::OluserShowLog),
    T("LANGUAGE", &C::Language),
    T("PKT_AKA", &C::PktAka),
    T("PKT_PASSWORD", &C::PktPassword),
    B("APPEND", &C::Append),
    B("ARC_LOGS", &C::ArcLogs),
    B("ARC_CHG_LOG_EXT", &C::ArcChgLogExt),
    B("CREATE_NM_AS_PKT", &C::CreateNmAsPkt),
    B("DETAILED_STAT", &C::DetailedStat),
    B("EXIT_PROMPT", &C::ExitPrompt),
    B("FD_SCRIPT", &C::FdScript),
    B("FILTER_EXTRACT", &C::FilterExtract),
    B("HIDE_SMALL_ERRORS", &C::HideSmallErrors),
    B("INTRO", &C::Intro),
    B("KILL_NETMAIL", &C::KillNetmail),
    B("MULTI_LINE", &C::MultiLine),
    B("NEW_MAIL_FLAG", &C::NewMailFlag),
    B("NO_PATHS_IN_FILELIST", &C::NoPathsInFilelist),
    B("NO_PATHS_IN_LOG_EXTRACT", &C::NoPathsInLogExtract),
    B("REPORT_TO_SYSOP", &C::ReportToSysop),
    B("SAVE_LAST", &C::SaveLast),
    B("SEARCH_ALL", &C::SearchAll),
    B("SHOW_ALL", &C::ShowAll),
    B("SHOW_EMPTY_REPORT", &C::ShowEmptyReport),
    B("SHOW_EMPTY_STAT", &C::ShowEmptyStat),
    B("SHOW_FAX_PRIMARILY", &C::ShowFaxPrimarily),
    B("SHOW_SYSOP_IN_LIST", &C::ShowSysopInList),
    B("SHOW_USER", &C::ShowUser),
    B("START_AT_BOTTOM", &C::StartAtBottom),
    B("START_IN_OUTBOUND", &C::StartInOutbound),
    B("TIME_SLICES", &C::TimeSlices),
    B("USE_INDEX", &C::UseIndex),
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

FieldType TypeOf(const Binding& B, const ValueRow_T& Row) {
    if (B.Text) return FieldType::Text;
    if (B.Word) return FieldType::Word;
    if (B.Long) return FieldType::Long;
    return IsSwitchForm(Row.Form) ? FieldType::Flag : FieldType::Byte;
}

// The table above by keyword index, with each keyword's row, built once.
struct FieldIndex {
    std::array<SimpleField_T, KEYWORD_COUNT> Entries{};
    std::array<const SimpleField_T*, KEYWORD_COUNT> ByKeyword{};
    FieldIndex() {
        for (const Binding& B : Fields) {
            const int I = KeywordIndex(B.Keyword);
            const ValueRow_T* Row = FindValueRow(B.Keyword);
            if (I < 0 || Row == nullptr) continue;
            SimpleField_T& F = Entries[static_cast<size_t>(I)];
            F = {B.Keyword, Row,    TypeOf(B, *Row), Row->Width == 0 ? SETUP_TEXT_LEN : Row->Width,
                 B.Text,    B.Byte, B.Word,          B.Long};
            ByKeyword[static_cast<size_t>(I)] = &F;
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
