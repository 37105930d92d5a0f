#include "config/software_codes.h"

#include "config/log_types.h"

namespace qv {

namespace {

constexpr SoftwareCode_T Mailers[] = {
    {"MD", "MainDoor", MAILER_MD},    {"FD", "FrontDoor", MAILER_FD},
    {"BINK", "Binkley", MAILER_BINK}, {"TM", "T-Mail", MAILER_TM},
    {"MM", "McMail", MAILER_MM},      {"IM", "InterMail", MAILER_IM},
    {"CL", "Cantaloup", MAILER_CL},   {"XM", "Xenia Mailer", MAILER_XM},
    {"ARG", "Argus", MAILER_ARG},     {"UU", "FX.UUCICO", MAILER_UU},
    {"UUPC", "UUPC", MAILER_UUPC},    {"MSD", "", MAILER_MSD},
};

constexpr SoftwareCode_T Bbses[] = {
    {"RA", "RemoteAccess", BBS_RA}, {"MAX", "Maximus", BBS_MAX}, {"PRO", "Proboard", BBS_PRO},
    {"SB", "SBBS", BBS_SB},         {"CC", "Concord", BBS_CC},   {"PCB", "PCBoard", BBS_PCB},
    {"SG", "Shotgun", BBS_SG},      {"ELE", "ELE", BBS_ELE},     {"BSD", "", BBS_BSD},
};

} // namespace

std::span<const SoftwareCode_T> MailerCodes() {
    return Mailers;
}

std::span<const SoftwareCode_T> BbsCodes() {
    return Bbses;
}

} // namespace qv
