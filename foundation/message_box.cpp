#include "foundation/message_box.h"

#include <cstdio>

namespace qv {

// Console form only, until the dialog form exists.
void ShowMessage(std::string_view Text) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(Text.size()), Text.data());
}

} // namespace qv
