#include "output/mailer_sleep.h"

#include <cerrno>
#include <cstring>

#include "config/config_records.h"
#include "foundation/file_utils.h"
#include "foundation/message_box.h"
#include "foundation/path_macros.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "platform/console.h"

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

bool PutMailerToSleep(const std::function<void()>& Idle) {
    if (SuspendMailerList.empty()) return true;
    Say(Lang("Putting mailer to sleep...", "Schl\x84"
                                           "fere Mailer ein..."));
    for (const SuspendMailer_T& Item : SuspendMailerList) {
        const std::string Sleep = SettingPath(Item.SleepSema);
        const std::string Wake = SettingPath(Item.WakeSema);
        bool Answered = false;
        if (!Remove(Wake)) {
            // A stale answer that stays would let the cut start at once.
        } else if (!CreateEmptyFile(Sleep)) {
            const std::string Text =
                std::string(Lang("Unable to create ", "Kann nicht erzeugen: ")) + Sleep;
            WriteFailureLine(Text);
            WriteProgramLog(Text, LOG_ERROR);
        } else {
            Answered = WaitForFile(Wake, Item.WaitSeconds, Idle);
            if (!Answered) {
                Remove(Sleep);
                WriteFailureLine(Lang("Aborted: Time exceeded", "Abbruch: Zeit abgelaufen"));
            }
        }
        if (Answered) continue;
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
