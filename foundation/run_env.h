#pragma once
// The run environment: program-wide state that every layer reads (language,
// work mode, directories). Filled by start-up and the configuration reader.
#include <cstdint>
#include <string>

#include "foundation/date.h"

namespace qv {

enum WorkMode_T : uint8_t { ModeInteractive = 0, ModeAuto = 1 };

struct RunEnv_T {
    uint8_t ScreenLines = 25; // 25..75
    uint8_t German = 0;       // 1 = German texts
    uint8_t DetectLines = 0;  // 1 = keep the terminal's line count
    uint8_t ArcLogs = 0;      // ARC_LOGS
    uint8_t OwnLogOpen = 0;   // the program log is open
    std::string TempDir;      // ends in "QUORVTMP/"
    std::string ProgramDir;   // ends in '/'
    Date_T Today;             // scratch date of the program log
    WorkMode_T WorkMode = ModeInteractive;
};

extern RunEnv_T RunEnv;

// Picks the English or German text by the current language.
inline const char* Lang(const char* english, const char* german) {
    return RunEnv.German ? german : english;
}

} // namespace qv
