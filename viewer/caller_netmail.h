#pragma once
// Netmail to the caller of a session: the body is built from the extract
// (through USER_NM_TEMPLATE when one is set), edited in the external editor
// and, once the user says yes to the recipient shown, written as a stored
// message or as a packet.
#include <cstdio>
#include <string>
#include <string_view>

namespace qv {

struct Session_T;

// Replaces the password field of every EMSI data packet in Line
// ("{EMSI}{addresses}{password}...") by asterisks: an extract sent to a
// caller never carries a session password. Fields are read as EMSI writes
// them, a '}' inside a field doubled ("{ab}}cd}" is the password "ab}cd").
void MaskEmsiPasswords(std::string& Line);

// The EMSI-log line of Session: the first line of the viewed day whose time
// lies 0 to 20 seconds after the session's start; empty when none.
std::string FindEmsiLine(const std::string& EmsiLog, const Session_T& Session);

// Asks, then writes the netmail with the text of TextFile to Name at
// Address into NETMAIL (or a packet into PKT_PATH), each the path its
// setting names. False when nothing was written.
bool SendCallerNetmail(const Session_T& Session, const std::string& TextFile,
                       const std::string& Name, const std::string& Address);

} // namespace qv
