#include "analysis/fax_number.h"

namespace qv {

std::string NormalizeFaxNumber(std::string_view Number,
                               const std::vector<FaxNrReplacement>& Replace) {
    std::string out;
    for (char c : Number) {
        if (c == '+' || (c >= '0' && c <= '9')) {
            out += c;
        }
    }
    for (const auto& [from, to] : Replace) {
        if (from.empty()) {
            continue;
        }
        size_t at = out.find(from);
        if (at != std::string::npos) {
            out.replace(at, from.size(), to);
            if (out.size() > FAX_NUMBER_LEN) {
                out.resize(FAX_NUMBER_LEN);
            }
        }
    }
    return out;
}

} // namespace qv
