#pragma once
// The viewer's general form dialog: a centred, double-framed box of up to five
// stacked areas (an input line, radio buttons or check boxes), a title on the
// top border, a key text on the bottom border and an optional help box behind
// F1. Each field is bound to a variable of the caller; only Return writes the
// edited values back.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/dialogs.h"
#include "viewer/help_box.h"

namespace qv {

enum BigDlg_AreaType : uint8_t { BigDlg_InputArea = 0, BigDlg_RadioArea = 1, BigDlg_CheckArea = 2 };

inline constexpr uint8_t MAX_DLG_AREAS = 5;
inline constexpr uint8_t MAX_DLG_ITEMS = 10;
inline constexpr uint8_t DLG_AREA_REFUSED = 255;

class BigDlg_T {
  public:
    void Init(std::string_view Title, std::string_view KeyText, uint8_t KeyColor,
              uint8_t TitleColor, uint8_t FrameColor, uint8_t ItemColor, uint8_t HeadingColor,
              uint8_t InputColor, uint8_t HighlightColor);
    // The new area's number 1..5; DLG_AREA_REFUSED when five exist.
    uint8_t AddArea(BigDlg_AreaType Kind);
    void SetInputArea(uint8_t Area, std::string_view Heading, uint16_t Width, charset_t Charset,
                      std::string& Text);
    void SetRadioArea(uint8_t Area, std::string_view Heading, uint8_t& Selected, uint8_t Columns);
    void AddRadioItem(uint8_t Area, std::string_view Text);
    void SetCheckArea(uint8_t Area, std::string_view Heading, uint8_t Columns, bool MarksRight);
    void AddCheckItem(uint8_t Area, std::string_view Text, bool& Checked);
    void AddCheckItem(uint8_t Area, std::string_view Text, uint8_t& Checked);
    void SetHelp(std::string_view Title, int X, int Y, int Width, int Height);
    void AddHelpLine(std::string_view Line);
    // 1 accepted with Return (the values are stored), 0 cancelled with Esc.
    uint8_t Run();
    void Done();

    // The box as the layout places it (for the screen and for tests).
    struct Rect_T {
        int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    };
    // Lays the areas out for a screen of Rows rows; the result is the whole box.
    Rect_T Layout(int Rows);
    Rect_T AreaRect(uint8_t Area) const;
    uint8_t AreaCount() const { return static_cast<uint8_t>(Areas.size()); }

  private:
    struct Area_T {
        BigDlg_AreaType Kind = BigDlg_InputArea;
        int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
        std::string Heading;
        // Input area.
        uint16_t Width = 0;
        charset_t Charset = CHARSET_ALL;
        std::string Value;
        std::string* TextTarget = nullptr;
        // Radio and check areas.
        uint8_t Columns = 1;
        std::vector<std::string> Items;
        uint8_t Selected = 1;
        uint8_t* SelectedTarget = nullptr;
        bool MarksRight = false;
        std::vector<bool> States;
        std::vector<bool*> BoolTargets;
        std::vector<uint8_t*> ByteTargets;
    };

    Area_T* AreaOf(uint8_t Area, BigDlg_AreaType Kind);
    void DrawFrame();
    void DrawArea(size_t Index, bool Current, uint8_t Cursor);
    int ContentRow(const Area_T& A) const { return A.Y1 + 1 + (A.Heading.empty() ? 0 : 1); }
    void Store();
    // Serves the area until it is left: the key that left it.
    KeyCode_T ServeInput(size_t Index);
    KeyCode_T ServeChoice(size_t Index);

    std::vector<Area_T> Areas;
    std::string Title;
    std::string KeyText;
    HelpBox_T Help;
    bool HasHelp = false;
    uint8_t KeyColor = 0, TitleColor = 0, FrameColor = 0, ItemColor = 0, HeadingColor = 0,
            InputColor = 0, HighlightColor = 0;
};

// The flags of a netmail, chosen with the space bar.
struct NetmailFlags_T {
    uint8_t Crash = 0;
    uint8_t Hold = 0;
    uint8_t Immediate = 0;
    uint8_t Direct = 0;
};
void NetmailFlagsDialog(NetmailFlags_T& Flags);

} // namespace qv
