#include "output/rescan_flag.h"

#include <cerrno>

#include "config/log_types.h"
#include "foundation/file_utils.h"
#include "foundation/run_env.h"

namespace qv {

std::string_view RescanFlagName(uint8_t MailerType) {
    switch (MailerType) {
    case MAILER_MSD:
    case MAILER_MD:
        return "MDRESCAN.NOW";
    case MAILER_FD:
    case MAILER_TM:
        return "FDRESCAN.NOW";
    case MAILER_BINK:
        return "BTRESCAN.NOW";
    case MAILER_MM:
        return "MCMSCAN.ALL";
    case MAILER_IM:
        return "IMRESCAN.NOW";
    case MAILER_XM:
        return "XMRESCAN.FLG";
    default:
        return {};
    }
}

std::string RescanFlagPath(const std::string& SemaDir, const std::string& RescanSema,
                           uint8_t MailerType) {
    if (!RescanSema.empty()) {
        if (RescanSema.find('/') != std::string::npos) return RescanSema;
        return RunEnv.ProgramDir + RescanSema;
    }
    std::string_view name = RescanFlagName(MailerType);
    if (name.empty()) return {};
    std::string dir = SemaDir.empty() ? RunEnv.ProgramDir : SemaDir;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + std::string(name);
}

uint16_t CreateRescanFlag(const std::string& SemaDir, const std::string& RescanSema,
                          uint8_t MailerType) {
    std::string path = RescanFlagPath(SemaDir, RescanSema, MailerType);
    if (path.empty()) return ENOENT;
    errno = 0;
    if (CreateEmptyFile(path)) return 0;
    return static_cast<uint16_t>(errno ? errno : EIO);
}

} // namespace qv
