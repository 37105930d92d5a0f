#include "output/msg_reader.h"

#include <cerrno>
#include <cstdio>

namespace qv {

namespace {

// Closes the file on every way out.
struct CFile {
    std::FILE* f;
    explicit CFile(const std::string& name) : f(std::fopen(name.c_str(), "rb")) {}
    ~CFile() {
        if (f) std::fclose(f);
    }
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
};

long FileSize(std::FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0) return -1;
    return std::ftell(f);
}

} // namespace

bool ReadMsgAttributes(const std::string& FileName, MailFlags_T& Flags) {
    ClearMailFlags(Flags);
    CFile file(FileName);
    if (!file.f || FileSize(file.f) < 188) return false;
    unsigned char word[2];
    if (std::fseek(file.f, 186, SEEK_SET) != 0 || std::fread(word, 1, 2, file.f) != 2) return false;
    Flags = MailFlagsFromAttributeWord(static_cast<uint16_t>(word[0] | word[1] << 8));
    return true;
}

uint16_t ReadMsgToName(std::string& ToName, const std::string& FileName) {
    ToName.clear();
    errno = 0;
    CFile file(FileName);
    if (!file.f) return static_cast<uint16_t>(errno ? errno : ENOENT);
    long size = FileSize(file.f);
    if (size < 0) return static_cast<uint16_t>(errno ? errno : EIO);
    if (size < 72) return static_cast<uint16_t>(size);
    char field[36];
    if (std::fseek(file.f, 36, SEEK_SET) != 0 || std::fread(field, 1, 36, file.f) != 36)
        return static_cast<uint16_t>(errno ? errno : EIO);
    size_t len = 0;
    while (len < 36 && field[len] != '\0')
        ++len;
    ToName.assign(field, len);
    return 0;
}

} // namespace qv
