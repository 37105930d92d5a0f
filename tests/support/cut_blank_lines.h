#pragma once
// A cut that collapses a log's head leaves the head's rest as blank lines at
// the log's front; what a reader gets from the log is the log without them.
#include <string>

namespace qv::test {

// Bytes without the lines of blanks at their front (spaces, then a line end).
inline std::string WithoutBlankFront(const std::string& Bytes, size_t* Blank = nullptr) {
    size_t At = 0;
    for (;;) {
        size_t End = At;
        while (End < Bytes.size() && Bytes[End] == ' ')
            ++End;
        if (Bytes.compare(End, 2, "\r\n") == 0)
            End += 2;
        else if (End < Bytes.size() && (Bytes[End] == '\n' || Bytes[End] == '\r'))
            End += 1;
        else
            break;
        At = End;
    }
    if (Blank) *Blank = At;
    return Bytes.substr(At);
}

} // namespace qv::test
