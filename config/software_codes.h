#pragma once
// The codes of the MAILER and BBS lines: every mailer and BBS program whose
// log the viewer reads, with its name and the log type it is read by, in
// the order the setup offers them, and last the one described by a
// definition file (MSD, BSD). The rows of MAILER and BBS name these lists
// as their choices.
#include "config/choices.h"
#include "config/log_types.h"

namespace qv {

inline constexpr Choice_T MAILER_CODES[] = {
    {"MD", "MainDoor", MAILER_MD},    {"FD", "FrontDoor", MAILER_FD},
    {"BINK", "Binkley", MAILER_BINK}, {"TM", "T-Mail", MAILER_TM},
    {"MM", "McMail", MAILER_MM},      {"IM", "InterMail", MAILER_IM},
    {"CL", "Cantaloup", MAILER_CL},   {"XM", "Xenia Mailer", MAILER_XM},
    {"ARG", "Argus", MAILER_ARG},     {"UU", "FX.UUCICO", MAILER_UU},
    {"UUPC", "UUPC", MAILER_UUPC},    {"MSD", "", MAILER_MSD},
};

inline constexpr Choice_T BBS_CODES[] = {
    {"RA", "RemoteAccess", BBS_RA}, {"MAX", "Maximus", BBS_MAX}, {"PRO", "Proboard", BBS_PRO},
    {"SB", "SBBS", BBS_SB},         {"CC", "Concord", BBS_CC},   {"PCB", "PCBoard", BBS_PCB},
    {"SG", "Shotgun", BBS_SG},      {"ELE", "ELE", BBS_ELE},     {"BSD", "", BBS_BSD},
};

} // namespace qv
