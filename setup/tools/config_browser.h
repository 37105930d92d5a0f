#pragma once
// The configuration browser: a small window lists the files of the set as
// they were read (the main file, then every INCLUDE file in reading order);
// Enter opens a read-only viewer of the file as it lies on disk, scrolled
// both ways, with comments in a second colour. Nothing is changed: the
// values of secret keywords are masked and control bytes show as glyphs.
#include <string>
#include <string_view>
#include <vector>

#include "setup/config/config_set.h"

namespace qv::setup {

// The file list; the main menu's F3 hook and command 106.
void BrowseConfigFiles(const ConfigSet_T& Set);

// The viewer of one file, titled with Name and read from Path. A file that
// cannot be opened returns at once with nothing drawn.
void ViewConfigFile(std::string_view Name, std::string_view Path);

// The longest line the viewer keeps; longer lines are cut.
inline constexpr size_t BROWSER_LINE_MAX = 100;

struct BrowsedFile_T {
    bool Opened = false;
    bool ReadError = false;         // the lines are those read before the error
    std::vector<std::string> Lines; // at least one, masked and cut
};
// Reads a file as the viewer shows it: lines end at CR LF, CR or LF, a
// final ^Z is dropped, secret values are masked, each line is cut to
// BROWSER_LINE_MAX characters.
BrowsedFile_T ReadBrowsedFile(std::string_view Path);
// The lines of bytes already read, by the same rules (Opened stays false).
BrowsedFile_T SplitBrowsedText(std::string_view Content);

} // namespace qv::setup
