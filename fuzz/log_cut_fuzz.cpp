// Cutting a log, for any bytes: the first byte of the input chooses the log
// kind, the days kept, the size to keep and the block and chunk sizes of the
// move. Every offset found lies inside the file and is a line start; the size
// cut's offset is the one an independent splitter finds; and the cut itself,
// made with its journal on a scratch copy with archiving, leaves the log
// exactly the original from that line on and the archive copy exactly the
// rest, with no journal left behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "analysis/log_line.h"
#include "config/log_types.h"
#include "fuzz/fuzz_support.h"
#include "output/log_cut_file.h"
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

// Where a size cut keeping about Keep bytes must cut, found by walking the
// bytes: the first line start at or after Size - Keep; when no line starts
// there before the end and the last line has no line end, that line stays
// whole.
int64_t SizeSplit(std::string_view Bytes, int64_t Keep) {
    const int64_t Size = int64_t(Bytes.size());
    if (Keep >= Size) return 0;
    const int64_t At = Size - (Keep > 0 ? Keep : 0);
    for (int64_t P = At; P < Size; ++P)
        if (IsLineStart(Bytes, P)) return P;
    const char Last = Bytes[size_t(Size - 1)];
    // A final ^Z after a line end, or alone on its line, marks the end of the
    // log and belongs to no line.
    const bool Ended =
        IsLineEnd(Last) || (Last == '\x1a' && (Size == 1 || IsLineEnd(Bytes[size_t(Size - 2)]) ||
                                               IsLineStart(Bytes, Size - 1)));
    if (Ended) return Size;
    int64_t Start = 0;
    for (int64_t P = 1; P < At; ++P)
        if (IsLineStart(Bytes, P)) Start = P;
    return Start;
}

// Cuts a scratch copy at Offset with archiving and its journal; aborts when
// the log and the copy are not the original split there.
void CutAndCheck(std::string_view Bytes, int64_t Offset) {
    const std::string Dir = fuzz::ScratchDir() + "cut/";
    std::error_code Error;
    std::filesystem::remove_all(Dir, Error);
    std::filesystem::create_directories(Dir + "QUORVTMP", Error);
    const std::string Log = fuzz::WriteScratchFile("cut/CUT.LOG", Bytes);
    const std::string Copy = Dir + "QUORVTMP/CUT.LOG";
    CutFileOptions_T Options;
    Options.JournalDir = Dir + "QUORVTMP/";
    const CutFileResult_T R = CutLogFile(Log, Offset, Copy, Options);
    if (R.Status != CutFileStatus_T::Done) std::abort();
    std::string Kept, Head;
    for (auto [Path, Into] : {std::pair{Log, &Kept}, std::pair{Copy, &Head}}) {
        if (!std::filesystem::exists(Path)) continue;
        const size_t N = size_t(std::filesystem::file_size(Path));
        Into->resize(N);
        FILE* F = std::fopen(Path.c_str(), "rb");
        if (!F || std::fread(Into->data(), 1, N, F) != N) std::abort();
        std::fclose(F);
    }
    if (Kept != Bytes.substr(size_t(Offset))) std::abort();
    if (Head != Bytes.substr(0, size_t(Offset))) std::abort();
    size_t Left = 0;
    for ([[maybe_unused]] const auto& E : std::filesystem::directory_iterator(Dir + "QUORVTMP"))
        ++Left;
    if (Left != (Offset > 0 ? 1u : 0u)) std::abort(); // the copy alone, no journal
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 2) return 0;
    const uint8_t Choice = Data[0];
    const uint8_t Sizes = Data[1];
    const std::string_view Bytes = fuzz::AsText(Data + 2, Size - 2);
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
    if (BySize.Offset != SizeSplit(Bytes, Keep)) std::abort();

    // Blocks of 1 to 64 bytes, chunks of 32 to 512: both kinds of chunk (the
    // cut removes more, or less, than a chunk) and many of them.
    // Larger inputs take larger steps, so a run stays quick.
    const size_t Scale = Length > 4096 ? 32 : 1;
    SetCutBlockSize((size_t(Sizes & 63) + 1) * Scale);
    SetCutChunkSize((size_t(Sizes >> 6) * 160 + 32) * Scale);
    const int64_t Offset =
        (Choice & 0x20) && Days.Status == ScanStatus_T::Ok ? Days.Offset : BySize.Offset;
    CutAndCheck(Bytes, Offset);
    return 0;
}
