#include "setup/config/config_fields.h"

#include <array>

#include "setup/config/keyword_table.h"

namespace qv::setup {

namespace {

using C = SetupConfig_T;
using Id = KeywordId;

// A keyword bound to the member that holds its value.
struct Binding {
    KeywordId Id;
    std::string C::*Text = nullptr;
    uint8_t C::*Byte = nullptr; // switches and bytes
    uint16_t C::*Word = nullptr;
    int32_t C::*Long = nullptr;
};

constexpr Binding T(KeywordId K, std::string C::*Field) {
    return {K, Field};
}
constexpr Binding B(KeywordId K, uint8_t C::*Field) {
    return {K, nullptr, Field};
}
constexpr Binding W(KeywordId K, uint16_t C::*Field) {
    return {K, nullptr, nullptr, Field};
}
constexpr Binding L(KeywordId K, int32_t C::*Field) {
    return {K, nullptr, nullptr, nullptr, Field};
}

constexpr Binding Fields[] = {
    T(Id::BBSNAME, &C::BbsName),
    T(Id::SYSOP, &C::Sysop),
    T(Id::FAX_SET_AKA, &C::FaxSetAka),
    T(Id::QV_LOG, &C::QvLog),
    T(Id::EMSI_LOG, &C::EmsiLog),
    T(Id::SEMA, &C::Sema),
    T(Id::SAVE_FILE, &C::SaveFile),
    T(Id::NETMAIL, &C::Netmail),
    T(Id::NEWMAIL_NM, &C::NewmailNm),
    T(Id::EDITOR, &C::Editor),
    T(Id::EDITOR_OS2, &C::Editor2),
    T(Id::FAX_VIEWER, &C::FaxViewer),
    T(Id::FAX_VIEWER_OS2, &C::FaxViewer2),
    T(Id::REP_NM_SUBJ, &C::RepNmSubj),
    T(Id::REP_EM_SUBJ, &C::RepEmSubj),
    T(Id::STAT_NM_SUBJ, &C::StatNmSubj),
    T(Id::STAT_EM_SUBJ, &C::StatEmSubj),
    T(Id::OLUSER_SET_AKA, &C::OluserSetAka),
    T(Id::CALLER_SUBJ, &C::CallerSubj),
    T(Id::NM_AREA, &C::NmArea),
    T(Id::REPORT_TEMPLATE, &C::ReportTemplate),
    T(Id::REPORT_TEXT, &C::ReportText),
    T(Id::STATIST_TEXT, &C::StatistText),
    T(Id::STATIST_TEMPLATE, &C::StatistTemplate),
    T(Id::USER_NM_TEMPLATE, &C::UserNmTemplate),
    T(Id::MAILER_SD, &C::MailerSd),
    T(Id::BBS_SD, &C::BbsSd),
    T(Id::PKT_AREA, &C::PktArea),
    T(Id::PKT_ORIGIN, &C::PktOrigin),
    T(Id::SAVER_TEXT, &C::SaverText),
    T(Id::ARC_NAME, &C::ArcName),
    T(Id::ARC_PACKER, &C::ArcPacker),
    T(Id::FAX_PATH, &C::FaxPath),
    T(Id::PKT_PATH, &C::PktPath),
    T(Id::ARC_PATH, &C::ArcPath),
    T(Id::RESCAN_SEMA, &C::RescanSema),
    T(Id::REREAD_SEMA, &C::RereadSema),
    T(Id::REINDEX_SEMA, &C::ReindexSema),
    T(Id::TERMINATE_SEMA, &C::TerminateSema),
    T(Id::DATE_FORMAT, &C::DateFormat),
    T(Id::BEGIN_COUNT, &C::BeginCount),
    T(Id::CUT_LOGS, &C::CutLogs),
    T(Id::BBS, &C::Bbs),
    T(Id::MAILER, &C::Mailer),
    T(Id::MONTHLY_STAT_ON, &C::MonthlyStatOn),
    T(Id::OLUSER_SHOW_LOG, &C::OluserShowLog),
    T(Id::LANGUAGE, &C::Language),
    T(Id::PKT_AKA, &C::PktAka),
    T(Id::PKT_PASSWORD, &C::PktPassword),
    B(Id::APPEND, &C::Append),
    B(Id::ARC_LOGS, &C::ArcLogs),
    B(Id::ARC_CHG_LOG_EXT, &C::ArcChgLogExt),
    B(Id::CREATE_NM_AS_PKT, &C::CreateNmAsPkt),
    B(Id::DETAILED_STAT, &C::DetailedStat),
    B(Id::EXIT_PROMPT, &C::ExitPrompt),
    B(Id::FD_SCRIPT, &C::FdScript),
    B(Id::FILTER_EXTRACT, &C::FilterExtract),
    B(Id::HIDE_SMALL_ERRORS, &C::HideSmallErrors),
    B(Id::INTRO, &C::Intro),
    B(Id::KILL_NETMAIL, &C::KillNetmail),
    B(Id::MULTI_LINE, &C::MultiLine),
    B(Id::NEW_MAIL_FLAG, &C::NewMailFlag),
    B(Id::NO_PATHS_IN_FILELIST, &C::NoPathsInFilelist),
    B(Id::NO_PATHS_IN_LOG_EXTRACT, &C::NoPathsInLogExtract),
    B(Id::REPORT_TO_SYSOP, &C::ReportToSysop),
    B(Id::SAVE_LAST, &C::SaveLast),
    B(Id::SEARCH_ALL, &C::SearchAll),
    B(Id::SHOW_ALL, &C::ShowAll),
    B(Id::SHOW_EMPTY_REPORT, &C::ShowEmptyReport),
    B(Id::SHOW_EMPTY_STAT, &C::ShowEmptyStat),
    B(Id::SHOW_FAX_PRIMARILY, &C::ShowFaxPrimarily),
    B(Id::SHOW_SYSOP_IN_LIST, &C::ShowSysopInList),
    B(Id::SHOW_USER, &C::ShowUser),
    B(Id::START_AT_BOTTOM, &C::StartAtBottom),
    B(Id::START_IN_OUTBOUND, &C::StartInOutbound),
    B(Id::TIME_SLICES, &C::TimeSlices),
    B(Id::USE_INDEX, &C::UseIndex),
    B(Id::LINES, &C::Lines),
    B(Id::MAX_TASKS, &C::MaxTasks),
    B(Id::SAVER, &C::Saver),
    B(Id::WEEKLY_STAT_ON, &C::WeeklyStatOn),
    W(Id::REREAD_INT, &C::RereadInt),
    W(Id::REINDEX_INT, &C::ReindexInt),
    W(Id::TERMINATE_INT, &C::TerminateInt),
    W(Id::NEW_MAIL_INT, &C::NewMailInt),
    L(Id::CUT_DAYS, &C::CutDays),
    L(Id::CUT_AFTER_DAYS, &C::CutAfterDays),
    L(Id::CUT_SIZE_ABOVE, &C::CutSizeAbove),
    L(Id::CUT_TO_SIZE, &C::CutToSize),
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
            const int I = KeywordIndex(B.Id);
            const ValueRow_T* Row = &RowOf(B.Id);
            if (I < 0) continue;
            SimpleField_T& F = Entries[static_cast<size_t>(I)];
            F = {Row->Keyword,    Row,
                 TypeOf(B, *Row), Row->Width == 0 ? SETUP_TEXT_LEN : Row->Width,
                 B.Text,          B.Byte,
                 B.Word,          B.Long};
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
