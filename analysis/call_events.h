#pragma once
// Which mailer-log lines start an outgoing or incoming call, why a call
// failed, when a caller is handed to the BBS, when a session ends, and when
// a BBS-log line ends a caller's visit. Pure tests of the line, the log kind
// and its message column; the session builder decides what to do with them.
//
// Each test exists with explicit kind and column, and in the short form that
// reads the current log (CurMailerType and MsgColumn, or BbsColumn).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/session.h"

namespace qv {

struct SdLineSigns_T;

// What the tests need to know of the session in progress.
struct CallState_T {
    bool HasAddress = false; // the session already has the remote address
    bool IsFaxCall = false;  // the session is a fax call
};

// Call directions: those of the session records.
inline constexpr uint8_t DIRECTION_IN = DIR_INBOUND;
inline constexpr uint8_t DIRECTION_OUT = DIR_OUTBOUND;

// A line that starts an outgoing call. MailingSeen belongs to the caller's
// scan (false at its start): once Xenia logged "Mailing", its "Dialling"
// lines no longer start calls. A software-defined log's line is asked
// through Signs when given (the scan's search of it, shared by its steps).
bool IsDialLine(std::string_view Line, uint8_t Type, uint8_t Column, bool& MailingSeen,
                SdLineSigns_T* Signs = nullptr);
bool IsDialLine(std::string_view Line, bool& MailingSeen);

// A line that starts an incoming call; HasCallerInfo tells whether the
// caller's identity follows on the line (left alone where the kind says
// nothing about it).
bool IsRingLine(std::string_view Line, uint8_t Type, uint8_t Column, bool& HasCallerInfo,
                SdLineSigns_T* Signs = nullptr);
bool IsRingLine(std::string_view Line, bool& HasCallerInfo);

// Sets Reason (at most MaxLen characters) when a line of a started call
// that has not connected tells why it failed; true when it did. Direction is
// DIRECTION_IN or DIRECTION_OUT. Except for T-Mail and FX.UUCICO, a reason
// once set is kept.
bool ParseFailureReason(std::string_view Line, uint8_t Type, uint8_t Column, uint8_t Direction,
                        std::string& Reason, size_t MaxLen);
bool ParseFailureReason(std::string_view Line, uint8_t Direction, std::string& Reason,
                        size_t MaxLen);

// A line that hands the caller to the BBS; never while the session has a
// remote address. A Binkley/Cantaloup "Spawning external mailer" of a
// session that is no fax call is no hand-over but sets SystemName to
// "external mailer".
bool IsBbsHandoverLine(std::string_view Line, uint8_t Type, uint8_t Column, const CallState_T& Call,
                       std::string& SystemName, size_t MaxLen);
bool IsBbsHandoverLine(std::string_view Line, uint8_t Type, const CallState_T& Call,
                       std::string& SystemName, size_t MaxLen);

// Sysop := the remote sysop's name on Line (at most MaxLen characters);
// true when it was set. The scan calls it for MSD lines and for lines that
// read "SYSOP" (any case) at the column.
bool ExtractSysopName(std::string_view Line, uint8_t Type, uint8_t Column, std::string& Sysop,
                      size_t MaxLen, SdLineSigns_T* Signs = nullptr);
bool ExtractSysopName(std::string_view Line, std::string& Sysop, size_t MaxLen);

// A valid line that ends the current session (the valid-line test may move
// Column). With AlsoNewCall a ring or dial line ends it too.
bool IsSessionEndLine(std::string_view Line, uint8_t Type, bool AlsoNewCall, uint8_t& Column,
                      bool& MailingSeen, SdLineSigns_T* Signs = nullptr);

// The end of a session handed to the BBS: the mailer's return line, else
// IsSessionEndLine. Only valid or date lines qualify.
bool IsOnlineSessionEnd(std::string_view Line, uint8_t Type, bool AlsoNewCall, uint8_t& Column,
                        bool& MailingSeen);

// A BBS-log line that ends the caller's visit (Column: the BBS message
// column). Proboard's visit ends at the second separator line: the first
// sets SeparatorSeen. Ended is set whenever the visit ends. A line with
// "CARRIER LOST" or "LOST CARRIER" (any case) ends every kind of visit.
bool IsBbsLogoffLine(uint8_t BbsType, std::string_view Line, uint8_t Column, bool& SeparatorSeen,
                     bool& Ended);
bool IsBbsLogoffLine(uint8_t BbsType, std::string_view Line, bool& SeparatorSeen, bool& Ended);

} // namespace qv
