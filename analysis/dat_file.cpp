#include "analysis/dat_file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace qv {

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

int32_t Int32At(const unsigned char* P) {
    return int32_t(uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 |
                   uint32_t(P[3]) << 24);
}

void PutInt32(std::string& Out, int32_t Value) {
    for (int i = 0; i < 4; ++i) {
        Out.push_back(char((uint32_t(Value) >> (8 * i)) & 0xFF));
    }
}

constexpr size_t PIECE = 1024;

// The directory of the running program, ending in '/'; empty when unknown.
std::string ExecutableDir() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", error);
    if (error) return {};
    return exe.parent_path().string() + "/";
}

// An installed program keeps its data beside it, while the program directory
// ($QUORVEL_HOME) is the sysop's own: a QUORV.DAT there wins, else the one
// that came with the program is used.
File OpenDatFile(const std::string& Dir) {
    File in(std::fopen((Dir + "QUORV.DAT").c_str(), "rb"), &std::fclose);
    if (in) return in;
    const std::string own = ExecutableDir();
    if (!own.empty() && own != Dir) in.reset(std::fopen((own + "QUORV.DAT").c_str(), "rb"));
    return in;
}

} // namespace

int ReadDatEntry(uint16_t Entry, const std::string& Dir, std::string& Bytes) {
    Bytes.clear();
    if (Entry == 0) {
        return DAT_ENTRY_ZERO;
    }
    File in = OpenDatFile(Dir);
    if (!in) {
        return DAT_CANNOT_OPEN;
    }
    unsigned char head[8];
    if (std::fread(head, 1, sizeof head, in.get()) != sizeof head || Int32At(head) != DAT_MAGIC) {
        return DAT_NO_MAGIC;
    }
    int32_t offset = 0;
    int32_t length = 0;
    for (uint16_t n = 1;; ++n) {
        unsigned char slot[8];
        if (std::fread(slot, 1, sizeof slot, in.get()) != sizeof slot) {
            return DAT_NO_SUCH_ENTRY; // the file ends inside its table
        }
        offset = Int32At(slot);
        length = Int32At(slot + 4);
        if (offset == 0) {
            return DAT_NO_SUCH_ENTRY;
        }
        if (n == Entry) {
            break;
        }
    }
    if (offset < 0 || length < 0 || std::fseek(in.get(), long(offset), SEEK_SET) != 0) {
        return DAT_BAD_ENTRY;
    }
    unsigned char piece[PIECE];
    size_t left = size_t(length);
    while (left > 0) {
        size_t n = std::fread(piece, 1, std::min(left, PIECE), in.get());
        if (n == 0) {
            break; // the entry points past the end of the file
        }
        for (size_t i = 0; i < n; ++i) {
            piece[i] ^= DAT_KEY;
        }
        Bytes.append(reinterpret_cast<const char*>(piece), n);
        left -= n;
    }
    return DAT_OK;
}

int ExtractDatEntry(uint16_t Entry, const std::string& DestFile, const std::string& Dir) {
    std::string bytes;
    if (int result = ReadDatEntry(Entry, Dir, bytes); result != DAT_OK) {
        return result;
    }
    File out(std::fopen(DestFile.c_str(), "wb"), &std::fclose);
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out.get()) != bytes.size() ||
        std::fflush(out.get()) != 0) {
        return DAT_BAD_ENTRY;
    }
    return DAT_OK;
}

std::string BuildDatFile(const std::vector<std::string>& Entries) {
    std::string out;
    PutInt32(out, DAT_MAGIC);
    PutInt32(out, 0);
    int32_t at = int32_t(8 + 8 * (Entries.size() + 1));
    for (const std::string& e : Entries) {
        PutInt32(out, at);
        PutInt32(out, int32_t(e.size()));
        at += int32_t(e.size());
    }
    PutInt32(out, 0);
    PutInt32(out, 0);
    for (const std::string& e : Entries) {
        for (char c : e) {
            out.push_back(char(uint8_t(c) ^ DAT_KEY));
        }
    }
    return out;
}

} // namespace qv
