#pragma once
// Small text steps of the configuration parsers, on views of the line.
#include <string>
#include <string_view>

#include "foundation/strings.h"

namespace qv::cfg {

inline bool StartsWithUpper(std::string_view S, std::string_view Prefix) {
    return S.size() >= Prefix.size() && UpCaseAscii(S.substr(0, Prefix.size())) == Prefix;
}

inline std::string CutTo(std::string_view S, size_t Max) {
    return std::string(S.substr(0, Max));
}

} // namespace qv::cfg
