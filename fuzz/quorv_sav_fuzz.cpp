// QUORV.SAV from any bytes: the parser refuses what is unsound and never
// reads outside the file; what it takes is written back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "viewer/saved_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);
    const std::optional<qv::SavedSettings_T> Saved = qv::ParseSavedSettings(Bytes);
    if (!Saved || !Saved->Search) return 0;
    const std::string Again = qv::EncodeSavedSettings(Saved->Position, *Saved->Search);
    const std::optional<qv::SavedSettings_T> Back = qv::ParseSavedSettings(Again);
    if (!Back || !Back->Search || !(Back->Position == Saved->Position) ||
        !(*Back->Search == *Saved->Search))
        std::abort();
    return 0;
}
