// Templates and session texts from any bytes: the first line of the input is
// a template line, the next lines fill a session's texts, and the whole input
// is also read as a report and a statistics template over a day holding that
// session. Expansion never reads outside its input, never loops, never grows
// a line beyond 255 characters but by the figure at its end, and a session
// text is never read again as a field. The session's and the day's numbers
// are driven to their extremes by the input's bytes (0, 1, the 64-bit limits
// and their neighbours), and every numeric variable is expanded with them:
// no sum, rate or rounding may wrap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <string_view>

#include "analysis/session.h"
#include "foundation/run_env.h"
#include "foundation/strings.h"
#include "output/report.h"
#include "output/statistics.h"
#include "output/template_fields.h"
#include "output/template_file.h"
#include "output/template_vars.h"

namespace {

std::string_view NextPart(std::string_view& Rest) {
    const size_t End = Rest.find('\n');
    const std::string_view Part = Rest.substr(0, End);
    Rest = End == std::string_view::npos ? std::string_view() : Rest.substr(End + 1);
    return Part;
}

constexpr int64_t MAX64 = std::numeric_limits<int64_t>::max();
constexpr int64_t MIN64 = std::numeric_limits<int64_t>::min();
constexpr int64_t Extremes[] = {0,
                                1,
                                -1,
                                511,
                                512,
                                1023,
                                MAX64,
                                MAX64 - 1,
                                MAX64 - 511,
                                MAX64 / 2 + 1,
                                MIN64,
                                MIN64 + 1,
                                int64_t{1} << 53,
                                1000003};

// Picks the I-th value from the input's bytes.
int64_t Extreme(std::string_view Input, size_t I) {
    if (Input.empty()) return Extremes[I % std::size(Extremes)];
    const auto Byte = static_cast<unsigned char>(Input[(I * 7) % Input.size()]);
    return Extremes[(Byte + I) % std::size(Extremes)];
}

// Every variable that computes with numbers, in one line.
// A line holds 255 characters, and the figure at its end may reach past them
// whole: the widest is a 64-bit count with its separators (26 characters).
constexpr size_t LONGEST_LINE = qv::TEMPLATE_LINE_LEN + 26;

constexpr std::string_view NUMBERS_LINE =
    "@IFILES_SIZE@ @OFILES_SIZE@ @IFILES_CPS@ @OFILES_CPS@ @FILES_CPS@ @TOT_IFILES_SIZE@ "
    "@TOT_IFILES_I_SIZE@ @TOT_IFILES_O_SIZE@ @TOT_OFILES_SIZE@ @TOT_OFILES_I_SIZE@ "
    "@TOT_OFILES_O_SIZE@ @TOT_FILES_I_SIZE@ @TOT_FILES_O_SIZE@ @TOT_ONLINE@ @TOT_IONLINE@ "
    "@TOT_OONLINE@ @TOT_FILES_CPS@ @TOT_IFILES_CPS@ @TOT_IFILES_I_CPS@ @TOT_IFILES_O_CPS@ "
    "@TOT_OFILES_CPS@ @TOT_OFILES_I_CPS@ @TOT_OFILES_O_CPS@ @TOT_FILES_I_CPS@ "
    "@TOT_FILES_O_CPS@ @TOT_FILES_I@ @TOT_FILES_O@ @COST@ @TOTCOSTIN@";
constexpr std::string_view STAT_NUMBERS_LINE =
    "@DATA@@COUNT_I@ @TIME_I@ @TIME_O@ @TIME_U@ @AVTIME_I@ @AVTIME_O@ @AVTIME_U@ @UOC_I@ "
    "@UOC_O@ @UOC_U@ @PART_U@ @NOERR_I@ @NOERR_O@ @ERR%_I@ @ERR%_O@ @FFSIZE_I@ @FFSIZE_O@ "
    "@FSIZE_I@ @FKB_I@ @FFKB_I@ @FFKB_O@ @FKB_O@ @FCPS_I@ @FCPS_O@ @COST_I@";

void DriveNumbers(std::string_view Input, qv::Session_T& Session) {
    size_t I = 0;
    for (int64_t* Field : {&Session.BytesReceived, &Session.BytesSent, &Session.SecondsReceiving,
                           &Session.SecondsSending})
        *Field = Extreme(Input, I++);
    Session.Cost = static_cast<double>(Extreme(Input, I++));
    for (qv::TaskStat_T* Stat : {&qv::TotalStats, &qv::TaskStats[1]}) {
        for (int64_t* Field :
             {&Stat->OnlineSecondsIn, &Stat->OnlineSecondsOut, &Stat->OnlineSecondsUser,
              &Stat->RecvSecondsIn, &Stat->SendSecondsIn, &Stat->RecvSecondsOut,
              &Stat->SendSecondsOut, &Stat->RecvSeconds, &Stat->SendSeconds, &Stat->BytesRecvIn,
              &Stat->BytesSentIn, &Stat->BytesRecvOut, &Stat->BytesSentOut, &Stat->BytesRecv,
              &Stat->BytesSent})
            *Field = Extreme(Input, I++);
        for (uint32_t* Field :
             {&Stat->CallsIn, &Stat->CallsOut, &Stat->OnlineUsers, &Stat->ErrorsIn,
              &Stat->ErrorsOut, &Stat->FilesRecvIn, &Stat->FilesSentIn, &Stat->FilesRecvOut,
              &Stat->FilesSentOut, &Stat->FilesRecv, &Stat->FilesSent})
            *Field = static_cast<uint32_t>(Extreme(Input, I++));
        Stat->CostIn = static_cast<double>(Extreme(Input, I++));
        Stat->CostOut = -Stat->CostIn;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    std::string_view Rest(reinterpret_cast<const char*>(Data), Size);
    const std::string_view Line = NextPart(Rest);
    qv::Session_T Session;
    Session.SystemName = NextPart(Rest);
    Session.SysopName = NextPart(Rest);
    Session.Location = NextPart(Rest);
    Session.RemoteMailer = NextPart(Rest);
    Session.Address = NextPart(Rest);
    Session.StartTime = NextPart(Rest);
    DriveNumbers(std::string_view(reinterpret_cast<const char*>(Data), Size), Session);
    for (const qv::RepStat_t Kind : {qv::RepStat_t::Rep, qv::RepStat_t::Stat}) {
        for (const qv::Output_T Output : {qv::Outp_NM, qv::Outp_EM, qv::Outp_TXT}) {
            qv::ReportRecipient_T Recipient{std::string(Session.SysopName),
                                            std::string(Session.Address)};
            qv::TemplateContext_T Ctx;
            Ctx.Kind = Kind;
            Ctx.Session = &Session;
            Ctx.Recipient = &Recipient;
            Ctx.Output = Output;
            Ctx.Task = static_cast<uint8_t>(Size % 60);
            Ctx.Pid = "Quorvel v1.40a6";
            const std::string Out = qv::ExpandTemplateLine(Line, Ctx);
            if (Out.size() > LONGEST_LINE) std::abort();
        }
    }
    // The numbers at their extremes, in both languages (the thousands
    // separator follows it).
    for (const uint8_t German : {0, 1}) {
        qv::RunEnv.German = German;
        qv::TemplateContext_T Numbers;
        Numbers.Session = &Session;
        if (qv::ExpandTemplateLine(NUMBERS_LINE, Numbers).size() > LONGEST_LINE) std::abort();
        qv::FreeAllSessions();
        const std::vector<std::string> Stat{std::string(STAT_NUMBERS_LINE)};
        const std::string Text =
            qv::BuildStatisticsText(Stat, qv::NO_TASK, 7, nullptr, qv::Outp_TXT, "PID");
        // A figure is never a wrapped, negative amount of bytes.
        if (Text.find("-9") != std::string::npos && qv::TotalStats.BytesRecv >= 0 &&
            qv::TotalStats.BytesSent >= 0 && qv::TotalStats.CallsIn >= qv::TotalStats.ErrorsIn &&
            qv::TotalStats.OnlineSecondsIn >= 0 && qv::TotalStats.OnlineSecondsOut >= 0 &&
            qv::TotalStats.OnlineSecondsUser >= 0 && qv::TotalStats.CostIn >= 0 &&
            qv::TotalStats.CallsOut >= qv::TotalStats.ErrorsOut)
            std::abort();
    }
    qv::RunEnv.German = 0;
    // A session text that holds fields comes out as it went in.
    qv::TemplateContext_T Ctx;
    Ctx.Session = &Session;
    const std::string Out = qv::ExpandTemplateLine("@SYSTEM@", Ctx);
    const std::string Want = qv::TrimSpaces(Session.SystemName).substr(0, qv::TEMPLATE_LINE_LEN);
    if (Out != Want) std::abort();
    const std::string Netmail =
        qv::ExpandUserNetmailLine(Line, Session.SysopName, Session.Address, Session, "PID");
    if (Netmail.size() > LONGEST_LINE) std::abort();

    // The whole input as a template, over a day of that one session.
    const std::vector<std::string> Lines =
        qv::SplitTemplateLines(std::string_view(reinterpret_cast<const char*>(Data), Size));
    for (const std::string& L : Lines)
        if (L.size() > qv::TEMPLATE_READ_LEN) std::abort();
    qv::FreeAllSessions();
    if (qv::NewSessionRecord()) {
        qv::Session_T& S = qv::CurrentSession();
        S = Session;
        S.Connected = true;
        S.Direction = qv::DIR_INBOUND;
        S.Task = 1;
        qv::InboundCount = 1;
    }
    const qv::ReportRecipient_T Joe{"Joe Q Public", "1:2/3"};
    const std::string Report = qv::BuildReportText(Lines, 1, &Joe, qv::Outp_NM, "PID");
    const std::string Statistics =
        qv::BuildStatisticsText(Lines, qv::NO_TASK, 7, &Joe, qv::Outp_EM, "PID");
    // Every written line comes from one template line (a file list aside).
    if (Statistics.size() > (Lines.size() * (qv::TEMPLATE_LINE_LEN + 2)) * 51) std::abort();
    (void)Report;
    qv::FreeAllSessions();
    qv::InboundCount = 0;
    return 0;
}
