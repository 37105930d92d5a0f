#pragma once
// The engine's lines in the program log (":" information, "!" error).
#include <string_view>

namespace qv {

void WriteEngineLog(std::string_view Text, char Marker);

} // namespace qv
