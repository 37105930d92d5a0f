// The configuration browser's reading of a file from any bytes: every line
// is kept, masked where it holds a secret and cut to the viewer's width.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "setup/tools/config_browser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const qv::setup::BrowsedFile_T File = qv::setup::SplitBrowsedText(qv::fuzz::AsText(Data, Size));
    if (File.Lines.empty()) __builtin_trap();
    for (const auto& Line : File.Lines)
        if (Line.size() > qv::setup::BROWSER_LINE_MAX) __builtin_trap();
    return 0;
}
