// Templates and session texts from any bytes: the first line of the input is
// a template line, the next lines fill a session's texts, and the whole input
// is also read as a report and a statistics template over a day holding that
// session. Expansion never reads outside its input, never loops, never grows
// a line beyond 255 characters, and a session text is never read again as a
// field.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "analysis/session.h"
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
    Session.BytesReceived = static_cast<int64_t>(Size) * 1000003;
    Session.SecondsReceiving = static_cast<int64_t>(Size % 7);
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
            if (Out.size() > qv::TEMPLATE_LINE_LEN) std::abort();
        }
    }
    // A session text that holds fields comes out as it went in.
    qv::TemplateContext_T Ctx;
    Ctx.Session = &Session;
    const std::string Out = qv::ExpandTemplateLine("@SYSTEM@", Ctx);
    const std::string Want = qv::TrimSpaces(Session.SystemName).substr(0, qv::TEMPLATE_LINE_LEN);
    if (Out != Want) std::abort();
    const std::string Netmail =
        qv::ExpandUserNetmailLine(Line, Session.SysopName, Session.Address, Session, "PID");
    if (Netmail.size() > qv::TEMPLATE_LINE_LEN) std::abort();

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
