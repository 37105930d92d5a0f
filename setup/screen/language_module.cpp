/*
 * Loads the two language blocks of one module into the shared LanguageTexts and hands out their
 * texts by number. A successful load replaces the earlier module and leaves no block current, so
 * SelectTextBlock must follow before GetText returns anything. SetTextParams stores the values
 * that GetText puts into the text it looked up. Load errors travel back as a status with a message
 * built from fixed German strings, which need no loaded module.
 */
#include "setup/screen/language_module.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>

#include "foundation/paths.h"
#include "setup/screen/setup_strings.h"
#include "setup/screen/video_screen.h"

namespace qv::setup {

LanguageTexts_T LanguageTexts;

namespace {

constexpr size_t MAX_PARAM = 80;
constexpr size_t MAX_TEXT = 255;
constexpr uint8_t FATAL_ATTR = 0x4F;

TextModuleResult_T Fatal(std::string_view Reason) {
    return {TextModuleLoad::Fatal,
            "FATAL ERROR #1: " + std::string(Reason) + " beim Laden von \"QV_SETUP.DAT\""};
}

} // namespace

// Unlike FreeTextModule, this also empties the text parameters.
void InitTextUnit() {
    LanguageTexts = LanguageTexts_T{};
}

int TextModuleNumber(std::string_view Name) {
    const std::string Upper = UpperStr(Name);
    for (size_t K = 0; K < TextModuleNames.size(); ++K)
        if (UpperStr(TextModuleNames[K]) == Upper) return static_cast<int>(K) + 1;
    return 0;
}

TextModuleResult_T LoadTextModuleFromBytes(std::string_view Name, std::string_view FileBytes) {
    const int K = TextModuleNumber(Name);
    if (K == 0) return {TextModuleLoad::UnknownModule, "FATAL ERROR: SPRACHMODUL NICHT VORHANDEN!"};
    // K counts from 1 and the table from 0: COLOR has K = 2 and takes entries 2 and 3, at offsets
    // 33792 and 36016.
    const TextBlockPlace_T& English = TextModuleTable[static_cast<size_t>(2 * K - 2)];
    const TextBlockPlace_T& German = TextModuleTable[static_cast<size_t>(2 * K - 1)];
    // A file too short for its blocks is a read error, as on DOS; what is
    // inside a block is checked when a text is looked up.
    for (const TextBlockPlace_T* Place : {&English, &German})
        if (FileBytes.size() < static_cast<size_t>(Place->Offset) + (Place->Size & 0xFFFF))
            return Fatal(DosErrorText(30));
    // The old module is freed after the length checks have passed, so a failed load leaves the
    // earlier texts and the current block usable.
    FreeTextModule();
    LanguageTexts.EnglishBlock =
        std::string(FileBytes.substr(English.Offset, English.Size & 0xFFFF));
    LanguageTexts.GermanBlock = std::string(FileBytes.substr(German.Offset, German.Size & 0xFFFF));
    return {};
}

TextModuleResult_T LoadTextModule(std::string_view Name, std::string_view Dir) {
    // The empty bytes are not looked at: an unknown name is refused before the length check, and
    // no file is opened.
    if (TextModuleNumber(Name) == 0) return LoadTextModuleFromBytes(Name, {});
    const std::string Path = AddBackslash(Dir) + std::string(TEXT_MODULE_FILE);
    std::ifstream In(Path, std::ios::binary);
    if (!In) return Fatal(DosErrorText(DosCodeFromErrno(errno)));
    // The whole module file is small (43167 bytes as made); a larger file
    // is read only as far as the last block reaches.
    const size_t Needed = TEXT_MODULE_FILE_SIZE;
    std::string Bytes(Needed, '\0');
    In.read(Bytes.data(), static_cast<std::streamsize>(Needed));
    // A short file ends the read early without setting bad(); cutting Bytes to what arrived lets
    // the length check catch it. A file of 38483 bytes still serves MAIN and COLOR, but not COST.
    Bytes.resize(static_cast<size_t>(In.gcount()));
    if (In.bad()) return Fatal(DosErrorText(30));
    return LoadTextModuleFromBytes(Name, Bytes);
}

void ShowTextModuleFailure(const TextModuleResult_T& Result) {
    if (Result.Status == TextModuleLoad::Loaded) return;
    VideoWriteStr(1, VIDEO_ROWS, FATAL_ATTR, Result.Message);
}

void FreeTextModule() {
    // The current block points into the freed text: no block is current.
    LanguageTexts.EnglishBlock.clear();
    LanguageTexts.GermanBlock.clear();
    LanguageTexts.HasBlock = false;
    LanguageTexts.TextBlock = {};
    LanguageTexts.TextIndex.clear();
}

void SelectTextBlock(TextLanguage Language) {
    const std::string& Block =
        Language == TextLanguage::German ? LanguageTexts.GermanBlock : LanguageTexts.EnglishBlock;
    // TextBlock is a view into the string in LanguageTexts, not a copy. Changing that string makes
    // it invalid, so a new load needs a new selection, even for the same language.
    LanguageTexts.TextBlock = Block;
    LanguageTexts.TextIndex = ReadTextIndex(Block);
    LanguageTexts.HasBlock = true;
}

void SetTextParams(std::string_view P1, std::string_view P2, std::string_view P3,
                   std::string_view P4) {
    const std::array<std::string_view, 4> Params{P1, P2, P3, P4};
    // All four are overwritten, so an empty parameter removes its marker from the text instead of
    // showing an older value.
    for (size_t I = 0; I < Params.size(); ++I)
        LanguageTexts.TextParams[I] = std::string(Params[I].substr(0, MAX_PARAM));
}

std::string GetText(int Id) {
    if (!LanguageTexts.HasBlock || Id <= 0) return {};
    std::string Text;
    // The first entry wins when a number occurs twice in the index.
    const auto Entry = std::find_if(LanguageTexts.TextIndex.begin(), LanguageTexts.TextIndex.end(),
                                    [Id](const TextIndexEntry_T& E) { return E.Id == Id; });
    if (Entry == LanguageTexts.TextIndex.end()) return {};
    const std::optional<std::string_view> Found = TextAt(LanguageTexts.TextBlock, Entry->Offset);
    if (!Found) return {};
    Text = std::string(*Found);
    for (size_t N = 0; N < LanguageTexts.TextParams.size(); ++N) {
        const std::string Marker = "%" + std::to_string(N + 1);
        const size_t At = Text.find(Marker);
        if (At != std::string::npos) Text.replace(At, Marker.size(), LanguageTexts.TextParams[N]);
    }
    // The cut comes after the filling in, as four parameters of 80 characters alone can bring 320.
    if (Text.size() > MAX_TEXT) Text.resize(MAX_TEXT);
    return Text;
}

std::string StripMenuMarks(std::string_view S) {
    while (!S.empty() && S.front() == ' ')
        S.remove_prefix(1);
    while (!S.empty() && (S.back() == ' ' || S.back() == '.'))
        S.remove_suffix(1);
    // The ends are trimmed before the marks go: " ~D~atei ..." becomes "~D~atei" and then "Datei".
    // Blanks and periods inside the text stay.
    std::string Out;
    for (const char Ch : S)
        if (Ch != '*' && Ch != '~') Out += Ch;
    return Out;
}

std::string PadMenuText(std::string_view S, int Width) {
    size_t Target = static_cast<size_t>(std::clamp(Width, 0, 255));
    std::string Out;
    bool SeenMark = false;
    for (const char Ch : S) {
        if (Ch == '~') {
            if (SeenMark) continue;
            SeenMark = true;
            ++Target;
        }
        Out += Ch;
    }
    // This pads a short text and cuts a long one. For "~D~atei" and Width 8, Target is 9, so
    // "~Datei" gets three blanks.
    Out.resize(Target, ' ');
    return Out;
}

std::string DosErrorText(int DosCode) {
    // The position in the table is the DOS code, so entries must not be dropped or reordered. The
    // literal for code 4 is split because a hex escape takes in all hex digits that follow, and
    // the "ff" would join it.
    static constexpr std::array<std::string_view, 36> Texts{
        "",
        "unbekannte Funktionsnummer",
        "Datei nicht gefunden",
        "Pfad nicht gefunden",
        "zu viele Dateien gleichzeitig ge\x94"
        "ffnet",
        "Zugriff verweigert",
        "unbekanntes Handle",
        "Speicherkontrollblock zerst\x94rt",
        "zu wenig freier Speicher",
        "falsche Speicheradresse",
        "falsches Environment",
        "falsches Format",
        "falscher Zugriffscode",
        "falsche Daten",
        "<reserviert>",
        "unbekanntes Laufwerk",
        "Versuch, das aktuelle Verzeichnis zu entfernen",
        "verschiedene Ger\x84te",
        "keine weiteren Dateien",
        "Medium ist schreibgesch\x81tzt",
        "unbekanntes Ger\x84t",
        "Ger\x84t nicht bereit",
        "unbekannter Befehl",
        "CRC-Fehler",
        "falsche Datenl\x84nge",
        "Suchfehler",
        "unbekannter Ger\x84tetyp",
        "Sektor nicht gefunden",
        "der Drucker hat kein Papier",
        "Schreibfehler",
        "Lesefehler",
        "allgemeiner Fehler",
        "File-Sharing-Fehler",
        "File-Locking-Fehler",
        "disk change",
        "unerlaubter Diskettenwechsel",
    };
    if (DosCode >= 0 && static_cast<size_t>(DosCode) < Texts.size())
        return std::string(Texts[static_cast<size_t>(DosCode)]);
    return "unbekannter Fehler (Code " + std::to_string(DosCode) + ") aufgetreten";
}

// Each result is a position in the table of DosErrorText; an errno value without a case becomes
// 31, the general error.
int DosCodeFromErrno(int Errno) {
    switch (Errno) {
    case 0:
        return 0;
    case ENOENT:
        return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
        return 5;
    case EBADF:
        return 6;
    case ENOMEM:
        return 8;
    case EROFS:
        return 19;
    case ENODEV:
    case ENXIO:
        return 20;
    case EIO:
        return 30;
    case ETXTBSY:
        return 32;
    default:
        return 31;
    }
}

} // namespace qv::setup
