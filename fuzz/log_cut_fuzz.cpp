// Where a log is cut, for any bytes: the first byte of the input chooses the
// log kind, the days kept and the size to keep; every offset found lies
// inside the file and is a line start, so a cut never leaves the broken rest
// of a line at the top of a log.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "analysis/log_line.h"
#include "config/log_types.h"
#include "fuzz/fuzz_support.h"
#include "output/log_cut_offsets.h"

namespace {

using namespace qv;

const Date_T TODAY{17, 12, 2026};

bool IsLineEnd(char C) {
    return C == '\r' || C == '\n';
}

// The reader's rule: a line starts after CR LF, CR or LF, and after the one
// ^Z that may follow a line end.
bool IsLineStart(std::string_view Bytes, int64_t Pos) {
    if (Pos <= 0) return true;
    if (Pos > int64_t(Bytes.size())) return false;
    // The end of the file: a cut there keeps nothing, which is whole too.
    if (Pos == int64_t(Bytes.size())) return true;
    const char Before = Bytes[size_t(Pos - 1)];
    if (Before == '\x1a') return Pos >= 2 && IsLineEnd(Bytes[size_t(Pos - 2)]);
    if (!IsLineEnd(Before)) return false;
    const char Cur = Bytes[size_t(Pos)];
    return Cur != '\x1a' && !(Before == '\r' && Cur == '\n');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 1) return 0;
    const uint8_t Choice = Data[0];
    const std::string_view Bytes = fuzz::AsText(Data + 1, Size - 1);
    const std::string Path = fuzz::WriteScratchFile("cut.log", Bytes);
    const int64_t Length = int64_t(Bytes.size());

    const uint8_t Types[] = {MAILER_FD, MAILER_BINK, MAILER_TM, 50 + BBS_RA};
    const uint8_t Type = Types[Choice & 3];
    if (Type < 50)
        SetMailerLogType(Type);
    else
        SetBbsLogType(uint8_t(Type - 50));
    if (AgeOfLog(Path, Type, TODAY) < 0) std::abort();
    const CutOffset_T Days = DayCutOffset(Path, Type, Choice >> 4, TODAY);
    if (Days.Status == ScanStatus_T::Ok &&
        (Days.Offset < 0 || Days.Offset > Length ||
         (Days.Offset < Length && !IsLineStart(Bytes, Days.Offset))))
        std::abort();
    const int64_t Keep = Length * ((Choice >> 2) & 3) / 4 + (Choice >> 6);
    const CutOffset_T BySize = SizeCutOffset(Path, Length, Keep);
    if (BySize.Offset < 0 || BySize.Offset > Length || !IsLineStart(Bytes, BySize.Offset))
        std::abort();
    return 0;
}
