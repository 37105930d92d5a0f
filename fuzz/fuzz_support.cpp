/*
 * Gives the fuzz targets real files to read and cuts text into lines; both file functions share
 * one lazily made directory.
 */
#include "fuzz/fuzz_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace qv::fuzz {

namespace {

struct Scratch {
    std::string Dir;
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv_fuzz_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        Dir = pattern + "/";
    }
    // Runs at normal exit only: std::abort skips static destructors, so an aborted run leaves its
    // directory behind.
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(Dir, ec);
    }
};

} // namespace

const std::string& ScratchDir() {
    static const Scratch scratch;
    return scratch.Dir;
}

std::string WriteScratchFile(std::string_view Name, std::string_view Bytes) {
    std::string path = ScratchDir() + std::string(Name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(Bytes.data(), std::streamsize(Bytes.size()));
    if (!out) {
        std::abort();
    }
    return path;
}

// The views point into Text, whose bytes must outlive them.
std::vector<std::string_view> SplitLines(std::string_view Text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] != '\r' && Text[i] != '\n') {
            continue;
        }
        lines.push_back(Text.substr(start, i - start));
        // CR LF counts as one end: "a\r\n\nb" gives "a", "" and "b".
        if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') {
            ++i;
        }
        start = i + 1;
    }
    // An unended last line still counts; a final line end adds no empty one.
    if (start < Text.size()) {
        lines.push_back(Text.substr(start));
    }
    return lines;
}

} // namespace qv::fuzz
