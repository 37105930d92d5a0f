#include <gtest/gtest.h>

#include "analysis/dat_file.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

TEST(DatFile, EntriesAreCopiedUnscrambledInPieces) {
    test::TempDir dir;
    std::string big(2500, '\0');
    for (size_t i = 0; i < big.size(); ++i) {
        big[i] = char(i * 7);
    }
    dir.write("QUORV.DAT", BuildDatFile({"@DATE@ report\r\n", big, ""}));
    std::string dest = dir.file("QUORV01.TMP");
    EXPECT_EQ(ExtractDatEntry(1, dest, dir.dir()), DAT_OK);
    EXPECT_EQ(test::ReadFileBytes(dest), "@DATE@ report\r\n");
    EXPECT_EQ(ExtractDatEntry(2, dest, dir.dir()), DAT_OK);
    EXPECT_EQ(test::ReadFileBytes(dest), big);
    EXPECT_EQ(ExtractDatEntry(3, dest, dir.dir()), DAT_OK);
    EXPECT_EQ(test::ReadFileBytes(dest), "");
    EXPECT_EQ(ExtractDatEntry(4, dest, dir.dir()), DAT_NO_SUCH_ENTRY);
    EXPECT_EQ(ExtractDatEntry(0, dest, dir.dir()), DAT_ENTRY_ZERO);
}

TEST(DatFile, BrokenFilesAreRefusedOrCutNeverOverrun) {
    test::TempDir dir;
    std::string dest = dir.file("OUT.TMP");
    EXPECT_EQ(ExtractDatEntry(1, dest, dir.dir()), DAT_CANNOT_OPEN);
    std::string good = BuildDatFile({"template text", "second"});
    struct Case {
        std::string bytes;
        int result;
    };
    std::string negative = good;
    negative[8] = '\xff';
    negative[9] = '\xff';
    negative[10] = '\xff';
    negative[11] = '\xff';
    std::string huge = good;
    huge[12] = '\xff';
    huge[13] = '\xff';
    huge[14] = '\xff';
    huge[15] = '\x7f';
    for (const Case& c : {Case{"", DAT_NO_MAGIC}, Case{good.substr(0, 6), DAT_NO_MAGIC},
                          Case{good.substr(0, 12), DAT_NO_SUCH_ENTRY},
                          Case{negative, DAT_BAD_ENTRY}, Case{huge, DAT_OK}}) {
        dir.write("QUORV.DAT", c.bytes);
        EXPECT_EQ(ExtractDatEntry(1, dest, dir.dir()), c.result);
    }
    // An entry that points past the end gives what is there.
    EXPECT_EQ(test::ReadFileBytes(dest), "template textsecond");
}

} // namespace
} // namespace qv
