#include "output/msg_file_io.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

namespace qv {

namespace fs = std::filesystem;

namespace {

std::string RandomTempName() {
    static std::mt19937 gen{std::random_device{}()};
    char name[24];
    std::snprintf(name, sizeof name, "QV%06X.TMP", static_cast<unsigned>(gen() & 0xFFFFFF));
    return name;
}

std::error_code LastErrno() {
    return std::error_code(errno ? errno : EIO, std::generic_category());
}

} // namespace

bool WriteTempFile(const std::string& Dir, std::string_view Bytes, std::string& TempPath,
                   std::error_code& Error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = Dir + RandomTempName();
        errno = 0;
        // "x": created here and now, never an existing file or a link's target.
        std::FILE* f = std::fopen(path.c_str(), "wbx");
        if (!f) {
            if (errno == EEXIST) continue;
            Error = LastErrno();
            return false;
        }
        bool ok = Bytes.empty() || std::fwrite(Bytes.data(), 1, Bytes.size(), f) == Bytes.size();
        if (!ok) Error = LastErrno();
        if (std::fclose(f) != 0 && ok) {
            ok = false;
            Error = LastErrno();
        }
        if (!ok) {
            std::error_code ignored;
            fs::remove(path, ignored);
            return false;
        }
        TempPath = path;
        Error.clear();
        return true;
    }
    Error = std::make_error_code(std::errc::file_exists);
    return false;
}

PlaceResult_T PlaceUnderNewName(const std::string& TempPath, const std::string& FinalPath,
                                std::error_code& Error) {
    std::error_code ec;
    // A hard link takes the name only when it is free, in one step.
    fs::create_hard_link(TempPath, FinalPath, ec);
    if (!ec) {
        std::error_code ignored;
        fs::remove(TempPath, ignored);
        Error.clear();
        return PlaceResult_T::Placed;
    }
    if (ec == std::errc::file_exists) return PlaceResult_T::NameTaken;
    if (ec != std::errc::operation_not_permitted && ec != std::errc::not_supported &&
        ec != std::errc::function_not_supported && ec != std::errc::too_many_links) {
        Error = ec;
        return PlaceResult_T::Failed;
    }
    // No hard links on this file system: claim the name with an empty file,
    // then move the complete content over it.
    errno = 0;
    std::FILE* claim = std::fopen(FinalPath.c_str(), "wbx");
    if (!claim) {
        if (errno == EEXIST) return PlaceResult_T::NameTaken;
        Error = LastErrno();
        return PlaceResult_T::Failed;
    }
    std::fclose(claim);
    fs::rename(TempPath, FinalPath, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(FinalPath, ignored);
        Error = ec;
        return PlaceResult_T::Failed;
    }
    Error.clear();
    return PlaceResult_T::Placed;
}

} // namespace qv
