// Where a log is cut, for any bytes: the first byte of the input chooses the
// log kind and the size to keep; every offset found lies inside the file and
// is a line start, so a cut never leaves the broken rest of a line.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "analysis/log_line.h"
#include "output/log_cut_offsets.h"

namespace {

bool IsLineStart(std::string_view Bytes, int64_t Pos) {
    if (Pos <= 0) return true;
    if (Pos > int64_t(Bytes.size())) return false;
    const char Before = Bytes[size_t(Pos - 1)];
    const bool End = Before == '\r' || Before == '\n';
    if (Before == '\x1a')
        return Pos >= 2 && (Bytes[size_t(Pos - 2)] == '\r' || Bytes[size_t(Pos - 2)] == '\n');
    if (!End) return false;
    if (Pos == int64_t(Bytes.size())) return true;
    const char Cur = Bytes[size_t(Pos)];
    return Cur != '\x1a' && !(Before == '\r' && Cur == '\n');
}

const std::string& ScratchFile() {
    static const std::string Path = [] {
        char Name[] = "/tmp/qv_log_cut_fuzz_XXXXXX";
        const int Fd = mkstemp(Name);
        if (Fd >= 0) close(Fd);
        return std::string(Name);
    }();
    return Path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 1) return 0;
    const uint8_t Choice = Data[0];
    const std::string_view Bytes(reinterpret_cast<const char*>(Data + 1), Size - 1);
    const std::string& Path = ScratchFile();
    FILE* F = std::fopen(Path.c_str(), "wb");
    if (!F) return 0;
    std::fwrite(Bytes.data(), 1, Bytes.size(), F);
    std::fclose(F);

    const uint8_t Types[] = {qv::MAILER_FD, qv::MAILER_BINK, qv::MAILER_TM, 50 + qv::BBS_RA};
    const uint8_t Type = Types[Choice & 3];
    if (Type < 50)
        qv::SetMailerLogType(Type);
    else
        qv::SetBbsLogType(uint8_t(Type - 50));
    const qv::Date_T Today{16, 12, 2026};
    (void)qv::AgeOfLog(Path, Type, Today);
    const qv::CutOffset_T Days = qv::DayCutOffset(Path, Type, Choice >> 4, Today);
    if (Days.Status == qv::ScanStatus_T::Ok &&
        (Days.Offset < 0 || Days.Offset > int64_t(Bytes.size()) ||
         (Days.Offset < int64_t(Bytes.size()) && !IsLineStart(Bytes, Days.Offset))))
        std::abort();
    const int64_t Keep = int64_t(Bytes.size()) * ((Choice >> 2) & 3) / 4 + (Choice >> 6);
    const qv::CutOffset_T BySize = qv::SizeCutOffset(Path, int64_t(Bytes.size()), Keep);
    if (BySize.Offset < 0 || BySize.Offset > int64_t(Bytes.size()) ||
        !IsLineStart(Bytes, BySize.Offset))
        std::abort();
    return 0;
}
