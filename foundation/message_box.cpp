#include "foundation/message_box.h"

#include <string>
#include <vector>

#include "foundation/dialogs.h"
#include "foundation/strings.h"
#include "platform/console.h"

namespace qv {

namespace {

constexpr size_t kMaxLines = 6;

std::vector<std::string> messageLines(std::string_view Text) {
    std::vector<std::string> lines;
    std::string rest(Text);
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
