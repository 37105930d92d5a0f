#pragma once
// Reading a report or statistics template: the file the configuration or the
// command line names, or, when none is named or it cannot be opened, the
// default of QUORV.DAT in the program directory.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The longest template line kept; the rest of a longer line is dropped.
inline constexpr size_t TEMPLATE_READ_LEN = 254;

// The lines of a template text: a line ends at CR LF, CR or LF, a final ^Z
// is dropped, and each line is cut to TEMPLATE_READ_LEN.
std::vector<std::string> SplitTemplateLines(std::string_view Text);

// True when Line begins with Marker (upper case, e.g. "@DESC@"), in any case.
bool StartsWithMarker(std::string_view Line, std::string_view Marker);

// The template Name ($TASK$ expanded for Task) or, when Name is empty or
// cannot be opened, entry DatEntry of QUORV.DAT. A file that cannot be opened
// is said ("Unable to find the template file") and logged with "!"; a broken
// QUORV.DAT gives "Error in file QUORV.DAT" and nothing.
std::optional<std::vector<std::string>> LoadTemplate(std::string_view Name, uint8_t Task,
                                                     uint16_t DatEntry);

} // namespace qv
