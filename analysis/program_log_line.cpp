#include "analysis/program_log_line.h"

namespace qv {

void WriteEngineLog(std::string_view Text, char Marker) {
    (void)Text;
    (void)Marker;
}

} // namespace qv
