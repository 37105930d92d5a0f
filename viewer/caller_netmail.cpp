// Alt+N of the internal viewer: the shown extract as a netmail to the caller
// of the session.
#include "viewer/log_viewer_state.h"

namespace qv {

void PrepareCallerNetmail(LogViewer_T& V) {
    TakeMarkedArea(V);
    CloseViewerFile(V);
    EndMarking(V);
}

} // namespace qv
