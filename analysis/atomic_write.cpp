#include "analysis/atomic_write.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace qv {

bool WriteFileReplacing(const std::string& Path, std::string_view Bytes) {
    std::string tmp = Path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            return false;
        }
        out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    if (std::rename(tmp.c_str(), Path.c_str()) != 0) {
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

} // namespace qv
