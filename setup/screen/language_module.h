#pragma once
// The setup's numbered texts: one module of QV_SETUP.DAT (MAIN, COLOR or
// COST) is loaded with its English and German block; one of the two is the
// current block, from which GetText takes texts by number and fills in the
// parameters %1..%4. Every text the setup shows comes from here.
//
// The loaded module, the current block and the parameters are program-wide:
// the setup is single-threaded and sets the parameters right before it
// fetches a text that uses them.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "setup/screen/language_block.h"

namespace qv::setup {

enum class TextLanguage : uint8_t { English, German };

struct LanguageTexts_T {
    std::string EnglishBlock;
    std::string GermanBlock;
    bool HasBlock = false;                   // a block has been selected
    std::vector<TextIndexEntry_T> TextIndex; // of the current block
    std::string_view TextBlock;              // the current block
    std::array<std::string, 4> TextParams;
};
extern LanguageTexts_T LanguageTexts;

enum class TextModuleLoad : uint8_t {
    Loaded,
    UnknownModule, // nothing loaded; the program goes on
    Fatal,         // the file could not be read: the program ends with exit code 1
};

struct TextModuleResult_T {
    TextModuleLoad Status = TextModuleLoad::Loaded;
    std::string Message; // what the bottom line shows when not loaded
};

void InitTextUnit();
// 1..3 for MAIN, COLOR, COST (compared in German-aware upper case), else 0.
int TextModuleNumber(std::string_view Name);
// Loads the two blocks of module Name from QV_SETUP.DAT in Dir; selects none.
TextModuleResult_T LoadTextModule(std::string_view Name, std::string_view Dir);
// The same from the bytes of a whole module file.
TextModuleResult_T LoadTextModuleFromBytes(std::string_view Name, std::string_view FileBytes);
// Shows the failure of a load in white on red at the start of row 25.
void ShowTextModuleFailure(const TextModuleResult_T& Result);
void FreeTextModule();
void SelectTextBlock(TextLanguage Language);

// Each cut to 80 characters; they stay until the next call.
void SetTextParams(std::string_view P1, std::string_view P2, std::string_view P3,
                   std::string_view P4);
// Text Id of the current block with %1..%4 filled in (the first of each, in
// that order); empty for Id <= 0, without a block, or for a number the block
// lacks. At most 255 characters.
std::string GetText(int Id);

// Leading blanks, trailing blanks and periods, and every '*' and '~' removed:
// a menu entry as a label.
std::string StripMenuMarks(std::string_view S);
// Exactly Width visible characters: the first '~' (the hotkey mark) does not
// count, later ones are removed.
std::string PadMenuText(std::string_view S, int Width);

// The German text of a DOS error code (0: empty), whatever the language.
std::string DosErrorText(int DosCode);
// The DOS error code nearest to an errno value.
int DosCodeFromErrno(int Errno);

} // namespace qv::setup
