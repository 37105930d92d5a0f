#pragma once
// The kind and message column of the mailer and BBS log being read. The day
// loader sets them for each log; the valid-line tests move a column when a
// log switches between its two line layouts; the viewer reads them.
#include <cstdint>

namespace qv {

extern uint8_t CurMailerType; // MailerType code of the mailer log
extern uint8_t MsgColumn;     // column where a mailer line's message begins
extern uint8_t CurBbsType;    // BbsType code of the BBS log
extern uint8_t BbsColumn;     // column where a BBS line's message begins

} // namespace qv
