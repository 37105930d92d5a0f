#include "foundation/buf_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

#include "foundation/unique_fd.h"

namespace qv {
namespace {

constexpr uint8_t CR = 13;
constexpr uint8_t LF = 10;
constexpr uint8_t EOF_MARK = 26; // ^Z

// One handle. A read handle holds a window of the file: Buffer[0..BlockLen)
// are the bytes at BlockStart.., Pos is the index of the next byte. A write
// handle keeps BlockLen bytes waiting to be written behind BlockStart, the
// size the file had when they were buffered.
struct BufFileSlot_T {
    bool InUse = false;
    bool WriteMode = false;
    bool AtEof = false; // the window reaches the end of the file
    UniqueFd Fd;
    std::unique_ptr<uint8_t[]> Buffer; // BUF_FILE_CAPACITY bytes while in use
    uint32_t BufSize = BUF_DEFAULT_SIZE;
    BufOffset_T BlockStart = 0;
    uint32_t BlockLen = 0;
    uint32_t Pos = 0;
    int Error = 0;
    std::string Line; // the line handed out by BufReadLnView
};

std::mutex SlotsMutex; // guards taking and giving back handles
std::array<BufFileSlot_T, MAX_BUF_FILES> Slots;

constexpr std::array<bool, 256> MakeSpecialTable() {
    std::array<bool, 256> T{};
    T[CR] = T[LF] = T[EOF_MARK] = true;
    return T;
}
constexpr std::array<bool, 256> IsSpecial = MakeSpecialTable();

inline bool IsLineEndByte(int C) {
    return C == CR || C == LF;
}

BufFileSlot_T* SlotOf(int Handle) {
    if (Handle < 1 || Handle > MAX_BUF_FILES) return nullptr;
    BufFileSlot_T& S = Slots[static_cast<size_t>(Handle - 1)];
    return S.InUse ? &S : nullptr;
}

BufFileSlot_T* ReadSlotOf(int Handle) {
    BufFileSlot_T* S = SlotOf(Handle);
    return S && !S->WriteMode ? S : nullptr;
}

void ResetReadState(BufFileSlot_T& S) {
    S.WriteMode = false;
    S.AtEof = false;
    S.BlockStart = 0;
    S.BlockLen = 0;
    S.Pos = 0;
    S.Error = 0;
}

void ReleaseSlot(int Handle) {
    std::lock_guard Lock(SlotsMutex);
    BufFileSlot_T& S = Slots[static_cast<size_t>(Handle - 1)];
    S.Fd.Reset();
    S.Buffer.reset();
    S.Line = std::string();
    S.InUse = false;
}

// ---- Reading ------------------------------------------------------------------

// Reads up to Count bytes at Offset; fewer only at the end of the file or on
// an error, which is recorded.
uint32_t ReadAt(BufFileSlot_T& S, BufOffset_T Offset, uint8_t* Dest, uint32_t Count) {
    uint32_t Done = 0;
    if (!S.Fd) return 0;
    while (Done < Count) {
        ssize_t N = ::pread(S.Fd.Get(), Dest + Done, Count - Done, Offset + Done);
        if (N < 0) {
            if (errno == EINTR) continue;
            if (S.Error == 0) S.Error = errno;
            break;
        }
        if (N == 0) break;
        Done += static_cast<uint32_t>(N);
    }
    return Done;
}

void LoadAt(BufFileSlot_T& S, BufOffset_T Start) {
    S.BlockStart = std::max<BufOffset_T>(Start, 0);
    S.Pos = 0;
    S.BlockLen = ReadAt(S, S.BlockStart, S.Buffer.get(), S.BufSize);
    S.AtEof = S.BlockLen < S.BufSize;
}

inline BufOffset_T Position(const BufFileSlot_T& S) {
    return S.BlockStart + S.Pos;
}

// Makes at least N bytes from the position available, unless the file ends
// before. Bytes before the position may be given up for it.
bool EnsureAhead(BufFileSlot_T& S, uint32_t N) {
    uint32_t Have = S.BlockLen - S.Pos;
    if (Have >= N) return true;
    if (S.AtEof) return false;
    uint8_t* Buf = S.Buffer.get();
    if (S.Pos > 0) {
        std::memmove(Buf, Buf + S.Pos, Have);
        S.BlockStart += S.Pos;
        S.Pos = 0;
        S.BlockLen = Have;
    }
    uint32_t Want = std::min(std::max(S.BufSize, N), BUF_FILE_CAPACITY) - Have;
    uint32_t Got = ReadAt(S, S.BlockStart + Have, Buf + Have, Want);
    S.BlockLen = Have + Got;
    S.AtEof = Got < Want;
    return S.BlockLen - S.Pos >= N;
}

// The byte at the position is a ^Z that ends the file.
bool AtFinalEofMark(BufFileSlot_T& S) {
    return S.Buffer[S.Pos] == EOF_MARK && !EnsureAhead(S, 2);
}

// Steps over the rest of a line end whose first byte C was just read.
void FinishLineEnd(BufFileSlot_T& S, uint8_t C) {
    if (C == CR && EnsureAhead(S, 1) && S.Buffer[S.Pos] == LF) ++S.Pos;
    if (EnsureAhead(S, 1) && S.Buffer[S.Pos] == EOF_MARK) ++S.Pos;
}

inline void AppendCut(std::string& Out, const uint8_t* P, size_t N, size_t Max) {
    size_t Room = Max > Out.size() ? Max - Out.size() : 0;
    if (N > Room) N = Room;
    if (N) Out.append(reinterpret_cast<const char*>(P), N);
}

bool ReadLine(BufFileSlot_T& S, std::string& Out) {
    Out.clear();
    if (!EnsureAhead(S, 1)) return false;
    if (AtFinalEofMark(S)) {
        ++S.Pos;
        return false;
    }
    const uint8_t* Buf = S.Buffer.get();
    for (;;) {
        if (S.Pos == S.BlockLen && !EnsureAhead(S, 1)) return true; // last line without end
        const uint8_t* P = Buf + S.Pos;
        const uint8_t* End = Buf + S.BlockLen;
        const uint8_t* Q = P;
        while (Q < End && !IsSpecial[*Q])
            ++Q;
        AppendCut(Out, P, static_cast<size_t>(Q - P), BUF_LINE_MAX);
        S.Pos = static_cast<uint32_t>(Q - Buf);
        if (Q == End) continue;
        uint8_t C = *Q;
        if (C == EOF_MARK) {
            if (AtFinalEofMark(S)) {
                ++S.Pos;
                return true;
            }
            AppendCut(Out, &C, 1, BUF_LINE_MAX);
            ++S.Pos;
            continue;
        }
        ++S.Pos;
        FinishLineEnd(S, C);
        return true;
    }
}

// True when the byte at Offset exists (it need not be in the window).
bool HasByteAt(BufFileSlot_T& S, BufOffset_T Offset) {
    if (Offset >= S.BlockStart && Offset < S.BlockStart + S.BlockLen) return true;
    uint8_t B;
    return ReadAt(S, Offset, &B, 1) == 1;
}

// Loads a window holding Offset: ending a little behind it when reading
// backwards, starting a little before it otherwise. False when the file has
// no such byte (any more).
bool LoadAround(BufFileSlot_T& S, BufOffset_T Offset) {
    if (Offset >= S.BlockStart && Offset < S.BlockStart + S.BlockLen) return true;
    uint32_t Keep = std::min<uint32_t>(S.BufSize / 4, 1024);
    if (Offset < S.BlockStart)
        LoadAt(S, Offset + 1 + Keep - static_cast<BufOffset_T>(S.BufSize));
    else
        LoadAt(S, Offset - Keep);
    return Offset >= S.BlockStart && Offset < S.BlockStart + S.BlockLen;
}

// The byte at Offset, or -1 when the file has none there.
int ByteAt(BufFileSlot_T& S, BufOffset_T Offset) {
    if (Offset < 0 || !LoadAround(S, Offset)) return -1;
    return S.Buffer[static_cast<size_t>(Offset - S.BlockStart)];
}

void SetPosition(BufFileSlot_T& S, BufOffset_T Offset) {
    if (Offset >= S.BlockStart && Offset <= S.BlockStart + S.BlockLen)
        S.Pos = static_cast<uint32_t>(Offset - S.BlockStart);
    else
        LoadAt(S, Offset);
}

// The start of the line that ends at End: just behind the last CR or LF
// before it (and behind a ^Z that belongs to that line end), or 0.
BufOffset_T FindLineStart(BufFileSlot_T& S, BufOffset_T End) {
    BufOffset_T I = End;
    while (I > 0) {
        if (!LoadAround(S, I - 1)) break; // the file was cut meanwhile
        const uint8_t* Buf = S.Buffer.get();
        int64_t K = I - 1 - S.BlockStart;
        while (K >= 0 && !IsLineEndByte(Buf[K]))
            --K;
        if (K >= 0) {
            I = S.BlockStart + K + 1;
            break;
        }
        I = S.BlockStart;
    }
    if (I > 0 && I < End && ByteAt(S, I) == EOF_MARK) ++I;
    return I;
}

void CopyRange(BufFileSlot_T& S, BufOffset_T From, size_t Count, std::string& Out) {
    while (Count > 0 && LoadAround(S, From)) {
        size_t InWindow = static_cast<size_t>(S.BlockStart + S.BlockLen - From);
        size_t N = std::min(Count, InWindow);
        Out.append(reinterpret_cast<const char*>(S.Buffer.get() + (From - S.BlockStart)), N);
        From += static_cast<BufOffset_T>(N);
        Count -= N;
    }
}

bool ReadPrevLine(BufFileSlot_T& S, std::string& Out) {
    Out.clear();
    const BufOffset_T From = Position(S);
    BufOffset_T E = From;
    if (E > 0 && ByteAt(S, E - 1) < 0) {
        // The position lies beyond the end (the file was cut meanwhile, or a
        // seek went past it): go on from the end the file has now.
        struct stat St {};
        E = ::fstat(S.Fd.Get(), &St) == 0 ? std::min<BufOffset_T>(E, St.st_size) : 0;
        SetPosition(S, E);
    }
    if (E <= 0) {
        SetPosition(S, 0);
        return false;
    }
    // A ^Z that ends the file belongs to no line.
    if (ByteAt(S, E - 1) == EOF_MARK && !HasByteAt(S, E)) {
        if (--E == 0) {
            SetPosition(S, 0);
            return false;
        }
    }
    // Step back over the line end of the previous line.
    if (E >= 2 && ByteAt(S, E - 1) == EOF_MARK && IsLineEndByte(ByteAt(S, E - 2))) --E;
    int C = ByteAt(S, E - 1);
    if (C == LF) {
        --E;
        if (E >= 1 && ByteAt(S, E - 1) == CR) --E;
    } else if (C == CR) {
        --E;
    }
    BufOffset_T Start = FindLineStart(S, E);
    if (Start >= From) { // no step back possible: the file changed under the scan
        SetPosition(S, 0);
        return false;
    }
    CopyRange(S, Start, static_cast<size_t>(std::min<BufOffset_T>(E - Start, BUF_LINE_MAX)), Out);
    SetPosition(S, Start);
    return true;
}

// ---- Writing ------------------------------------------------------------------

bool FlushSlot(BufFileSlot_T& S) {
    const uint8_t* P = S.Buffer.get();
    size_t Left = S.BlockLen;
    while (Left > 0 && S.Error == 0) {
        ssize_t N = ::write(S.Fd.Get(), P, Left);
        if (N < 0) {
            if (errno == EINTR) continue;
            S.Error = errno;
            break;
        }
        P += N;
        Left -= static_cast<size_t>(N);
        S.BlockStart += N;
    }
    // What could not be written is given up; the error stays on the handle.
    S.BlockLen = 0;
    return S.Error == 0;
}

void PutBytes(BufFileSlot_T& S, const char* P, size_t N) {
    while (N > 0) {
        size_t Room = S.BufSize - S.BlockLen;
        size_t K = std::min(Room, N);
        std::memcpy(S.Buffer.get() + S.BlockLen, P, K);
        S.BlockLen += static_cast<uint32_t>(K);
        P += K;
        N -= K;
        if (S.BlockLen >= S.BufSize) FlushSlot(S);
    }
}

} // namespace

void InitBufFileUnit() {
    std::lock_guard Lock(SlotsMutex);
    for (auto& S : Slots)
        if (!S.InUse) S.BufSize = BUF_DEFAULT_SIZE;
}

int BufAllocSlot() {
    std::lock_guard Lock(SlotsMutex);
    for (size_t I = 0; I < Slots.size(); ++I) {
        BufFileSlot_T& S = Slots[I];
        if (S.InUse) continue;
        S.InUse = true;
        S.Buffer = std::make_unique_for_overwrite<uint8_t[]>(BUF_FILE_CAPACITY);
        // A small refill size set by the last user must not stay with the handle.
        S.BufSize = BUF_DEFAULT_SIZE;
        S.Line.reserve(BUF_LINE_MAX + 1);
        ResetReadState(S);
        return static_cast<int>(I) + 1;
    }
    return 0;
}

int BufOpenRead(std::string_view Path, int Handle) {
    if (Path.empty()) return BUF_NO_NAME;
    if (Handle < 0 || Handle > MAX_BUF_FILES) return BUF_OPEN_FAILED;
    bool Fresh = false;
    if (Handle == 0 || !SlotOf(Handle)) {
        if (Handle == 0) {
            Handle = BufAllocSlot();
            if (Handle == 0) return BUF_NO_FREE_HANDLE;
        } else {
            std::lock_guard Lock(SlotsMutex);
            BufFileSlot_T& S = Slots[static_cast<size_t>(Handle - 1)];
            if (!S.InUse) {
                S.InUse = true;
                S.Buffer = std::make_unique_for_overwrite<uint8_t[]>(BUF_FILE_CAPACITY);
                S.BufSize = BUF_DEFAULT_SIZE;
            }
        }
        Fresh = true;
    }
    BufFileSlot_T& S = *SlotOf(Handle);
    if (S.WriteMode && S.Fd) FlushSlot(S);
    S.Fd.Reset();
    ResetReadState(S);

    int Fd = -1;
    if (Path.find('\0') == std::string_view::npos) {
        std::string P(Path);
        do {
            Fd = ::open(P.c_str(), O_RDONLY | O_CLOEXEC);
        } while (Fd < 0 && errno == EINTR);
    }
    UniqueFd Opened(Fd);
    struct stat St {};
    if (!Opened || ::fstat(Opened.Get(), &St) != 0 || S_ISDIR(St.st_mode)) {
        if (Fresh) ReleaseSlot(Handle);
        return BUF_OPEN_FAILED;
    }
    S.Fd = std::move(Opened);
    return Handle;
}

int BufOpenAppend(std::string_view Path) {
    if (Path.empty()) return BUF_NO_NAME;
    int Handle = BufAllocSlot();
    if (Handle == 0) return BUF_NO_FREE_HANDLE;
    int Fd = -1;
    if (Path.find('\0') == std::string_view::npos) {
        std::string P(Path);
        do {
            Fd = ::open(P.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        } while (Fd < 0 && errno == EINTR);
    }
    UniqueFd Opened(Fd);
    struct stat St {};
    if (!Opened || ::fstat(Opened.Get(), &St) != 0) {
        ReleaseSlot(Handle);
        return BUF_OPEN_FAILED;
    }
    BufFileSlot_T& S = *SlotOf(Handle);
    S.Fd = std::move(Opened);
    S.WriteMode = true;
    S.BlockStart = St.st_size;
    return Handle;
}

int BufClose(int Handle) {
    BufFileSlot_T* S = SlotOf(Handle);
    if (!S) return 0;
    int Err = 0;
    if (S->WriteMode) {
        if (S->Fd) FlushSlot(*S);
        Err = S->Error;
        int CloseErr = S->Fd.Close();
        if (Err == 0) Err = CloseErr;
    }
    ReleaseSlot(Handle);
    return Err;
}

bool BufReadLn(int Handle, std::string& S) {
    BufFileSlot_T* Slot = ReadSlotOf(Handle);
    if (!Slot) {
        S.clear();
        return false;
    }
    return ReadLine(*Slot, S);
}

std::string_view BufReadLnView(int Handle) {
    BufFileSlot_T* Slot = ReadSlotOf(Handle);
    if (!Slot) return {};
    ReadLine(*Slot, Slot->Line);
    return Slot->Line;
}

bool BufReadLnPart(int Handle, std::string& Out, size_t Max) {
    Out.clear();
    BufFileSlot_T* Slot = ReadSlotOf(Handle);
    if (!Slot) return true;
    BufFileSlot_T& S = *Slot;
    Max = std::clamp<size_t>(Max, 1, 255);
    for (;;) {
        if (!EnsureAhead(S, 1)) return true;
        uint8_t C = S.Buffer[S.Pos];
        if (IsLineEndByte(C)) {
            ++S.Pos;
            FinishLineEnd(S, C);
            return true;
        }
        if (C == EOF_MARK && AtFinalEofMark(S)) {
            ++S.Pos;
            return true;
        }
        if (Out.size() >= Max) return false;
        Out.push_back(static_cast<char>(C));
        ++S.Pos;
    }
}

bool BufReadPrevLn(int Handle, std::string& S) {
    BufFileSlot_T* Slot = ReadSlotOf(Handle);
    if (!Slot) {
        S.clear();
        return false;
    }
    return ReadPrevLine(*Slot, S);
}

bool BufSeek(int Handle, BufOffset_T Pos) {
    BufFileSlot_T* Slot = ReadSlotOf(Handle);
    if (!Slot) return false;
    BufFileSlot_T& S = *Slot;
    if (Pos <= 0) {
        LoadAt(S, 0);
        return true;
    }
    LoadAt(S, Pos - 1);
    if (S.BlockLen == 0) { // beyond the end of the file
        S.BlockStart = Pos;
        S.AtEof = true;
        return true;
    }
    S.Pos = 1;
    uint8_t Prev = S.Buffer[0];
    if (Prev == CR && EnsureAhead(S, 1) && S.Buffer[S.Pos] == LF) {
        ++S.Pos;
        Prev = LF;
    }
    if (IsLineEndByte(Prev) && EnsureAhead(S, 1) && S.Buffer[S.Pos] == EOF_MARK) ++S.Pos;
    return true;
}

BufOffset_T BufFilePos(int Handle) {
    BufFileSlot_T* S = SlotOf(Handle);
    if (!S) return 0;
    return S->WriteMode ? S->BlockStart + S->BlockLen : Position(*S);
}

bool BufEof(int Handle) {
    BufFileSlot_T* S = ReadSlotOf(Handle);
    if (!S) return false;
    if (!EnsureAhead(*S, 1)) return true;
    return AtFinalEofMark(*S);
}

bool BufBof(int Handle) {
    BufFileSlot_T* S = ReadSlotOf(Handle);
    return S && Position(*S) == 0;
}

bool BufWriteLn(int Handle, std::string_view Text) {
    BufFileSlot_T* S = SlotOf(Handle);
    if (!S || !S->WriteMode) return false;
    PutBytes(*S, Text.data(), Text.size());
    PutBytes(*S, "\r\n", 2);
    return S->Error == 0;
}

bool BufFlush(int Handle) {
    BufFileSlot_T* S = SlotOf(Handle);
    if (!S || !S->WriteMode) return false;
    return FlushSlot(*S);
}

void BufSetSize(int Handle, uint32_t Size) {
    BufFileSlot_T* S = SlotOf(Handle);
    if (!S) return;
    Size = std::clamp<uint32_t>(Size, 1, BUF_FILE_CAPACITY);
    if (S->WriteMode && S->BlockLen >= Size) FlushSlot(*S);
    S->BufSize = Size;
}

uint32_t BufGetSize(int Handle) {
    BufFileSlot_T* S = SlotOf(Handle);
    return S ? S->BufSize : 0;
}

int BufError(int Handle) {
    BufFileSlot_T* S = SlotOf(Handle);
    return S ? S->Error : 0;
}

} // namespace qv
