// QUORV.DAT from any bytes: every entry the table names is extracted, or
// refused with its code, without reading outside the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "analysis/dat_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using namespace qv;
    fuzz::WriteScratchFile("QUORV.DAT", fuzz::AsText(Data, Size));
    const std::string dest = fuzz::ScratchDir() + "ENTRY.TXT";
    for (uint16_t entry = 0; entry < 8; ++entry) {
        const int result = ExtractDatEntry(entry, dest, fuzz::ScratchDir());
        if (result < DAT_OK || result > DAT_BAD_ENTRY) {
            std::abort();
        }
        if (result == DAT_NO_SUCH_ENTRY || result == DAT_NO_MAGIC || result == DAT_CANNOT_OPEN) {
            break;
        }
    }
    return 0;
}
