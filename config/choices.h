#pragma once
// The fixed word sets a value of the configuration is chosen from, each the
// one list both programs read, and reached from the keyword's row (its
// Choices, or its field's): the word a line writes, the name the setup shows
// for it, and what the viewer takes it for.
#include <cstdint>
#include <string_view>

#include "config/config_records.h"
#include "config/log_types.h"

namespace qv {

struct Choice_T {
    std::string_view Word; // as a line writes it; empty for the choice of no word
    std::string_view Name; // as the setup names it; empty where the word is its name
    uint8_t Value;         // what the viewer takes the word for
};

// A LOG line's cut style, by cutstyle_t: no word is no cut.
inline constexpr Choice_T CUT_STYLES[] = {
    {"", "", static_cast<uint8_t>(cutstyle_t::nocut)},
    {"FD", "FrontDoor", static_cast<uint8_t>(cutstyle_t::fdstyle)},
    {"BINK", "BINKley", static_cast<uint8_t>(cutstyle_t::binkstyle)},
    {"SIZE_ONLY", "Bytes...", static_cast<uint8_t>(cutstyle_t::sizeonly)},
};

// A log line's archive choice, by arc_t: no word leaves it to ARC_LOGS.
inline constexpr Choice_T ARC_CHOICES[] = {
    {"", "", static_cast<uint8_t>(arc_t::default_)},
    {"ARC", "", static_cast<uint8_t>(arc_t::arc)},
    {"NO_ARC", "", static_cast<uint8_t>(arc_t::noarc)},
};

// FAX_LOG's kind, by FaxLog_T, as the setup writes it; the viewer takes any
// word that begins as the upper-cased word does, and T-Mail's TM too.
inline constexpr Choice_T FAX_LOG_KINDS[] = {
    {"internal", "", static_cast<uint8_t>(FaxLog_T::internal)},
    {"BGFAX", "", static_cast<uint8_t>(FaxLog_T::bgfax)},
    {"T-Mail", "", static_cast<uint8_t>(FaxLog_T::tm)},
    {"ZFAX", "", static_cast<uint8_t>(FaxLog_T::zfax)},
};

// OLUSER_SHOW_LOG: the log an online user's window shows, 1 the BBS log,
// 2 the mailer log, 3 ask; the viewer reads the word by its first letter.
inline constexpr Choice_T ONLINE_USER_LOGS[] = {
    {"BBS", "", 1},
    {"MAILER", "", 2},
    {"ASK", "", 3},
};

// LANGUAGE: German, or English for a value beginning with E; in the order
// the setup offers them. The value is whether the texts are German.
inline constexpr Choice_T LANGUAGES[] = {
    {"Deutsch", "", 1},
    {"English", "", 0},
};
inline constexpr std::string_view GERMAN_WORD = LANGUAGES[0].Word;
inline constexpr std::string_view ENGLISH_WORD = LANGUAGES[1].Word;

// BBS_SUBST's substitute for no BBS log: the viewer takes any word that is
// no number so; the setup writes and shows this one.
inline constexpr std::string_view NO_SUBSTITUTE_WORD = "NO";

// START_APP: how a program is started, by whether it has a window of its
// own; the viewer reads W as such and every other word as full screen.
inline constexpr Choice_T START_APP_MODES[] = {
    {"F", "", 0},
    {"W", "", 1},
};

} // namespace qv
