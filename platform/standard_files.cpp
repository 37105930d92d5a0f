#include "platform/standard_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace qv::platform {

bool OpenClosedStandardFiles() {
    for (int Fd = 0; Fd <= 2; ++Fd) {
        if (::fcntl(Fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free descriptor is the one closed: 0, 1 and 2 below it
        // are open by now.
        const int Opened = ::open("/dev/null", Fd == 0 ? O_RDONLY : O_WRONLY);
        if (Opened == Fd) continue;
        if (Opened >= 0) ::close(Opened);
        return false;
    }
    return true;
}

} // namespace qv::platform
