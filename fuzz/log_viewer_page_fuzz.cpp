// The internal viewer's page over any bytes: paging both ways, the ends, the
// hidden lines and a search forwards and backwards never read outside the
// file, keep every row within its width and find only what is there.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "viewer/log_type_detect.h"
#include "viewer/log_viewer_page.h"
#include "viewer/log_viewer_search.h"

namespace {

const std::string& ScratchPath() {
    static const std::string Path = [] {
        char Templ[] = "/tmp/qvfuzz-viewer-XXXXXX";
        const int Fd = ::mkstemp(Templ);
        if (Fd < 0) std::abort();
        ::close(Fd);
        return std::string(Templ);
    }();
    return Path;
}

void Check(const qv::ViewerPage_T& Page) {
    if (Page.PageLines < 0 || Page.PageLines > Page.Rows) std::abort();
    for (int Row = 1; Row <= Page.PageLines; ++Row)
        if (Page.Lines[static_cast<size_t>(Row)].size() > qv::VIEWER_LINE_LEN) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string Bytes(reinterpret_cast<const char*>(Data), Size);
    std::FILE* F = std::fopen(ScratchPath().c_str(), "wb");
    if (F == nullptr) return 0;
    std::fwrite(Bytes.data(), 1, Bytes.size(), F);
    std::fclose(F);

    qv::ViewerPage_T Page;
    if (!qv::OpenViewerPage(Page, ScratchPath(), 4)) return 0;
    Page.LogType = qv::DetectLogType(Page.File, 0);
    Page.DateColumn = qv::DateColumnOf(Page.LogType);
    qv::FillPage(Page, 0);
    Check(Page);
    qv::PageNext(Page);
    qv::PageLineDown(Page);
    Check(Page);
    qv::PageToEnd(Page);
    qv::PageLineUp(Page);
    qv::PagePrevious(Page);
    Check(Page);
    if (Page.LogType != 255) {
        qv::ViewerNextDay(Page);
        qv::ViewerPrevDay(Page);
        Check(Page);
    }
    qv::PageToggleHidden(Page);
    Check(Page);

    // A text from the input itself is found, where it is.
    const std::string Text = Bytes.substr(Size / 2, 3);
    if (Text.size() == 3 && Text.find_first_of("\r\n") == std::string::npos) {
        qv::TextHit_T Hit;
        if (!qv::FindTextForward(Page, Text, true, 0, Hit)) std::abort();
        const size_t At = static_cast<size_t>(Hit.LineStart + Hit.Column - 1);
        if (Bytes.compare(At, 3, Text) != 0) std::abort();
        if (!qv::FindTextBackward(Page, Text, true, static_cast<int64_t>(Size), Hit)) std::abort();
        if (Bytes.compare(static_cast<size_t>(Hit.LineStart + Hit.Column - 1), 3, Text) != 0)
            std::abort();
    }
    return 0;
}
