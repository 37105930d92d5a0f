#pragma once
// The key-help panels: which keys work at the moment and what they do, one
// table row per key line, for the main setup and for the colour and cost
// editors; the F1 box of list dialogs; and the banner on the last two rows.
#include <cstdint>
#include <span>
#include <string_view>

namespace qv::setup {

// One key line: the key's name (or the number of the text naming it) and the
// number of the text that explains it.
struct KeyHelpLine_T {
    std::string_view Key;
    int KeyText; // not 0: the key's name is this language text
    int Text;
};

// The lines of a variant of the main setup (0..9; 5, 7 and unknown: none).
std::span<const KeyHelpLine_T> MainKeyHelp(uint8_t Variant);
// The lines of the colour editor's previews, the colour editor and the cost editor.
std::span<const KeyHelpLine_T> PreviewKeyHelp(uint8_t Variant);
std::span<const KeyHelpLine_T> ColourKeyHelp(uint8_t Variant);
std::span<const KeyHelpLine_T> CostKeyHelp(uint8_t Variant);

// Key names at X + 1, " - " and the text at X + 7 (X + 10 after "PgUp/PgDn"), from row Y + 1.
void PaintKeyLines(int X, int Y, std::span<const KeyHelpLine_T> Lines);
void PaintKeyHelp(int X, int Y, uint8_t Variant);
// The F1 box of list dialogs: waits for a key, then puts the screen back.
void ShowKeyHelpBox(int X, int Y, uint8_t Variant);
// The key-help hooks (Layout.KeyHelpHook) of the setup and of the editors.
void PaintMainKeyHelp(uint8_t Variant, bool WithFrame);
void PaintPreviewKeyHelp(uint8_t Variant, bool WithFrame);
void PaintColourKeyHelp(uint8_t Variant, bool WithFrame);
void PaintCostKeyHelp(uint8_t Variant, bool WithFrame);
// Rows 24 and 25: the program's name with the viewer's version and the
// Shift+F10 notice, and the configuration file being edited (Layout's banner texts).
void PaintBanner(uint8_t Attr);

} // namespace qv::setup
