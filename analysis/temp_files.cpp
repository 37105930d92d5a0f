#include "analysis/temp_files.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "foundation/message_box.h"
#include "foundation/run_env.h"
#include "foundation/scratch_files.h"

namespace qv {

TempFiles_T TempFiles;

std::string TempFileSlotName(const TempFiles_T& Slots, int n) {
    const char Stem[] = {'Q', 'U', 'O', 'R', 'V', char('0' + n / 10), char('0' + n % 10)};
    return OwnScratchName(Slots.Dir, std::string_view(Stem, sizeof Stem));
}

std::string AllocTempFileName(TempFiles_T& Slots) {
    for (int n = 1; n <= TEMP_FILE_SLOTS; ++n) {
        if (Slots.InUse[n] == 0) {
            std::string Name = TempFileSlotName(Slots, n);
            // Made here, so that the name is this run's before anything is
            // written under it.
            std::FILE* F = CreateScratchFile(Name);
            if (F == nullptr) return {};
            std::fclose(F);
            Slots.InUse[n] = 1;
            return Name;
        }
    }
    return {};
}

void FreeTempFileName(std::string_view Name, TempFiles_T& Slots) {
    for (int n = 1; n <= TEMP_FILE_SLOTS; ++n) {
        if (Slots.InUse[n] != 0 && Name == TempFileSlotName(Slots, n)) {
            Slots.InUse[n] = 0;
            std::error_code ec;
            std::filesystem::remove(std::string(Name), ec);
            return;
        }
    }
}

void FreeAllTempFiles(TempFiles_T& Slots) {
    if (Slots.Dir.empty()) return;
    for (int n = 1; n <= TEMP_FILE_SLOTS; ++n) {
        Slots.InUse[n] = 0;
        std::error_code ec;
        std::filesystem::remove(TempFileSlotName(Slots, n), ec);
    }
}

bool CreateTextFile(const std::string& Path) {
    std::FILE* f = std::fopen(Path.c_str(), "wb");
    if (f != nullptr) {
        std::fclose(f);
        return true;
    }
    int err = errno;
    if (err == ENOENT || err == ENOTDIR) {
        ShowMessage(std::string(Lang("The path of the file", "Der Pfad der Datei")) + "\r" + Path +
                    "\r" + Lang("is invalid.", "ist ung\x81ltig."));
    } else {
        ShowMessage(Path + "\r" + Lang("cannot be created.", "kann nicht angelegt werden."));
    }
    return false;
}

} // namespace qv
