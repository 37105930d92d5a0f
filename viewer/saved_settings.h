#pragma once
// QUORV.SAV, the settings file of SAVE_LAST: where the user was when the
// viewer ended (list side, day, task, list position, mixed tasks) and the
// session search. Written when the main loop ends, read at the next start
// and applied once, to the first day loaded and its first list.
//
// The file lies in the program directory: 156 bytes, little-endian; the
// older form of 11 bytes (without the search) is read too.
//   0 side (1 inbound, 2 outbound)   1 day (16 bit)   3 month   5 year (4 digits)
//   7 task   8 ListTop (low byte)   9 ListCursor (low byte)   10 mixed tasks (0/1)
//   11 Text1 (length byte + 70)   82 Text2 (the same)   153 link (1..4)
//   154 display mode (1 filter, 2 mark next)   155 case sensitive (0/1)
// Link and display mode are 0 when no search was made yet. A file that fails
// any check is ignored whole; it is replaced whole or not at all.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/date.h"
#include "viewer/list_position.h"
#include "viewer/session_search.h"

namespace qv {

inline constexpr size_t SAV_FILE_SIZE = 156;
inline constexpr size_t SAV_SHORT_FILE_SIZE = 11;

// The first eight fields.
struct SavedPosition_T {
    uint8_t ListSide = 1;
    Date_T Date{1, 1, 1980};
    uint8_t Task = 0;
    uint8_t ListTop = 1;
    uint8_t ListCursor = 1;
    uint8_t MixTasks = 0;
    friend bool operator==(const SavedPosition_T&, const SavedPosition_T&) = default;
};

struct SavedSettings_T {
    SavedPosition_T Position;
    std::optional<SearchQuery_T> Search; // none in the 11-byte form
};

// The file's bytes; nullopt for a size other than 11 or 156 or a field out of
// its range (side, task below 50, a real date of 1980..9999, text lengths,
// link, display mode, the two flags).
std::optional<SavedSettings_T> ParseSavedSettings(std::string_view Bytes);
// The 156 bytes of the file (ListTop and ListCursor keep their low bytes).
std::string EncodeSavedSettings(const SavedPosition_T& Position, const SearchQuery_T& Search);

// What was read, until the main loop has applied it. DayGiven and TaskGiven:
// the command line named the day (-D:) or the task (-T:), which the user
// asked for now and which win over the saved ones.
struct PendingRestore_T {
    SavedPosition_T Saved;
    bool Pending = false;
    bool DayGiven = false;
    bool TaskGiven = false;
};
extern PendingRestore_T PendingRestore;

// RunEnv.ProgramDir + "QUORV.SAV".
std::string SettingsFilePath();

// Reads the file into PendingRestore and `Search`; a missing, wrong-sized or
// unsound file changes nothing and says nothing.
void LoadSettings();
// Writes the current state; a failure is shown ("Unable to save settings
// to:") and leaves the old file as it was. False then.
bool SaveSettings();
// The same without a box: empty when saved, else the message in one line.
std::string SaveSettingsProblem();

// Main loop, before the first load: the saved side, and the day, task and
// mixed tasks unless the command line named them (a task that is no longer
// configured stays as it is).
void TakePendingDayAndTask();
// Main loop, after the first load and its search: the saved list position,
// when the day and task loaded are the saved ones. Ends the restore.
void TakePendingPosition(ListPosition_T& Pos);

} // namespace qv
