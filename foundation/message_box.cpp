#include "foundation/message_box.h"

#include <string>
#include <vector>

#include "foundation/dialogs.h"
#include "foundation/strings.h"
#include "platform/console.h"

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

} // namespace

void ShowMessage(std::string_view Text) {
    ShowMessage(Text, 0);
}

void ShowMessage(std::string_view Text, int AltXExitCode) {
    const std::vector<std::string> lines = messageLines(Text);
    // Without a terminal (batch runs, or before it was opened) nobody could
    // answer a box: the lines go to the console and nothing waits.
    if (GetErrorMode() == ERROR_MODE_SCROLL || !console::IsOpen()) {
        for (const auto& line : lines)
            console::WriteLn(line);
        return;
    }
    ShowErrorBox(lines, AltXExitCode);
}

} // namespace qv
