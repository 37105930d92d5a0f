#include "output/msg_file_io.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <random>

#include "foundation/unique_fd.h"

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
                   std::error_code& Error, unsigned Mode) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = Dir + RandomTempName();
        // Created here and now with its final rights: never an existing file
        // or a link's target, and never readable by more than Mode allows.
        UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                           static_cast<mode_t>(Mode)));
        if (!fd) {
            if (errno == EEXIST) continue;
            Error = LastErrno();
            return false;
        }
        bool ok = true;
        for (size_t done = 0; ok && done < Bytes.size();) {
            ssize_t n = ::write(fd.Get(), Bytes.data() + done, Bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ok = false;
                Error = LastErrno();
            } else {
                done += static_cast<size_t>(n);
            }
        }
        if (int err = fd.Close(); err != 0 && ok) {
            ok = false;
            Error = std::error_code(err, std::generic_category());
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

std::string ExistingDirWithSlash(const std::string& Dir) {
    std::string dir = Dir;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    std::error_code ec;
    if (dir.empty() || !fs::is_directory(dir, ec)) return {};
    return dir;
}

bool WriteUnderFreeName(const std::string& Dir, std::string_view Bytes, unsigned Mode,
                        const FreeNameFinder& FindFree, std::string& FinalPath,
                        std::error_code& Error) {
    FinalPath.clear();
    std::string temp;
    if (!WriteTempFile(Dir, Bytes, temp, Error, Mode)) return false;
    uint64_t from = 1;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        Error.clear();
        FreeName_T name = FindFree(from, Error);
        if (name.Path.empty()) {
            if (!Error) Error = std::make_error_code(std::errc::file_exists);
            break;
        }
        PlaceResult_T placed = PlaceUnderNewName(temp, name.Path, Error);
        if (placed == PlaceResult_T::Placed) {
            FinalPath = name.Path;
            return true;
        }
        if (placed == PlaceResult_T::Failed) break;
        from = name.Number + 1; // taken since the directory was read
    }
    if (!Error) Error = std::make_error_code(std::errc::file_exists);
    std::error_code ignored;
    fs::remove(temp, ignored);
    return false;
}

} // namespace qv
