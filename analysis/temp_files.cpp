#include "analysis/temp_files.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "foundation/message_box.h"
#include "foundation/run_env.h"

namespace qv {

TempFiles_T TempFiles;

namespace {

std::string SlotName(const TempFiles_T& Slots, int n) {
    std::string name = Slots.Dir + "QUORV";
    name += char('0' + n / 10);
    name += char('0' + n % 10);
    name += ".TMP";
    return name;
}

} // namespace

std::string AllocTempFileName(TempFiles_T& Slots) {
    for (int n = 1; n <= TEMP_FILE_SLOTS; ++n) {
        if (Slots.InUse[n] == 0) {
            Slots.InUse[n] = 1;
            return SlotName(Slots, n);
        }
    }
    return {};
}

void FreeTempFileName(std::string_view Name, TempFiles_T& Slots) {
    if (Name.size() < 6 || Name.substr(Name.size() - 4) != ".TMP") {
        return;
    }
    char hi = Name[Name.size() - 6];
    char lo = Name[Name.size() - 5];
    if (hi < '0' || hi > '9' || lo < '0' || lo > '9') {
        return;
    }
    int n = (hi - '0') * 10 + (lo - '0');
    if (n < 1 || n > TEMP_FILE_SLOTS || Slots.InUse[n] == 0) {
        return;
    }
    Slots.InUse[n] = 0;
    std::error_code ec;
    std::filesystem::remove(SlotName(Slots, n), ec);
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
