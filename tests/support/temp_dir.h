#pragma once
// A scratch directory for one test, removed with everything in it afterwards.
#include <filesystem>
#include <string>
#include <string_view>

namespace qv::test {

class TempDir {
  public:
    TempDir();
    // Made under Parent (created when missing), not in the system's
    // temporary directory: a test that needs a file system of a kind.
    explicit TempDir(const std::filesystem::path& Parent);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The directory with a trailing '/', as the program keeps directories.
    std::string dir() const { return path_.string() + "/"; }
    std::string file(std::string_view name) const { return (path_ / name).string(); }

    // Writes bytes exactly as given (no line-end translation).
    std::string write(std::string_view name, std::string_view bytes) const;
    std::string read(std::string_view name) const;

  private:
    std::filesystem::path path_;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, std::string_view bytes);

} // namespace qv::test
