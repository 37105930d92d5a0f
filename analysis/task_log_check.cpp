#include "analysis/task_log_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "analysis/task_log.h"
#include "config/config_records.h"
#include "config/log_types.h"
#include "foundation/run_env.h"

namespace qv {

LogCheck_T CheckLogFile(const std::string& Name) {
    LogCheck_T Check;
    // O_NONBLOCK: a FIFO standing for a log opens at once instead of waiting
    // for a writer; the reader opens it again for the real read.
    const int Fd = ::open(Name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (Fd < 0) {
        const int Error = errno;
        Check.Use = Error == ENOENT || Error == ENOTDIR ? LogUse_T::Missing : LogUse_T::Unreadable;
        Check.Errno = Error;
        if (Name.empty()) Check.Use = LogUse_T::Missing;
        return Check;
    }
    struct stat St {};
    if (::fstat(Fd, &St) != 0) {
        Check.Use = LogUse_T::Unreadable;
        Check.Errno = errno;
    } else if (S_ISDIR(St.st_mode)) {
        Check.Use = LogUse_T::NotAFile;
    }
    ::close(Fd);
    return Check;
}

LogCheck_T CheckLog(const std::string& Name, bool TypeKnown, bool Bbs) {
    if (!TypeKnown) return LogCheck_T{Bbs ? LogUse_T::UnknownBbsType : LogUse_T::UnknownType, 0};
    return CheckLogFile(Name);
}

LogCheck_T CheckTaskMailerLog(uint8_t Task, uint16_t Month) {
    if (Task >= MAX_TASK_SLOTS) return LogCheck_T{LogUse_T::Missing, ENOENT};
    return CheckLog(TaskMailerLogName(Task, Month), TaskCfg[Task].MailerType < MAILER_TYPE_COUNT);
}

LogCheck_T CheckTaskBbsLog(uint8_t Task, uint16_t Month) {
    if (Task >= MAX_TASK_SLOTS) return LogCheck_T{LogUse_T::Missing, ENOENT};
    return CheckLog(TaskBbsLogName(Task, Month), TaskCfg[Task].BbsType < BBS_TYPE_COUNT, true);
}

std::string LogCheckReason(const LogCheck_T& Check) {
    switch (Check.Use) {
    case LogUse_T::Usable:
        return {};
    case LogUse_T::Missing:
        return Lang("not found", "nicht gefunden");
    case LogUse_T::Unreadable:
        return Lang("cannot be read", "kann nicht gelesen werden") +
               (Check.Errno != 0 ? std::string(" (") + std::strerror(Check.Errno) + ")"
                                 : std::string());
    case LogUse_T::NotAFile:
        return Lang("is a directory, not a log", "ist ein Verzeichnis, kein Log");
    case LogUse_T::UnknownType:
        return Lang("unknown mailer code", "unbekannter Mailer-Code");
    case LogUse_T::UnknownBbsType:
        return Lang("unknown BBS code", "unbekannter BBS-Code");
    }
    return {};
}

} // namespace qv
