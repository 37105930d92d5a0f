#include "viewer/banner.h"

#include <string>

#include "foundation/run_env.h"
#include "platform/console.h"
#include "viewer/viewer_state.h"

namespace qv {

namespace {

constexpr size_t SUBTITLE_COLUMN = 23;

} // namespace

void WriteBatchBanner() {
    using namespace console;
    WriteLn();
    TextColor(15);
    Write(ProgramTitle);
    // The subtitle starts at its column; after a longer title one blank parts them.
    const size_t Pad =
        ProgramTitle.size() + 1 < SUBTITLE_COLUMN ? SUBTITLE_COLUMN - 1 - ProgramTitle.size() : 1;
    Write(std::string(Pad, ' '));
    TextColor(11);
    WriteLn(Lang("     Comfortable logfile-viewer", "     Komfortabler Logfile-Betrachter"));
    TextColor(14);
    WriteLn(Lang("  Mailer, BBS and fax logs of a FidoNet system",
                 "  Mailer-, BBS- und Fax-Logs eines FidoNet-Systems"));
    TextColor(7);
    WriteLn(Lang("  Sessions, costs, reports and statistics - on screen or unattended",
                 "  Sitzungen, Kosten, Reports und Statistiken - am Bildschirm oder automatisch"));
    WriteLn();
    WriteLn();
    TextColor(7);
}

} // namespace qv
