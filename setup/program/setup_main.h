#pragma once
// The setup program's spine: start-up (the language module, the
// configuration set named on the command line, the desktop and the main
// menu), the main loop around the menu, the question asked when the user
// leaves with unsaved changes, saving, and the orderly end.
//
// Exit codes: 0 after an orderly end (with or without saving, as the user
// answered); 1 when the language module, the terminal or the configuration
// file cannot be used; 128 + n when signal n ended the run; 2 when an
// unexpected failure ended it, or when the user left after a save failed
// (the message says so on standard error, in the chosen language).
#include <string>
#include <string_view>
#include <vector>

namespace qv::setup {

inline constexpr int SETUP_EXIT_OK = 0;
inline constexpr int SETUP_EXIT_FATAL = 1;
inline constexpr int SETUP_EXIT_FAILED = 2;

// The configuration file the command line names. Without an argument the
// one the viewer reads: QUORV.CFG in the program directory ($QUORVEL_HOME,
// else the executable's directory), wherever the setup is started. A bare
// name without directory and extension gets ".CFG".
std::string ConfigFileNameFrom(const std::vector<std::string>& Args, std::string_view ProgramDir);

// The whole program on a real terminal; QV_SETUP.DAT lies beside the
// executable, bare INCLUDE names are found in the program directory
// ($QUORVEL_HOME, else the executable's directory).
int SetupMain(const std::vector<std::string>& Args, std::string_view ExecutablePath);

// The program on the console that is open (a test's headless screen):
// start-up, main loop, saving and shutdown. FatalMessage receives what a
// fatal end has to say.
int RunSetup(const std::vector<std::string>& Args, std::string_view TextDir,
             std::string_view ProgramDir, std::string& FatalMessage);

// ---- for the dialogs

// Reads Name with its INCLUDE files into the setup's record; its warnings
// are shown in boxes. A file that exists but cannot be read is refused with
// a message and the record stays as it was (false).
bool ReadConfiguration(const std::string& Name, bool WithLanguage);
// Saves every changed keyword; what could not be saved is said in a box in
// the chosen language (false), and the run will end with exit code 2 unless
// a later save succeeds.
bool SaveConfiguration();
// The text block of the first letter of LANGUAGE (D or G German, E English;
// any other keeps the current block).
void SelectBlockByLanguage();

// The main menu's highlight hook: the explanation and value of the entry.
void MainMenuHighlight();
// The desktop pattern, the banner and the key-help frame.
void PaintDesktop();
// The banner in the current language for the file being edited (after
// reading, saving or a language switch); the key-help panel is left empty.
void RefreshBanner();

} // namespace qv::setup
