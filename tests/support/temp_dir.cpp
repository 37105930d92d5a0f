/*
 * Gives a test its own directory and byte-exact file access in it. Both constructors let mkdtemp
 * pick a unique name and throw when it fails, so a constructed object has a directory to remove.
 */
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace qv::test {

TempDir::TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "qvtest-XXXXXX").string();
    // mkdtemp replaces the X's in place, so templ holds the real name afterwards.
    if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    path_ = templ;
}

TempDir::TempDir(const std::filesystem::path& Parent) {
    std::filesystem::create_directories(Parent);
    std::string templ = (Parent / "qvtest-XXXXXX").string();
    if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    path_ = templ;
}

TempDir::~TempDir() {
    // With an error code, a failed removal is ignored instead of throwing from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(std::string_view name, std::string_view bytes) const {
    std::string p = file(name);
    // The name may contain subdirectories: "a/b.log" creates "a" first.
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    WriteFileBytes(p, bytes);
    return p;
}

std::string TempDir::read(std::string_view name) const {
    return ReadFileBytes(file(name));
}

std::string ReadFileBytes(const std::string& path) {
    // In blocks, to the end as it stands then: a log of megabytes is read
    // in moments also in a sanitizer's build.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    // Inserting an empty buffer would set failbit on bytes, hence the peek; a file that cannot be
    // opened also gives an empty string.
    if (in && in.peek() != std::ifstream::traits_type::eof()) bytes << in.rdbuf();
    return std::move(bytes).str();
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace qv::test
