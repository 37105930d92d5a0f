#pragma once
// The fixed layout of the setup's screen: the menu in the upper left, the
// explanation box and the key-help panel on the right, the help window near
// the bottom in which the dialogs show and edit values, and the banner on
// the last two rows; and the one set of attributes they are drawn in.
#include <cstdint>
#include <string>

#include "setup/screen/video_screen.h"

namespace qv::setup {

inline constexpr uint8_t DESKTOP_ATTR = 0x71;
inline constexpr uint8_t PanelTextAttr = 0x3F;
inline constexpr uint8_t PanelKeyAttr = 0x3E;
inline constexpr uint8_t PanelFrameAttr = 0x3F;
inline constexpr uint8_t ExplainFillAttr = 0x0A;
inline constexpr uint8_t ExplainTextAttr = 0x0E;
inline constexpr uint8_t ExplainFrameAttr = 0x0A;
inline constexpr uint8_t HelpFillAttr = 0x10;
inline constexpr uint8_t HelpFrameAttr = 0x1F;
inline constexpr uint8_t LabelAttr = 0x1E;
inline constexpr uint8_t ValueAttr = 0x30;
inline constexpr uint8_t FieldEditAttr = 0xB0;
inline constexpr uint8_t FieldMarkerAttr = 0x1A;
inline constexpr uint8_t BoxFrameAttr = 0x30;
inline constexpr uint8_t BoxTextAttr = 0x30;
inline constexpr uint8_t ButtonSelAttr = 0x20;
inline constexpr uint8_t ButtonAttr = 0x38;
inline constexpr uint8_t PANEL_SHADOW_ATTR = 0x08;

using KeyHelpHook_T = void (*)(uint8_t Variant, bool WithFrame);

// Program-wide layout state. The log editors move the help window for the
// time they run; the colour and cost editors shift the counter texts and
// switch the key-help painter.
struct ScreenLayout_T {
    int MenuX = 2, MenuY = 2;
    int HelpX = 2, HelpY = 19;
    int HelpHeight = 4; // inner rows of the help window
    int KeyPanelX = 41, KeyPanelY = 12;
    int EditorPanelX = 41, EditorPanelY = 12;
    int TextBase = 0; // -26 while the colour or the cost editor runs
    KeyHelpHook_T KeyHelpHook = nullptr;
    VideoRect_T HelpArea;    // the empty help window, put back by dialogs that need it clean
    bool LeaveSetup = false; // the main loop's flag; the modal boxes clear it
    // The banner's rows in the language of the main texts: the program with
    // the viewer's version, and the configuration being edited. The editors
    // load other texts, so the main program sets them.
    std::string BannerTitle;
    std::string BannerFile;
};
extern ScreenLayout_T Layout;

} // namespace qv::setup
