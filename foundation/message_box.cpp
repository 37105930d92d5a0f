#include "foundation/message_box.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <deque>
#include <string>
#include <vector>

#include "foundation/dialogs.h"
#include "foundation/strings.h"
#include "platform/console.h"
#include "platform/cp437.h"

namespace qv {

namespace {

constexpr size_t kMaxLines = 6;

// Lines are separated by carriage returns; a line feed (alone or after the
// CR) counts the same, so a text written with C line breaks shows no stray byte.
std::vector<std::string> messageLines(std::string_view Text) {
    std::string rest(Text);
    size_t pos = 0;
    while ((pos = rest.find('\n', pos)) != std::string::npos) {
        if (pos > 0 && rest[pos - 1] == '\r')
            rest.erase(pos, 1);
        else
            rest[pos] = '\r';
    }
    std::vector<std::string> lines;
    while (!rest.empty() && lines.size() < kMaxLines)
        lines.push_back(CutToken(rest, "\r"));
    return lines;
}

struct DeferredMessage_T {
    std::vector<std::string> Lines;
    int AltXExitCode = 0;
};

bool Deferring = false;
std::deque<DeferredMessage_T> Deferred;

void writeLines(const std::vector<std::string>& Lines) {
    for (const auto& line : Lines)
        WriteFailureLine(line);
}

// Standard error is a file of its own, not the one standard output writes to.
bool StderrIsApart() {
    struct stat Out {};
    struct stat Err {};
    if (::fstat(STDERR_FILENO, &Err) != 0) return false;
    if (::fstat(STDOUT_FILENO, &Out) != 0) return true;
    return Out.st_dev != Err.st_dev || Out.st_ino != Err.st_ino;
}

} // namespace

void WriteFailureLine(std::string_view Text) {
    console::WriteLn(Text);
    if (console::IsOpen() || !StderrIsApart()) return;
    std::string Line = platform::Cp437ToConsole(Text);
    Line += '\n';
    std::fwrite(Line.data(), 1, Line.size(), stderr);
    std::fflush(stderr);
}

void DeferMessagesUntilScreen() {
    Deferring = true;
}

void ShowDeferredMessages() {
    if (!console::IsOpen() || GetErrorMode() == ERROR_MODE_SCROLL) return;
    // Taken off first: one whose box ends the run (Alt+X) is not printed
    // again; those after it are, by WriteDeferredMessages.
    while (!Deferred.empty()) {
        const DeferredMessage_T Message = std::move(Deferred.front());
        Deferred.pop_front();
        ShowErrorBox(Message.Lines, Message.AltXExitCode);
    }
}

void WriteDeferredMessages() {
    Deferring = false;
    while (!Deferred.empty()) {
        writeLines(Deferred.front().Lines);
        Deferred.pop_front();
    }
}

void ShowMessage(std::string_view Text) {
    ShowMessage(Text, 0);
}

void ShowMessage(std::string_view Text, int AltXExitCode) {
    const std::vector<std::string> lines = messageLines(Text);
    // Without a terminal (batch runs, or before it was opened) nobody could
    // answer a box: the lines go to the console and nothing waits.
    if (GetErrorMode() != ERROR_MODE_SCROLL && !console::IsOpen() && Deferring) {
        Deferred.push_back(DeferredMessage_T{lines, AltXExitCode});
        return;
    }
    if (GetErrorMode() == ERROR_MODE_SCROLL || !console::IsOpen()) {
        writeLines(lines);
        return;
    }
    // Whatever was said before the screen opened comes first.
    ShowDeferredMessages();
    ShowErrorBox(lines, AltXExitCode);
}

} // namespace qv
