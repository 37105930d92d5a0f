#pragma once
// Whole lines of a file, of any length, with the offsets of their starts, and
// copying a byte range of a log as text lines: what the internal viewer
// writes to files and the detail views write as extracts. Line ends are
// those of the log reader (CR LF, CR or LF; a ^Z after a line end belongs
// to it, a final ^Z is dropped); lines are written with CR LF.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace qv {

struct FileCloser {
    void operator()(std::FILE* F) const {
        if (F != nullptr) std::fclose(F);
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

class RawLines {
  public:
    // Reads F from Pos, which must be its position and a line start.
    RawLines(std::FILE* F, int64_t Pos) : f_(F), pos_(Pos) {}
    // The next line and its offset; false at the end of the file.
    bool Next(std::string& Line, int64_t& Offset);

  private:
    int Peek();
    std::FILE* f_;
    int64_t pos_;
};

// Appends the lines that start in [From, To) of the file Source to Out.
// False when Source could not be read or Out not written.
bool CopyLineRange(const std::string& Source, int64_t From, int64_t To, std::FILE* Out);

} // namespace qv
