#include "viewer/text_lines.h"

namespace qv {

int RawLines::Peek() {
    const int C = std::getc(f_);
    if (C != EOF) std::ungetc(C, f_);
    return C;
}

bool RawLines::Next(std::string& Line, int64_t& Offset) {
    Line.clear();
    Offset = pos_;
    int C = std::getc(f_);
    if (C == EOF) return false;
    if (C == 0x1A && Peek() == EOF) return false;
    for (;;) {
        if (C == EOF) return true;
        ++pos_;
        if (C == '\n') break;
        if (C == '\r') {
            if (Peek() == '\n') {
                std::getc(f_);
                ++pos_;
            }
            break;
        }
        Line.push_back(static_cast<char>(C));
        C = std::getc(f_);
    }
    if (Peek() == 0x1A) {
        std::getc(f_);
        ++pos_;
    }
    return true;
}

bool CopyLineRange(const std::string& Source, int64_t From, int64_t To, std::FILE* Out) {
    FilePtr In(std::fopen(Source.c_str(), "rb"));
    if (!In || ::fseeko(In.get(), From, SEEK_SET) != 0) return false;
    RawLines Lines(In.get(), From);
    std::string Line;
    int64_t Offset = 0;
    while (Lines.Next(Line, Offset) && Offset < To) {
        Line += "\r\n";
        if (std::fwrite(Line.data(), 1, Line.size(), Out) != Line.size()) return false;
    }
    return std::ferror(In.get()) == 0;
}

} // namespace qv
