#pragma once
// How a keyword's value is read, one rule per value form. The viewer's
// reader and the setup program both read values through these, so the
// setup holds and shows what the viewer takes from a line.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "config/log_types.h"

namespace qv {

// The value up to its first blank: "14 ; two weeks" is "14".
std::string_view ValueWord(std::string_view Value);
// A number value: the number its first word begins with, NOT_SET_LONG when
// that word begins with none.
int32_t NumberValue(std::string_view Value);
// A switch: on when the value begins with J or Y, in either case.
bool SwitchValue(std::string_view Value);
// The value's first character, upper-cased ('\0' for an empty value).
char FirstLetterOf(std::string_view Value);

// A text a sysop may put in quotes (BBSNAME, SYSOP, the subjects,
// SAVER_TEXT): the value without blanks at its end, then without one '"' at
// either end.
std::string_view QuotedTextValue(std::string_view Value);
// How Text is written so that QuotedTextValue reads Text as it stands: in
// quotes when it begins or ends with a quote or a blank.
std::string QuotedTextForm(std::string_view Text);

// CUT_LOGS: the kinds of log that are cut, by the letters M, B and L (any
// case) among the value's first three characters; a value with none of them
// cuts every kind.
struct CutLogKinds_T {
    bool Mailer = true;
    bool Bbs = true;
    bool Other = true;
};
CutLogKinds_T CutLogKindsValue(std::string_view Value);
// LINES: a value beginning with DETECT (any case) keeps the terminal's own
// number of lines.
inline constexpr std::string_view LINES_DETECT_WORD = "DETECT";
bool DetectLinesValue(std::string_view Value);

// The per-task form "[n] value": Task := n and Value := the rest; a value
// without "[" gives Task -1 and stays. False for a "[...]" that names no
// task 0..49: the viewer ignores such a line.
bool SplitTaskValue(std::string_view& Value, int& Task);

// The fax log kind a FAX_LOG line names (INTERN..., BGFAX..., TM..., T-MAIL...,
// ZFAX..., any case); nullopt for another word, which leaves the kind as it was.
std::optional<FaxLog_T> FaxLogKindByName(std::string_view Kind);

// NEW_MAIL_FLAG: the check is on for J, L or Y; L compares with the lastread
// file instead of scanning the messages' flags.
struct NewMailMode_T {
    bool Check = false;
    bool ScanFlags = true;
};
NewMailMode_T NewMailFlagMode(std::string_view Value);

// OLUSER_SHOW_LOG: the log an online user's window shows, by the value's
// first letter: 1 the BBS log (B), 2 the mailer log (M), 3 ask (any other).
uint8_t OnlineUserLogValue(std::string_view Value);
// START_APP: W (a window of its own) is the only word that changes how a
// program is started; F and every other word start it full screen.
bool StartAppWindowedValue(std::string_view Value);

} // namespace qv
