#pragma once
// The codes of the log kinds the program reads, as the MAILER, BBS and FAX_LOG
// keywords name them. A code past the last known one is no known kind.
#include <cstdint>

namespace qv {

enum MailerType : uint8_t {
    MAILER_MSD = 0,  // described by the MAILER_SD file
    MAILER_MD = 1,   // MainDoor
    MAILER_FD = 2,   // FrontDoor
    MAILER_BINK = 3, // Binkley
    MAILER_TM = 4,   // T-Mail
    MAILER_MM = 5,   // McMail
    MAILER_IM = 6,   // InterMail
    MAILER_XM = 7,   // Xenia
    MAILER_CL = 8,   // Cantaloup
    MAILER_UU = 9,   // FX.UUCICO
    MAILER_ARG = 10, // Argus
    MAILER_UUPC = 11,
    MAILER_TYPE_COUNT = 12,
};

enum BbsType : uint8_t {
    BBS_BSD = 0, // described by the BBS_SD file
    BBS_RA = 1,  // RemoteAccess
    BBS_PRO = 2, // Proboard
    BBS_MAX = 3, // Maximus
    BBS_SB = 4,  // SBBS
    BBS_CC = 5,  // Concord
    BBS_PCB = 6,
    BBS_SG = 7, // Shotgun
    BBS_ELE = 8,
    BBS_TYPE_COUNT = 9,
};

inline constexpr uint8_t UNKNOWN_LOG_TYPE = 255;

// Scoped: `tm` would otherwise hide the C library's struct tm.
enum class FaxLog_T : uint8_t { internal = 0, bgfax = 1, tm = 2, zfax = 3 };

// The tasks a system can have: 0..49.
inline constexpr int MAX_TASK_SLOTS = 50;

} // namespace qv
