#pragma once
// Creating a text file the user named, with a readable message when that
// fails.
#include <string>

namespace qv {

// Creates or empties a text file; on failure tells the user why and returns
// false.
bool CreateTextFile(const std::string& Path);

// Tells the user why Path could not be made (Errno as creating it gave):
// an invalid path when its directory does not exist, else that it cannot be
// created.
void ReportFileNotCreated(const std::string& Path, int Errno);

} // namespace qv
