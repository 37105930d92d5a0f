/*
 * Saves the console's cells and cursor, plays an animation until a key arrives and puts them back.
 * PlayScreenAnimation owns the saved state and the loop; Animation_T holds the positions and a
 * frame buffer. Its constructor maps the saved cells to glyphs, Step moves picture and banners and
 * draws the frame, and Show copies it to the console. Picture positions count pixels and banner
 * positions cells, both from 0, while the console's cells count from 1.
 */
#include "setup/tools/screen_animation.h"

#include <algorithm>
#include <random>
#include <vector>

#include "platform/console.h"
#include "setup/screen/video_screen.h"
#include "setup/tools/console_font.h"

namespace qv::setup {

namespace {

constexpr int PICTURE_WIDTH = VIDEO_COLUMNS * 8;
constexpr int PICTURE_HEIGHT = VIDEO_ROWS * 16;
constexpr int MAX_ROWS = 50;
constexpr size_t BANNER_MAX = 78; // so that a banner always has room to move

// What the animation found and puts back.
struct SavedScreen_T {
    platform::CellBuffer Cells;
    platform::CursorShape Shape;
    bool CursorVisible;
    bool BrightBackground;
};

// The picture's source: each cell of the saved 25 rows as lit and unlit
// pixel and its glyph.
struct CellMapEntry_T {
    platform::Cell Lit, Unlit;
    const uint8_t* Glyph;
};

class Animation_T {
  public:
    Animation_T(const platform::CellBuffer& Saved, std::string_view SaverText, int Rows)
        : rows_(Rows), banner_(AnimationBanner(SaverText)), frame_(static_cast<size_t>(Rows) * 80),
          random_(std::random_device{}()) {
        // The map keeps pointers into this table, so it must outlive the Animation_T.
        const auto& Font = ConsoleFontGlyphs();
        for (int Y = 1; Y <= VIDEO_ROWS; ++Y)
            for (int X = 1; X <= VIDEO_COLUMNS; ++X) {
                const platform::Cell C = Saved.Contains(X, Y) ? Saved.At(X, Y) : platform::Cell{};
                // 0xDB is the full block of code page 437: it shows the cell's text colour, a
                // blank its background, so both pixels keep the cell's own Attr.
                map_.push_back({platform::Cell{0xDB, C.Attr}, platform::Cell{' ', C.Attr},
                                Font.data() + static_cast<size_t>(C.Char) * 16});
            }
        const int L = BannerWidth();
        // Starts at 1 to 559, strictly between the turning points 0 and 560 in Step, so the first
        // turn comes on reaching an edge.
        x_ = 1 + Below(PICTURE_WIDTH - VIDEO_COLUMNS - 1);
        y_ = 1 + Below(std::max(1, YMax() - 1));
        dx_ = Below(2) ? 1 : -1;
        dy_ = Below(2) ? 1 : -1;
        c1_ = Below(79 - L);
        r1_ = Below(rows_ - 2);
        JumpStillBanner();
        e_ = Below(2) ? 1 : -1;
        f_ = Below(2) ? 1 : -1;
    }

    void Step() {
        const int L = BannerWidth();
        if (InStill(c1_, r1_) || InStill(c1_ + L - 1, r1_ + 2)) JumpStillBanner();
        c1_ += e_;
        if (c1_ <= 0 || c1_ + L >= VIDEO_COLUMNS) e_ = -e_;
        r1_ += f_;
        if (r1_ <= 0 || r1_ >= rows_ - 3) f_ = -f_;
        x_ += dx_;
        if (x_ <= 0 || x_ >= PICTURE_WIDTH - VIDEO_COLUMNS) dx_ = -dx_;
        y_ += dy_;
        if (y_ <= 0 || y_ >= YMax()) dy_ = -dy_;
        // Render overwrites the whole frame, so the banners come after it; the still one is drawn
        // last and covers the moving one.
        Render();
        DrawBanner(c1_, r1_);
        DrawBanner(c2_, r2_);
    }

    // Shows the frame in the console's cells (all rows the frame has).
    void Show() const {
        platform::CellBuffer& Cells = console::Cells();
        for (int I = 0; I < rows_; ++I)
            for (int J = 0; J < VIDEO_COLUMNS; ++J)
                if (Cells.Contains(J + 1, I + 1))
                    Cells.Put(J + 1, I + 1, frame_[static_cast<size_t>(I * VIDEO_COLUMNS + J)]);
    }

  private:
    int BannerWidth() const { return static_cast<int>(banner_.size()); }
    int YMax() const { return PICTURE_HEIGHT - rows_; }
    int Below(int N) { return std::uniform_int_distribution<int>(0, std::max(0, N - 1))(random_); }

    void JumpStillBanner() {
        c2_ = Below(79 - BannerWidth());
        r2_ = Below(rows_ - 2);
        // 1 to 15 is a text colour other than black on a black background. Put uses attr_ for both
        // banners, so the moving one takes the colour too.
        attr_ = static_cast<uint8_t>(1 + Below(15));
    }

    bool InStill(int Column, int Row) const {
        return Column >= c2_ && Column <= c2_ + BannerWidth() - 1 && Row >= r2_ && Row <= r2_ + 2;
    }

    void Render() {
        for (int I = 0; I < rows_; ++I) {
            const int Y = std::clamp(y_ + I, 0, PICTURE_HEIGHT - 1);
            for (int J = 0; J < VIDEO_COLUMNS; ++J) {
                const int X = std::clamp(x_ + J, 0, PICTURE_WIDTH - 1);
                const CellMapEntry_T& M =
                    map_[static_cast<size_t>((Y / 16) * VIDEO_COLUMNS + X / 8)];
                const bool Lit = (M.Glyph[Y % 16] >> (7 - X % 8)) & 1;
                frame_[static_cast<size_t>(I * VIDEO_COLUMNS + J)] = Lit ? M.Lit : M.Unlit;
            }
        }
    }

    void Put(int Column, int Row, char Ch) {
        if (Column < 0 || Column >= VIDEO_COLUMNS || Row < 0 || Row >= rows_) return;
        frame_[static_cast<size_t>(Row * VIDEO_COLUMNS + Column)] =
            platform::Cell{static_cast<uint8_t>(Ch), attr_};
    }

    // The box has three rows; its sides in the middle row are the first and last characters of
    // banner_ itself.
    void DrawBanner(int Column, int Row) {
        const int L = BannerWidth();
        for (int I = 0; I < L; ++I) {
            const bool Edge = I == 0 || I == L - 1;
            Put(Column + I, Row, I == 0 ? '\xC9' : I == L - 1 ? '\xBB' : '\xCD');
            Put(Column + I, Row + 1, banner_[static_cast<size_t>(I)]);
            Put(Column + I, Row + 2, I == 0 ? '\xC8' : Edge ? '\xBC' : '\xCD');
        }
    }

    int rows_;
    std::string banner_;
    std::vector<CellMapEntry_T> map_;
    std::vector<platform::Cell> frame_;
    std::mt19937 random_;
    // Top left visible pixel of the picture and its direction; below, the same in cells for the
    // moving banner, then the still one's place.
    int x_ = 0, y_ = 0, dx_ = 1, dy_ = 1;
    int c1_ = 0, r1_ = 0, e_ = 1, f_ = 1;
    int c2_ = 0, r2_ = 0;
    uint8_t attr_ = 1;
};

// Without glyphs the picture would be blank: a note in place of it.
void ShowNoFont() {
    const std::string_view Note = " No console font was found when this program was built. ";
    // With a Note of 56 characters X is 13: the text fills columns 13 to 68 and the frame stands
    // at 12 and 69.
    const int X = 1 + (VIDEO_COLUMNS - static_cast<int>(Note.size())) / 2;
    VideoBox(X - 1, 11, X + static_cast<int>(Note.size()), 13, 0x4F, 0x4F, 0x08, DOUBLE_FRAME);
    VideoWriteStr(X, 12, 0x4F, Note);
    console::ReadKey();
}

} // namespace

std::string AnimationBanner(std::string_view SaverText) {
    if (!SaverText.empty() && SaverText.front() == '"') SaverText.remove_prefix(1);
    if (!SaverText.empty() && SaverText.back() == '"') SaverText.remove_suffix(1);
    // Cut after the quotes are gone: 76 characters plus the two side bars make the 78 of
    // BANNER_MAX.
    SaverText = SaverText.substr(0, BANNER_MAX - 2);
    return "\xBA" + std::string(SaverText) + "\xBA";
}

void PlayScreenAnimation(std::string_view SaverText) {
    PlayScreenAnimation(SaverText, HasConsoleFont());
}

void PlayScreenAnimation(std::string_view SaverText, bool HaveFont) {
    const SavedScreen_T Saved{console::Cells(), console::GetCursorShape(), Video.CursorVisible,
                              Video.BrightBackground};
    console::SetCursorShape(platform::CursorShape::Hidden);
    if (!HaveFont) {
        ShowNoFont();
    } else {
        // Fixed for the whole run: 24 rows give 25, 60 give 50. Show skips cells that the terminal
        // does not have.
        const int Rows = std::clamp(console::ScreenRows(), VIDEO_ROWS, MAX_ROWS);
        Animation_T Animation(Saved.Cells, SaverText, Rows);
        for (;;) {
            Animation.Step();
            Animation.Show();
            if (console::WaitInput(ANIMATION_FRAME_MS)) break;
        }
    }
    // Drops input that is still waiting, such as the scan code after the 0 of an extended key read
    // in ShowNoFont, so that the caller does not take it for a key.
    console::FlushKeys();
    // Put back what fits, should the terminal have changed its size meanwhile.
    platform::CellBuffer& Cells = console::Cells();
    for (int Y = 1; Y <= Cells.Rows(); ++Y)
        for (int X = 1; X <= Cells.Columns(); ++X)
            if (Saved.Cells.Contains(X, Y)) Cells.Put(X, Y, Saved.Cells.At(X, Y));
    SetBrightBackground(Saved.BrightBackground);
    console::SetCursorShape(Saved.Shape);
    Video.CursorVisible = Saved.CursorVisible;
    console::Refresh();
}

} // namespace qv::setup
