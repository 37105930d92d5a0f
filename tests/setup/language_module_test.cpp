// The language module: loading blocks, looking texts up, parameters, the
// menu-text helpers, and module files that do not hold what they claim.
#include "setup/screen/language_module.h"

#include <cerrno>
#include <filesystem>

#include <gtest/gtest.h>

#include "setup/screen/language_source.h"
#include "setup/screen/video_screen.h"
#include "tests/support/headless_console.h"
#include "tests/support/temp_dir.h"

namespace qv::setup {
namespace {

// Turns source text into the bytes of a module file. The checks are EXPECT because gtest's ASSERT
// macros return without a value and cannot be used in a function that returns a string.
std::string ModuleFile(const char* Source) {
    const TextSourceResult_T Parsed = ParseTextSource(Source);
    EXPECT_EQ(Parsed.Error, "");
    const PackResult_T Packed = PackTextModules(Parsed.Texts);
    EXPECT_EQ(Packed.Error, "");
    return Packed.File;
}

// Numbers 2 to 4 are left out on purpose for the lookup of unknown numbers. Text 7 is quoted to
// keep its outer blanks, and its German side is an explicit empty text because packing demands
// both languages.
const char* const SAMPLE = R"([MAIN]
1 en ~File
1 de ~Datei
5 en %2 and %1 and %1
5 de %2 und %1 und %1
6 en %1 then %2
6 de %1 dann %2
7 en "  padded  "
7 de ""
8 en %1%2%3%4
8 de %1%2%3%4
[COLOR]
305 en Colour %1 on %2
305 de Farbe %1 auf %2
)";

// The loaded module, the current block and the parameters are global, so SetUp resets them;
// otherwise parameters set by one test would be filled into the texts of the next.
class LanguageModule : public ::testing::Test {
  protected:
    void SetUp() override {
        InitTextUnit();
        SetTextParams("", "", "", "");
    }
};

// One load brings in both languages, but GetText stays empty until a block is selected. Changing
// the language afterwards needs no second load.
TEST_F(LanguageModule, NothingBeforeABlockIsSelected) {
    ASSERT_EQ(LoadTextModuleFromBytes("MAIN", ModuleFile(SAMPLE)).Status, TextModuleLoad::Loaded);
    EXPECT_EQ(GetText(1), "");
    SelectTextBlock(TextLanguage::English);
    EXPECT_EQ(GetText(1), "~File");
    SelectTextBlock(TextLanguage::German);
    EXPECT_EQ(GetText(1), "~Datei");
}

TEST_F(LanguageModule, ZeroNegativeAndUnknownNumbersAreEmpty) {
    LoadTextModuleFromBytes("main", ModuleFile(SAMPLE)); // any case
    SelectTextBlock(TextLanguage::English);
    EXPECT_EQ(GetText(0), "");
    EXPECT_EQ(GetText(-1), "");
    EXPECT_EQ(GetText(2), "");
    EXPECT_EQ(GetText(7), "  padded  ");
}

TEST_F(LanguageModule, ParametersReplaceTheFirstMarkerOfEach) {
    LoadTextModuleFromBytes("MAIN", ModuleFile(SAMPLE));
    SelectTextBlock(TextLanguage::English);
    SetTextParams("A", "B", "", "");
    // Text 5 is "%2 and %1 and %1". The pass for %1 fills its first marker with A, the pass for %2
    // puts in B, and the second %1 stays as it is.
    EXPECT_EQ(GetText(5), "B and A and %1");
    // A parameter holding a later marker is filled in the later pass.
    SetTextParams("x%2y", "Q", "", "");
    // The first pass turns "%1 then %2" into "x%2y then %2". The second replaces the first %2 it
    // meets, which is the one that came in with the parameter.
    EXPECT_EQ(GetText(6), "xQy then %2");
    // Parameters are cut to 80 characters, the result to 255.
    SetTextParams(std::string(100, 'a'), std::string(100, 'b'), std::string(100, 'c'),
                  std::string(100, 'd'));
    // Three parameters cut to 80 make 240 characters, which leaves 255 - 240 = 15 for the fourth.
    const std::string Long = GetText(8);
    EXPECT_EQ(Long, std::string(80, 'a') + std::string(80, 'b') + std::string(80, 'c') +
                        std::string(15, 'd'));
}

TEST_F(LanguageModule, EachModuleHasItsOwnBlocks) {
    const std::string File = ModuleFile(SAMPLE);
    LoadTextModuleFromBytes("COLOR", File);
    SelectTextBlock(TextLanguage::German);
    SetTextParams("Rot", "Blau", "", "");
    EXPECT_EQ(GetText(305), "Farbe Rot auf Blau");
    // Number 1 belongs to MAIN in this file. Each module has its own numbering, so COLOR does not
    // find it.
    EXPECT_EQ(GetText(1), "");
    FreeTextModule();
    EXPECT_EQ(GetText(305), ""); // no block is current after freeing
}

TEST_F(LanguageModule, UnknownModuleLoadsNothing) {
    // ShowTextModuleFailure writes to the screen, so this test needs a console of its own.
    test::HeadlessConsole Con;
    LoadTextModuleFromBytes("MAIN", ModuleFile(SAMPLE));
    // An unknown name is turned down before the module in memory is touched, so the caller can go
    // on using MAIN.
    const TextModuleResult_T R = LoadTextModuleFromBytes("HELP", ModuleFile(SAMPLE));
    EXPECT_EQ(R.Status, TextModuleLoad::UnknownModule);
    EXPECT_EQ(R.Message, "FATAL ERROR: SPRACHMODUL NICHT VORHANDEN!");
    SelectTextBlock(TextLanguage::English);
    EXPECT_EQ(GetText(1), "~File"); // the loaded module stays
    ShowTextModuleFailure(R);
    EXPECT_EQ(Con.Text(1, 25, 11), "FATAL ERROR");
    // In a text attribute the high digit is the background, here red, and the low one the
    // foreground, bright white.
    EXPECT_EQ(Con.Attr(1, 25), 0x4F);
}

TEST_F(LanguageModule, MissingFileIsFatalWithTheGermanReason) {
    test::TempDir Dir;
    const TextModuleResult_T R = LoadTextModule("MAIN", Dir.dir());
    EXPECT_EQ(R.Status, TextModuleLoad::Fatal);
    EXPECT_EQ(R.Message, "FATAL ERROR #1: Datei nicht gefunden beim Laden von \"QV_SETUP.DAT\"");
    // A directory of that name cannot be read either.
    std::filesystem::create_directory(Dir.file("QV_SETUP.DAT"));
    // On Linux a directory can often be opened and fails only when it is read, so this takes
    // another path than a missing name.
    EXPECT_EQ(LoadTextModule("MAIN", Dir.dir()).Status, TextModuleLoad::Fatal);
}

TEST_F(LanguageModule, FileTooShortForItsBlocksIsFatal) {
    test::TempDir Dir;
    Dir.write("QV_SETUP.DAT", ModuleFile(SAMPLE).substr(0, 20000));
    // The first 20000 bytes still contain the whole English block of MAIN, 15152 bytes long. The
    // load fails all the same, so a module is never left with one language.
    EXPECT_EQ(LoadTextModule("MAIN", Dir.dir()).Status, TextModuleLoad::Fatal);
    EXPECT_EQ(LoadTextModule("COST", Dir.dir()).Status, TextModuleLoad::Fatal);
}

TEST_F(LanguageModule, ModuleFileIsReadFromTheGivenDirectory) {
    test::TempDir Dir;
    Dir.write("QV_SETUP.DAT", ModuleFile(SAMPLE));
    ASSERT_EQ(LoadTextModule("MAIN", Dir.dir()).Status, TextModuleLoad::Loaded);
    SelectTextBlock(TextLanguage::German);
    EXPECT_EQ(GetText(1), "~Datei");
}

// A block written by hand: count, entries, texts.
std::string RawBlock(uint16_t Count, const std::vector<TextIndexEntry_T>& Entries, std::string Tail,
                     size_t Size = 15152) {
    std::string B;
    // Numbers are stored low byte first. Offsets count from the start of the block, so with N
    // entries the texts begin at 2 + 4 * N.
    B += static_cast<char>(Count & 0xFF);
    B += static_cast<char>(Count >> 8);
    for (const TextIndexEntry_T& E : Entries) {
        B += static_cast<char>(E.Id & 0xFF);
        B += static_cast<char>(E.Id >> 8);
        B += static_cast<char>(E.Offset & 0xFF);
        B += static_cast<char>(E.Offset >> 8);
    }
    B += Tail;
    // Brings the block to its fixed size: a short one is filled up with zero bytes, a longer one
    // is cut.
    B.resize(Size, '\0');
    return B;
}

std::string FileWithMainEnglish(const std::string& Block) {
    std::string File(TEXT_MODULE_FILE_SIZE, '\0');
    // Overwrites the start of the file without changing its length. The remaining blocks stay
    // zero, which reads as a count of no entries.
    File.replace(0, Block.size(), Block);
    return File;
}

TEST_F(LanguageModule, OnlyTheFirstThousandEntriesAreSeen) {
    std::vector<TextIndexEntry_T> Entries;
    // All 1200 entries share one text placed right behind the index, at 2 + 4800 = 4802. A missing
    // number is therefore due to the entry limit and not to a bad offset.
    const uint16_t TextAt = static_cast<uint16_t>(2 + 1200 * 4);
    for (uint16_t I = 1; I <= 1200; ++I)
        Entries.push_back({I, TextAt});
    LoadTextModuleFromBytes("MAIN", FileWithMainEnglish(RawBlock(1200, Entries, "\x02ok")));
    SelectTextBlock(TextLanguage::English);
    EXPECT_EQ(LanguageTexts.TextIndex.size(), 1000u);
    EXPECT_EQ(GetText(1000), "ok");
    EXPECT_EQ(GetText(1001), "");
}

TEST_F(LanguageModule, CountsAndOffsetsBeyondTheBlockAreNotFound) {
    // The count claims 60000 entries; offsets point past the block, or at a
    // length that runs past its end.
    std::string Block = RawBlock(60000, {{1, 18}, {2, 15151}, {3, 60000}, {4, 21}},
                                 "\x02hi\x03"
                                 "abc");
    // Four entries end at offset 18, where "hi" begins with its length byte, and "abc" follows at
    // 21. Offset 15151 is the block's last byte, so none of the nine characters claimed here would
    // lie inside it.
    Block[15151] = '\x09'; // a text of 9 characters starting in the last byte
    LoadTextModuleFromBytes("MAIN", FileWithMainEnglish(Block));
    SelectTextBlock(TextLanguage::English);
    // The claimed count is cut to the limit of 1000. What follows the four real entries is read
    // from text bytes and padding and does not disturb numbers 1 to 4.
    EXPECT_EQ(LanguageTexts.TextIndex.size(), 1000u);
    EXPECT_EQ(GetText(1), "hi");
    EXPECT_EQ(GetText(2), "");
    EXPECT_EQ(GetText(3), "");
    EXPECT_EQ(GetText(4), "abc");
    // A block too small even for its count: no entries at all.
    EXPECT_TRUE(ReadTextIndex("\x05").empty());
    // Seven bytes hold the count, one entry of four bytes and one byte over, so one entry is read
    // although five are claimed. The explicit length is needed because the literal contains zero
    // bytes.
    EXPECT_EQ(ReadTextIndex(std::string("\x05\x00\x01\x00\x06\x00\x00", 7)).size(), 1u);
}

TEST_F(LanguageModule, StripMenuMarks) {
    EXPECT_EQ(StripMenuMarks("  *~Timeout .."), "Timeout");
    EXPECT_EQ(StripMenuMarks("~Mailer..."), "Mailer");
    EXPECT_EQ(StripMenuMarks(""), "");
}

// The width counts visible characters, so the hotkey mark comes on top of it: "~Lang" has width 4.
// Any later mark is dropped, as in "~A~B".
TEST_F(LanguageModule, PadMenuText) {
    EXPECT_EQ(PadMenuText("~File", 6), "~File  ");
    EXPECT_EQ(PadMenuText("~A~B", 3), "~AB ");
    EXPECT_EQ(PadMenuText("Language", 4), "Lang");
    EXPECT_EQ(PadMenuText("~Language", 4), "~Lang");
}

TEST_F(LanguageModule, DosErrorTexts) {
    EXPECT_EQ(DosErrorText(0), "");
    EXPECT_EQ(DosErrorText(2), "Datei nicht gefunden");
    EXPECT_EQ(DosErrorText(19), "Medium ist schreibgesch\x81tzt");
    EXPECT_EQ(DosErrorText(35), "unerlaubter Diskettenwechsel");
    EXPECT_EQ(DosErrorText(150), "unbekannter Fehler (Code 150) aufgetreten");
    EXPECT_EQ(DosErrorText(DosCodeFromErrno(ENOENT)), "Datei nicht gefunden");
    // EACCES is 13 on Linux while DOS uses 5 for access denied, so the codes have to be mapped and
    // cannot be passed through.
    EXPECT_EQ(DosErrorText(DosCodeFromErrno(EACCES)), "Zugriff verweigert");
}

TEST_F(LanguageModule, SourceErrorsNameTheirLine) {
    struct Case {
        const char* Source;
        const char* Error;
    };
    for (const Case& C : {
             Case{"1 en x\n", "line 1: a text before the first module name"},
             Case{"[MAIN]\n1 fr x\n", "line 2: the number is followed by ' en' or ' de'"},
             Case{"[MAIN]\n1 en x\n1 en y\n",
                  "line 3: a second text of the same number and language"},
             Case{"[HELP]\n", "line 1: unknown module"},
             Case{"[MAIN]\n1 en \xE2\x82\xAC\n", "line 2: a character that code page 437 lacks"},
             Case{"[MAIN]\n0 en x\n", "line 2: text numbers are 1..32767"},
         })
        EXPECT_EQ(ParseTextSource(C.Source).Error, C.Error) << C.Source;
}

TEST_F(LanguageModule, PackingNeedsBothLanguagesAndRoom) {
    // The parser accepts a number with one language; the gap is reported only when the texts are
    // packed.
    const TextSourceResult_T OneSided = ParseTextSource("[COST]\n4 en only English\n");
    EXPECT_EQ(PackTextModules(OneSided.Texts).Error, "COST text 4 has no German text");
    // Twenty texts of 100 characters need 2000 bytes even without index and length bytes, more
    // than the 1693 available. The German texts are kept tiny so that the English block is the one
    // that overflows.
    std::string Big = "[COST]\n";
    for (int I = 1; I <= 20; ++I)
        Big += std::to_string(I) + " en " + std::string(100, 'x') + "\n" + std::to_string(I) +
               " de y\n";
    EXPECT_EQ(PackTextModules(ParseTextSource(Big).Texts).Error,
              "COST English texts do not fit in their 1693 bytes");
}

TEST_F(LanguageModule, UmlautsAreStoredInCodePage437) {
    LoadTextModuleFromBytes("MAIN", ModuleFile("[MAIN]\n1 en x\n1 de Größe\n"));
    SelectTextBlock(TextLanguage::German);
    // The literal is split because a hex escape takes in every hex digit that follows, and the
    // letter e would become part of \xE1.
    EXPECT_EQ(GetText(1), "Gr\x94\xE1"
                          "e");
}

} // namespace
} // namespace qv::setup
