#pragma once
// Where a report or a statistics run goes, and the codes the configuration
// and the command line remember it by (the screen is never remembered).
#include <cstdint>

namespace qv {

enum Output_T : uint8_t { Outp_NM = 0, Outp_EM = 1, Outp_TXT = 2, Outp_CRT = 3 };

// Which variable set a template line is expanded with.
enum class RepStat_t : uint8_t { Rep = 0, Stat = 1 };

// ReportOutput / StatOutput: 1 text file, 2 netmail, 3 echomail; anything
// else is a text file.
inline Output_T OutputFromCode(uint8_t Code) {
    if (Code == 2) return Outp_NM;
    if (Code == 3) return Outp_EM;
    return Outp_TXT;
}
// The code to remember; 0 for the screen, which leaves the setting alone.
inline uint8_t CodeFromOutput(Output_T Kind) {
    switch (Kind) {
    case Outp_TXT:
        return 1;
    case Outp_NM:
        return 2;
    case Outp_EM:
        return 3;
    case Outp_CRT:
        return 0;
    }
    return 0;
}

} // namespace qv
