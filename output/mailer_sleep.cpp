#include "output/mailer_sleep.h"

#include <cerrno>
#include <cstring>

#include "config/config_records.h"
#include "foundation/file_utils.h"
#include "foundation/message_box.h"
#include "foundation/path_macros.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/end_request.h"

namespace qv {

namespace {

void Say(const std::string& Text) {
    console::WriteLn(Text);
}

// Deletes Name; true when it is gone (or was never there). A failure is
// said on the console and in the program log.
bool Remove(const std::string& Name) {
    const int Err = DeleteFile(Name);
    if (Err == 0 || Err == ENOENT) return true;
    const std::string Text = std::string(Lang("Unable to delete ", "Kann nicht l\x94schen: ")) +
                             Name + " (" + std::strerror(Err) + ")";
    WriteFailureLine(Text);
    WriteProgramLog(Text, LOG_ERROR);
    return false;
}

} // namespace

namespace {

// How long a mailer is given to see itself woken before it is put to sleep
// again: mailers look at their files about once a second.
constexpr int64_t MAILER_LOOK_MS = 2000;

// Clears what an earlier run left for Item: the caller holds the program
// directory's cut lock, so a sleep file that stands belongs to a run that
// died under it (kill -9, power loss) and the mailer still sleeps; it is
// woken. An answer file with no sleep file of a live run is stale, but a
// mailer just woken may still be about to remove it itself: it is given a
// moment first, so that it has seen itself awake before the new sleep file
// comes. False when a file could not be removed.
// Wakes Item's mailer when a sleep file of a run that died stands; Woken
// says whether it did. False when a file could not be removed.
bool WakeLeftAsleep(const SuspendMailer_T& Item, const std::string& Sleep, const std::string& Wake,
                    bool& Woken) {
    Woken = false;
    if (!FileExists(Sleep)) return true;
    const std::string Text =
        std::string(Lang("A run that ended early left the mailer asleep; waking it: ",
                         "Ein vorzeitig beendeter Lauf lie\xE1 den Mailer schlafen; "
                         "wecke ihn: ")) +
        Sleep;
    Say(Text);
    WriteProgramLog(Text, LOG_INFO);
    if (!Remove(Item.Mode == 2 ? Wake : Sleep)) return false;
    if (Item.Mode == 2 && !Remove(Sleep)) return false;
    Woken = true;
    return true;
}

bool ClearLeftovers(const SuspendMailer_T& Item, const std::string& Sleep,
                    const std::string& Wake) {
    bool Woken = false;
    if (!WakeLeftAsleep(Item, Sleep, Wake, Woken)) return false;
    if (!Woken && !FileExists(Wake)) return true;
    // A woken mailer must see itself awake before it is put to sleep again;
    // an answer it removes on waking is waited for as long.
    platform::Clock& Clock = platform::CurrentClock();
    const int64_t Until = Clock.NowMs() + MAILER_LOOK_MS;
    while ((Woken || FileExists(Wake)) && Clock.NowMs() < Until && !platform::EndRequested())
        Clock.SleepMs(50);
    return Remove(Wake);
}

} // namespace

bool PutMailerToSleep(const std::function<void()>& Idle) {
    if (SuspendMailerList.empty()) return true;
    Say(Lang("Putting mailer to sleep...", "Schl\x84"
                                           "fere Mailer ein..."));
    for (const SuspendMailer_T& Item : SuspendMailerList) {
        const std::string Sleep = SettingPath(Item.SleepSema);
        const std::string Wake = SettingPath(Item.WakeSema);
        bool Answered = false;
        if (!ClearLeftovers(Item, Sleep, Wake)) {
            // A stale answer that stays would let the cut start at once.
        } else if (platform::EndRequested()) {
            // A quit signal: no mailer is put to sleep any more.
        } else if (!CreateEmptyFile(Sleep)) {
            const std::string Text =
                std::string(Lang("Unable to create ", "Kann nicht erzeugen: ")) + Sleep;
            WriteFailureLine(Text);
            WriteProgramLog(Text, LOG_ERROR);
        } else {
            Answered = WaitForFile(Wake, Item.WaitSeconds, Idle);
            if (!Answered) {
                Remove(Sleep);
                if (!platform::EndRequested())
                    WriteFailureLine(Lang("Aborted: Time exceeded", "Abbruch: Zeit abgelaufen"));
            }
        }
        if (Answered) continue;
        if (platform::EndRequested()) {
            WakeUpMailer();
            return false;
        }
        WriteProgramLog(Lang("Unable to put mailer to sleep", "Kann Mailer nicht einschl\x84"
                                                              "fern"),
                        LOG_ERROR);
        WriteProgramLog(
            Lang("No mailer logs can be cutted", "Es k\x94nnen keine Mailerlogs gek\x81rzt werden"),
            LOG_ERROR);
        WakeUpMailer();
        return false;
    }
    return true;
}

bool WakeMailerLeftAsleep() {
    bool Ok = true;
    for (const SuspendMailer_T& Item : SuspendMailerList) {
        bool Woken = false;
        if (!WakeLeftAsleep(Item, SettingPath(Item.SleepSema), SettingPath(Item.WakeSema), Woken))
            Ok = false;
    }
    return Ok;
}

bool WakeUpMailer() {
    if (SuspendMailerList.empty()) return true;
    Say(Lang("Waking up mailer again", "Wecke Mailer wieder auf"));
    bool Ok = true;
    for (const SuspendMailer_T& Item : SuspendMailerList) {
        if (!Remove(SettingPath(Item.Mode == 2 ? Item.WakeSema : Item.SleepSema))) Ok = false;
    }
    return Ok;
}

MailerSleep_T::~MailerSleep_T() {
    Wake();
}

bool MailerSleep_T::Sleep(const std::function<void()>& Idle) {
    asleep_ = PutMailerToSleep(Idle);
    return asleep_;
}

bool MailerSleep_T::Wake() {
    if (!asleep_) return true;
    asleep_ = false;
    return WakeUpMailer();
}

} // namespace qv
