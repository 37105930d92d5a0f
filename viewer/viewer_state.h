#pragma once
// The front end's program-wide state: the list position and filters that the
// main loop, the session list, the search and the saved settings share, the
// request flags the watchers raise, and the start-up values (title, config
// path, debug mode).
#include <atomic>
#include <cstdint>
#include <string>

#include "viewer/list_position.h"
#include "viewer/main_window_text.h"

namespace qv {

enum showstatus : uint8_t { ShowAll = 0, MailerOnly = 1, OnlineOnly = 2 };
enum SessionList_T : uint8_t { NormalList = 0, NoConnectList = 1 };

inline constexpr uint8_t SIDE_INBOUND = 1;
inline constexpr uint8_t SIDE_OUTBOUND = 2;

// The title of this build, for example "Quorvel v1.40a6"; set by the program's
// main before start-up.
extern std::string ProgramTitle;
extern std::string ConfigPath; // the configuration file read at start
extern bool DebugMode;         // -DEB: the shutdown logs each stopped watcher

extern uint8_t ListSide;       // SIDE_INBOUND or SIDE_OUTBOUND
extern ListPosition_T ListPos; // ListTop / ListCursor
extern SessionList_T ListKind;
extern showstatus ShowFilter;
extern uint8_t DetailKind;     // 1 log extract, 0 file list
extern uint8_t InvertedChoice; // the session was chosen with Ctrl+Enter
// The session whose detail view is open (the list's choice); 0 for none.
extern uint32_t ChosenSession;

// Raised by the watchers, acted on by the session list and the main loop.
extern std::atomic<bool> RereadRequested;
extern std::atomic<bool> ReindexRequested;
extern std::atomic<bool> TerminateRequested;

extern HeaderLayout_T HeaderLayout;

} // namespace qv
