#pragma once
// The explanation box of the highlighted menu item, and the two modal
// boxes: a Yes/No/Cancel question and an OK message. A box too narrow for
// its buttons only rings the bell and leaves the answer as it was.
#include <cstdint>
#include <string_view>

namespace qv::setup {

inline constexpr uint8_t ANSWER_NO = 0, ANSWER_YES = 1, ANSWER_CANCEL = 2;

// Text1..3 wrapped to Width in the box from (41, 2); "~" breaks a line.
void ShowExplanationBox(std::string_view Text1, std::string_view Text2, std::string_view Text3,
                        int Width);
void AskYesNoCancel(int X1, int Y1, int X2, int Y2, std::string_view Text1, std::string_view Text2,
                    std::string_view Text3, bool SaveScreen, uint8_t& Answer);
// How an OK box may differ from the plain one.
struct OkBoxOptions_T {
    // The button's text. Empty: text 303, which is "OK" only in the MAIN
    // module: a box shown while another module is loaded names its own.
    std::string_view Button = {};
    bool EscCloses = false; // Esc closes it as Enter does
};
// Closes on Enter (and on Esc where the options say so).
void ShowOkBox(int X1, int Y1, int X2, int Y2, std::string_view Text1, std::string_view Text2,
               std::string_view Text3, bool SaveScreen, const OkBoxOptions_T& Options = {});

} // namespace qv::setup
