#include "foundation/dialogs.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "foundation/message_box.h"
#include "foundation/screen.h"
#include "foundation/strings.h"
#include "platform/console.h"
#include "platform/end_request.h"

namespace qv {

namespace {

uint8_t InputHeaderColor = 0, InputWindowColor = 0, InputFieldColor = 0;
uint8_t SelectHeaderColor = 0, SelectWindowColor = 0, SelectItemColor = 0, SelectBarColor = 0;
uint8_t NotesColor = 0;
uint8_t ErrorColor = 0;
ErrorMode_t ErrorMode = ERROR_MODE_DLG;

constexpr int kScreenWidth = 80; // boxes are placed for 80 columns
constexpr size_t kMaxSelectItems = 6;
constexpr size_t kMaxErrorLines = 6;
constexpr size_t kErrorLineWidth = 74;
constexpr int kAltXColumn = 34;
constexpr std::string_view kAltXText = "Alt+X - Exit";

// Code page 437 frame characters.
constexpr char DBL_TL = '\xC9', DBL_TR = '\xBB', DBL_BL = '\xC8', DBL_BR = '\xBC', DBL_H = '\xCD',
               DBL_V = '\xBA', DBL_LT = '\xCC', DBL_RT = '\xB9';
constexpr char SGL_TL = '\xDA', SGL_TR = '\xBF', SGL_BL = '\xC0', SGL_BR = '\xD9', SGL_H = '\xC4',
               SGL_V = '\xB3';

std::string repeat(char c, int n) {
    return std::string(static_cast<size_t>(std::max(n, 0)), c);
}

void put(int X, int Y, std::string_view Text, uint8_t Attr) {
    console::WriteAt(X, Y, Text, Attr);
}

// Waits for a key with the timers running, then reads it.
void nextKey() {
    Keyboard.WaitKey();
    Keyboard.ReadKey();
}

// Splits Text at carriage returns into at most Max lines (leading blanks of each
// dropped); Total gets the number of lines the text holds.
std::vector<std::string> splitLines(std::string_view Text, size_t Max, size_t* Total = nullptr) {
    std::vector<std::string> lines;
    std::string rest(Text);
    size_t total = 0;
    while (!rest.empty()) {
        std::string line = CutToken(rest, "\r");
        ++total;
        if (lines.size() < Max) lines.push_back(std::move(line));
    }
    if (Total) *Total = total;
    return lines;
}

// One line editor call's state.
struct LineEditor {
    int X, Y, Width;
    std::string& Text;
    size_t Capacity;
    size_t Index = 1; // 1-based cursor index, 1..length+1

    void place() const {
        // The cursor stays on the field (and the screen) whatever the text's length.
        const int col =
            X + static_cast<int>(std::min<size_t>(Index - 1, static_cast<size_t>(Width)));
        console::GotoScreenXY(std::clamp(col, 1, static_cast<int>(Screen.GetColumns())), Y);
    }
    void draw() const {
        // Cut to the field: a longer text never runs over what lies beside it.
        std::string shown = Text.substr(0, static_cast<size_t>(std::max(Width, 0)));
        shown.resize(static_cast<size_t>(std::max(Width, 0)), ' ');
        put(X, Y, shown, InputFieldColor);
        place();
    }
    void clear() {
        Text.clear();
        Index = 1;
        draw();
    }
    // Another character fits the field and the caller's string.
    bool hasRoom() const {
        return Text.size() < static_cast<size_t>(std::max(Width, 0)) && Text.size() < Capacity;
    }
};

} // namespace

void SetInputColors(uint8_t Header, uint8_t Window, uint8_t Field) {
    InputHeaderColor = Header;
    InputWindowColor = Window;
    InputFieldColor = Field;
}

void SetSelectColors(uint8_t Header, uint8_t Window, uint8_t Item, uint8_t Bar) {
    SelectHeaderColor = Header;
    SelectWindowColor = Window;
    SelectItemColor = Item;
    SelectBarColor = Bar;
}

void SetNotesColor(uint8_t Attr) {
    NotesColor = Attr;
}
void SetErrorColor(uint8_t Attr) {
    ErrorColor = Attr;
}
void SetErrorMode(ErrorMode_t Mode) {
    ErrorMode = Mode;
}
ErrorMode_t GetErrorMode() {
    return ErrorMode;
}

void DrawDoubleFrame(int X1, int Y1, int X2, int Y2) {
    const uint8_t a = console::TextAttr;
    const int inner = X2 - X1 - 1;
    put(X1, Y1, DBL_TL + repeat(DBL_H, inner) + DBL_TR, a);
    const std::string middle = DBL_V + repeat(' ', inner) + DBL_V;
    for (int y = Y1 + 1; y <= Y2 - 1; ++y)
        put(X1, y, middle, a);
    put(X1, Y2, DBL_BL + repeat(DBL_H, inner) + DBL_BR, a);
}

void DrawSeparator(int X1, int X2, int Y) {
    put(X1, Y, DBL_LT + repeat(DBL_H, X2 - X1 - 1) + DBL_RT, console::TextAttr);
}

bool CharsetAccepts(charset_t Charset, uint8_t C) {
    switch (Charset) {
    case CHARSET_INT:
        return C >= '0' && C <= '9';
    case CHARSET_FILE:
        // Paths here are separated by '/', so it joins the file-name characters.
        return (C >= '0' && C <= '9') || (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') ||
               std::string_view("!$-.:>\\_/").find(static_cast<char>(C)) != std::string_view::npos;
    case CHARSET_ALL:
    default:
        return (C >= 32 && C <= 127) || C == 129 || C == 132 || C == 142 || C == 148 || C == 153 ||
               C == 154 || C == 225;
    }
}

KeyCode_T EditLine(int X, int Y, int Width, std::string& Text, charset_t Charset, bool& Fresh,
                   size_t Capacity) {
    console::TextAttr = InputFieldColor;
    LineEditor ed{X, Y, Width, Text, Capacity};
    ed.Index = Text.size() + 1;
    ed.draw();
    Screen.ShowCursor();
    for (;;) {
        nextKey();
        bool handled = false;
        if (Keyboard.IsChar() && CharsetAccepts(Charset, Keyboard.GetCharByte())) {
            handled = true;
            if (Fresh) {
                ed.clear();
                Fresh = false;
            }
            if (ed.hasRoom()) {
                Text.insert(ed.Index - 1, 1, static_cast<char>(Keyboard.GetCharByte()));
                ++ed.Index;
                ed.draw();
            }
        }
        switch (Keyboard.GetKeyCode()) {
        case KEY_CTRLY:
            ed.clear();
            handled = true;
            break;
        case KEY_BACK:
            if (Fresh) {
                ed.clear();
                Fresh = false;
            } else if (ed.Index > 1) {
                --ed.Index;
                Text.erase(ed.Index - 1, 1);
                ed.draw();
            }
            handled = true;
            break;
        case KEY_LEFT:
            Fresh = false;
            if (ed.Index > 1) {
                --ed.Index;
                ed.place();
                handled = true;
            }
            break;
        case KEY_RIGHT:
            Fresh = false;
            if (ed.Index <= Text.size()) {
                ++ed.Index;
                ed.place();
                handled = true;
            }
            break;
        case KEY_DEL:
            if (Fresh) {
                ed.clear();
                Fresh = false;
                handled = true;
            } else if (ed.Index <= Text.size()) {
                Text.erase(ed.Index - 1, 1);
                ed.draw();
                handled = true;
            }
            break;
        case KEY_HOME:
            Fresh = false;
            ed.Index = 1;
            ed.place();
            handled = true;
            break;
        case KEY_END:
            Fresh = false;
            ed.Index = Text.size() + 1;
            ed.place();
            handled = true;
            break;
        default:
            break;
        }
        if (!handled) {
            Fresh = false;
            Screen.HideCursor();
            return Keyboard.GetKeyCode();
        }
    }
}

bool InputDialog(std::string_view Prompt, std::string& Text, int Width, charset_t Charset,
                 size_t Capacity) {
    Width = std::max(Width, 0);
    std::string label(Prompt.substr(0, std::min<size_t>(Prompt.size(), 80)));
    const std::string title = CutToken(label, "\r");
    const int titleLen = static_cast<int>(title.size());
    const int labelLen = static_cast<int>(label.size());
    const int w = std::max(Width, titleLen + 2);
    const int left = (kScreenWidth - w) / 2 - 2;
    const int middle = Screen.GetRows() / 2;
    int fieldX = left + 2;
    if (Width < titleLen + 2) fieldX = (kScreenWidth - Width - labelLen) / 2;
    // The label may reach past the frame: what is saved covers all that is drawn.
    const int x1 = std::min(left, fieldX);
    const int x2 = std::max(left + w + 3, labelLen > 0 ? fieldX + Width + labelLen : 0);
    const uint16_t slot = Screen.SaveRect(std::max(x1, 1), middle - 1, x2 - std::max(x1, 1) + 1, 3);

    console::TextAttr = InputWindowColor;
    DrawDoubleFrame(left, middle - 1, left + w + 3, middle + 1);
    put(left + 3, middle - 1, title, InputHeaderColor);
    put(fieldX, middle, repeat(' ', Width), InputFieldColor);
    if (!label.empty()) put(fieldX + Width, middle, " " + label, InputHeaderColor);

    std::string copy = Text;
    bool fresh = true;
    KeyCode_T key;
    do {
        key = EditLine(fieldX, middle, Width, copy, Charset, fresh, Capacity);
    } while (key != KEY_ESC && key != KEY_RETURN);
    Screen.RestoreRect(slot);
    if (key != KEY_RETURN) return false;
    Text = copy.substr(0, std::min(copy.size(), Capacity));
    return true;
}

uint8_t SelectBox(std::string_view Title, std::string_view Items, int Start) {
    size_t total = 0;
    std::vector<std::string> items = splitLines(Items, kMaxSelectItems, &total);
    if (total > kMaxSelectItems) ShowMessage("Zu viele Eintr\x84ge in der Selectbox!");
    if (items.empty()) return 0;
    size_t longest = Title.size();
    for (auto& item : items) {
        if (item.size() > 80) item.resize(80);
        longest = std::max(longest, item.size());
    }
    const int count = static_cast<int>(items.size());
    const int w = static_cast<int>(longest) + 2;
    const int x = (kScreenWidth - w) / 2;
    const int y = (Screen.GetRows() - count) / 2;
    const uint16_t slot = Screen.SaveRect(x, y, w + 2, count + 2);
    console::TextAttr = SelectWindowColor;
    DrawDoubleFrame(x, y, x + w + 1, y + count + 1);
    put(x + 2, y, Title, SelectHeaderColor);

    int selected = std::clamp(Start, 1, count);
    auto drawItems = [&] {
        for (int i = 1; i <= count; ++i) {
            std::string row =
                items[static_cast<size_t>(i - 1)].substr(0, static_cast<size_t>(w - 2));
            row.resize(static_cast<size_t>(w - 2), ' ');
            put(x + 1, y + i, " " + row + " ", i == selected ? SelectBarColor : SelectItemColor);
        }
    };
    drawItems();
    KeyCode_T key;
    do {
        nextKey();
        key = Keyboard.GetKeyCode();
        if (key == KEY_DOWN && selected < count) {
            ++selected;
            drawItems();
        } else if (key == KEY_UP && selected > 1) {
            --selected;
            drawItems();
        }
    } while (key != KEY_RETURN && key != KEY_ESC);
    Screen.RestoreRect(slot);
    return key == KEY_RETURN ? static_cast<uint8_t>(selected) : 0;
}

void ShowInfoBox(std::string_view Text) {
    const std::string_view text = Text.substr(0, std::min<size_t>(Text.size(), 76));
    const int len = static_cast<int>(text.size());
    const int x = (kScreenWidth - len) / 2 - 2;
    const int middle = Screen.GetRows() / 2;
    put(x, middle - 1, SGL_TL + repeat(SGL_H, len + 3) + SGL_TR, NotesColor);
    put(x, middle, SGL_V + (" " + std::string(text) + "  ") + SGL_V, NotesColor);
    put(x, middle + 1, SGL_BL + repeat(SGL_H, len + 3) + SGL_BR, NotesColor);
}

void ShowErrorBox(std::span<const std::string> Lines, int AltXExitCode) {
    std::vector<std::string> lines;
    for (const auto& l : Lines.first(std::min(Lines.size(), kMaxErrorLines)))
        lines.push_back(l.substr(0, std::min(l.size(), kErrorLineWidth)));
    const int count = static_cast<int>(lines.size());
    int len = 0;
    for (const auto& l : lines)
        len = std::max(len, static_cast<int>(l.size()));
    const int top = (Screen.GetRows() - count) / 2;
    const int col = (kScreenWidth - len) / 2 - 2;
    // A narrow box is narrower than its "Alt+X - Exit" line: save both.
    const int x1 = std::min(col, kAltXColumn);
    const int x2 = std::max(col + len + 3, kAltXColumn + static_cast<int>(kAltXText.size()) - 1);
    const uint16_t slot = Screen.SaveRect(x1, top + 1, x2 - x1 + 1, count + 2);
    Keyboard.Flush();

    console::TextAttr = ErrorColor;
    put(col, top + 1, SGL_TL + repeat(SGL_H, len + 2) + SGL_TR, ErrorColor);
    const std::string middle = SGL_V + repeat(' ', len + 2) + SGL_V;
    for (int r = top + 2; r <= top + count + 1; ++r)
        put(col, r, middle, ErrorColor);
    put(col, top + count + 2, SGL_BL + repeat(SGL_H, len + 2) + SGL_BR, ErrorColor);
    put(kAltXColumn, top + count + 2, kAltXText, ErrorColor);
    for (int j = 0; j < count; ++j) {
        const auto& l = lines[static_cast<size_t>(j)];
        put((kScreenWidth - static_cast<int>(l.size())) / 2, top + 2 + j, l, ErrorColor);
    }
    console::GotoScreenXY(1, 1);
    nextKey();
    if (Keyboard.GetKeyCode() == KEY_ALTX) {
        console::TextAttr = 7;
        Screen.RestoreRect(slot);
        platform::EndRun(AltXExitCode);
    }
    Keyboard.Flush();
    console::TextAttr = 7;
    Screen.RestoreRect(slot);
}

} // namespace qv
