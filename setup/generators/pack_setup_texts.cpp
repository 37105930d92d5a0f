// Build-time tool: packs the readable text source into QV_SETUP.DAT.
// Usage: qv_pack_setup_texts <source.txt> <QV_SETUP.DAT>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "foundation/file_utils.h"
#include "setup/screen/language_source.h"

// Returns 2 for a wrong call and 1 when reading, parsing, packing or writing fails, with a message
// on stderr in each case.
int main(int Argc, char** Argv) {
    if (Argc != 3) {
        std::fprintf(stderr, "usage: %s <source.txt> <QV_SETUP.DAT>\n", Argv[0]);
        return 2;
    }
    // Binary, so the parser gets the bytes as they are, without newline translation.
    std::ifstream In(Argv[1], std::ios::binary);
    if (!In) {
        std::fprintf(stderr, "%s: cannot read\n", Argv[1]);
        return 1;
    }
    const std::string Source((std::istreambuf_iterator<char>(In)),
                             std::istreambuf_iterator<char>());
    const qv::setup::TextSourceResult_T Parsed = qv::setup::ParseTextSource(Source);
    if (!Parsed.Error.empty()) {
        std::fprintf(stderr, "%s: %s\n", Argv[1], Parsed.Error.c_str());
        return 1;
    }
    const qv::setup::PackResult_T Packed = qv::setup::PackTextModules(Parsed.Texts);
    if (!Packed.Error.empty()) {
        std::fprintf(stderr, "%s: %s\n", Argv[1], Packed.Error.c_str());
        return 1;
    }
    // Opened after parsing and packing have succeeded, so a faulty source does not touch the
    // existing output file.
    qv::AtomicFileWriter Out(Argv[2], 0644);
    Out.Write(Packed.File);
    // Commit is not tried once a write has failed.
    if (!Out.Ok() || Out.Commit() != 0) {
        std::fprintf(stderr, "%s: cannot write\n", Argv[2]);
        return 1;
    }
    return 0;
}
