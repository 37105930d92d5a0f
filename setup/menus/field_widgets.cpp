/*
 * Runs the input fields of the dialogs, each with its own key loop that lasts until a key gives an
 * exit code. Text and number fields go through RunTextField and LineEdit to a LineEditor, which
 * works on its own copy of the text; the toggle, the choice and the colour field change the
 * caller's value directly. All loops read keys with ReadFieldKey and share CommonExit, so the same
 * key ends each kind of field with the same code. The choices, the colour names and the hooks come
 * from FieldGlobals, which the caller has to fill before it starts a field that uses them.
 */
#include "setup/menus/field_widgets.h"

#include <algorithm>
#include <charconv>

#include "platform/console.h"
#include "platform/key_decoder.h"
#include "setup/menus/field_painters.h"
#include "setup/menus/key_help.h"
#include "setup/screen/language_module.h"
#include "setup/screen/screen_layout.h"
#include "setup/screen/setup_strings.h"
#include "setup/screen/video_screen.h"

namespace qv::setup {

FieldGlobals_T FieldGlobals;

namespace {

namespace scan = platform::scan;

constexpr uint8_t KEY_BACKSPACE = 8;
constexpr uint8_t KEY_TAB = 9;
constexpr uint8_t KEY_ENTER = 13;
constexpr uint8_t KEY_ESC = 27;
constexpr uint8_t KEY_SPACE = 32;
// The function keys are tested as one range from F1 to this code, so F10 gives 8 + 9 = 17.
// Shift+F10 lies above that range and needs a test of its own.
constexpr uint8_t SCAN_F10 = 0x44;
constexpr uint8_t SCAN_SHIFT_F10 = 0x5D;
constexpr char LEFT_MARK = '\x11';
constexpr char RIGHT_MARK = '\x10';

struct Key_T {
    uint8_t Char = 0;
    uint8_t Scan = 0; // extended keys: Char 0
};

// An extended key arrives as two bytes, a 0 and then its scan code. Both have to be read here: a
// scan code left behind would be taken for the next character, F10 (0x44) for a "D".
Key_T ReadFieldKey() {
    Key_T Key;
    Key.Char = console::ReadKey();
    if (Key.Char == 0) Key.Scan = console::ReadKey();
    return Key;
}

// The exit code of a key that ends every field, or -1.
int CommonExit(const Key_T& Key) {
    if (Key.Char == KEY_ENTER) return EXIT_ENTER;
    if (Key.Char == KEY_ESC) return EXIT_ESC;
    if (Key.Char == KEY_TAB) return EXIT_TAB;
    // Scan means something only when Char is 0. Other characters, Space and Backspace among them,
    // are left to the field.
    if (Key.Char != 0) return -1;
    switch (Key.Scan) {
    case scan::ShiftTab:
        return EXIT_SHIFT_TAB;
    case scan::Up:
        return EXIT_UP;
    case scan::Down:
        return EXIT_DOWN;
    case scan::PgUp:
        return EXIT_PGUP;
    case scan::PgDn:
        return EXIT_PGDN;
    default:
        if (Key.Scan >= scan::F1 && Key.Scan <= SCAN_F10) return EXIT_F1 + (Key.Scan - scan::F1);
        return -1;
    }
}

bool IsShiftF10(const Key_T& Key) {
    return Key.Char == 0 && Key.Scan == SCAN_SHIFT_F10;
}

void CallFieldChangeHook() {
    if (FieldGlobals.FieldChangeHook) FieldGlobals.FieldChangeHook();
}

// Edits one line in a window of width_ - 1 visible characters. The insertion point is scroll_ +
// cursor_ - 1, counted from 0, and has to stay within 0..Length(), because the erase calls use it
// without a further limit. Cursor position width_ is the cell of the right marker, where the
// cursor stands behind the last visible character. The parameters are held by reference, so they
// must outlive the editor.
class LineEditor {
  public:
    explicit LineEditor(const LineEditParams_T& P) : p_(P), text_(P.Initial) {
        const int Columns = VIDEO_COLUMNS;
        // A field that would run off the screen is moved or narrowed, not refused. With 80
        // columns, X 70 and FieldWidth 20, the text starts at 71 and width_ shrinks to 9, which
        // puts the right marker at column 79.
        x_ = std::min(p_.X, Columns - 2);
        maxLen_ = std::max(p_.MaxLen, 1);
        // The loop counter is an int because a byte could never get past 255 and the loop would
        // not end.
        if (p_.Charset.empty())
            for (int C = 32; C <= 255; ++C)
                charset_ += static_cast<char>(C);
        else
            charset_ = p_.Charset;
        start_ = x_ + 1;
        width_ = std::max(p_.FieldWidth, 1);
        while (start_ + width_ > Columns && width_ > 1)
            --width_;
        if (text_.size() > static_cast<size_t>(maxLen_)) text_.resize(static_cast<size_t>(maxLen_));
    }

    uint8_t Run(std::string& Text) {
        VideoWriteStr(start_, p_.Y, p_.EditAttr, FillString(width_ - 1, ' '));
        // The cursor starts behind the last character. A text too long for the field opens at its
        // beginning, with the cursor behind the visible part.
        cursor_ = std::min(static_cast<int>(text_.size()) + 1, width_);
        Redraw(p_.EditAttr);
        uint8_t Result = EXIT_ESC;
        for (;;) {
            VideoPutCell(x_, p_.Y, static_cast<uint8_t>(scroll_ > 0 ? LEFT_MARK : ' '),
                         p_.MarkerAttr);
            VideoPutCell(x_ + width_, p_.Y,
                         static_cast<uint8_t>(width_ + scroll_ < Length() ? RIGHT_MARK : ' '),
                         p_.MarkerAttr);
            Key_T Key = ReadFieldKey();
            // Exit keys are taken out before anything else, so Enter, Esc and Tab never reach
            // Type.
            if (const int Exit = CommonExit(Key); Exit >= 0) {
                Result = static_cast<uint8_t>(Exit);
                break;
            }
            if (IsShiftF10(Key)) {
                CallShiftF10Hook();
                continue;
            }
            if (Key.Char != 0)
                Type(Key.Char);
            else
                Extended(Key.Scan);
        }
        VideoPutCell(x_, p_.Y, ' ', p_.MarkerAttr);
        VideoPutCell(x_ + width_, p_.Y, ' ', p_.MarkerAttr);
        // The text is put back before the last Redraw, so that both the screen and the caller get
        // the initial text.
        if (Result == EXIT_ESC) text_ = p_.Initial;
        Redraw(p_.NormalAttr);
        Text = text_;
        return Result;
    }

  private:
    int Length() const { return static_cast<int>(text_.size()); }

    void Redraw(uint8_t Attr) {
        std::string Visible =
            scroll_ < Length() ? text_.substr(static_cast<size_t>(scroll_)) : std::string();
        // Only the visible copy is masked; text_ keeps the real characters, and those are what Run
        // hands back.
        if (p_.Masked) Visible.assign(Visible.size(), '*');
        VideoWriteStr(start_, p_.Y, Attr, PadCut(Visible, width_ - 1));
        // The cursor is set after the text is written, so it ends at the insertion point.
        console::GotoXY(start_ + cursor_ - 1, p_.Y);
    }

    void Type(uint8_t Byte) {
        char Ch = static_cast<char>(Byte);
        // Upper-casing comes before the Charset test, so an Upper field needs the capitals in its
        // Charset: with "ABC", a typed "b" is accepted as "B".
        if (p_.Upper) Ch = UpCaseGerman(Ch);
        // Backspace is handled before the checks below, which would refuse it as a control
        // character and also whenever the text is full.
        if (Byte == KEY_BACKSPACE) {
            Backspace();
            return;
        }
        if (Byte < 32 || Length() >= maxLen_ || charset_.find(Ch) == std::string::npos) return;
        const size_t At = std::min(static_cast<size_t>(scroll_ + cursor_ - 1), text_.size());
        text_.insert(At, 1, Ch);
        // At the right edge the text moves instead of the cursor: with width_ 5, cursor_ 5 and
        // scroll_ 0, a typed character leaves cursor_ at 5 and makes scroll_ 1.
        if (++cursor_ > width_) {
            cursor_ = width_;
            ++scroll_;
        }
        Redraw(p_.EditAttr);
    }

    void Backspace() {
        // Unscrolled, the cursor moves left with the deletion: in "abc" with cursor_ 4, index 2 is
        // erased and cursor_ becomes 3.
        if (scroll_ == 0 && cursor_ > 1 && Length() + 1 >= scroll_ + cursor_) {
            text_.erase(static_cast<size_t>(cursor_ - 2), 1);
            cursor_ = std::max(cursor_ - 1, 1);
        } else if (scroll_ > 0 && cursor_ > 1) {
            text_.erase(static_cast<size_t>(scroll_ + cursor_ - 2), 1);
            --scroll_;
        }
        Redraw(p_.EditAttr);
    }

    void Extended(uint8_t Scan) {
        switch (Scan) {
        case scan::Home:
            cursor_ = 1;
            scroll_ = 0;
            break;
        case scan::End:
            // The insertion point has to end up at Length(). With width_ 5 and 10 characters,
            // cursor_ 5 and scroll_ 6 give 6 + 5 - 1 = 10, and characters 6 to 9 are visible.
            if (Length() < width_) {
                cursor_ = Length() + 1;
                scroll_ = 0;
            } else {
                cursor_ = width_;
                scroll_ = Length() - width_ + 1;
            }
            break;
        case scan::Left:
            if (--cursor_ < 1) {
                cursor_ = 1;
                if (scroll_ > 0) --scroll_;
            }
            break;
        case scan::Right:
            // The cursor may go one place behind the last character and no farther. At the right
            // edge it stays at width_ and scroll_ grows instead.
            if (Length() >= scroll_ + cursor_) ++cursor_;
            if (cursor_ > width_) {
                cursor_ = width_;
                if (Length() >= width_ + scroll_) ++scroll_;
            }
            break;
        case scan::Del:
            if (Length() >= scroll_ + cursor_)
                text_.erase(static_cast<size_t>(scroll_ + cursor_ - 1), 1);
            break;
        default:
            return;
        }
        Redraw(p_.EditAttr);
    }

    const LineEditParams_T& p_;
    std::string text_;
    std::string charset_;
    int x_ = 1, start_ = 2, width_ = 2, maxLen_ = 1;
    int scroll_ = 0; // characters hidden to the left
    int cursor_ = 1; // 1..width_, relative to start_
};

// Runs one LineEditor with the screen cursor shown only while it works. Text is changed on every
// exit except Esc, so a number field that refuses an input can call again and reopen with the
// refused text.
void RunTextField(int X, int Y, uint8_t NormalAttr, uint8_t EditAttr, uint8_t MarkerAttr,
                  int MaxLen, int FieldWidth, bool Upper, std::string_view Charset,
                  std::string& Text, uint8_t& Result, bool Masked = false) {
    LineEditParams_T P;
    P.Masked = Masked;
    P.X = X;
    P.Y = Y;
    P.Upper = Upper;
    P.MaxLen = MaxLen;
    P.FieldWidth = FieldWidth;
    P.NormalAttr = NormalAttr;
    P.EditAttr = EditAttr;
    P.MarkerAttr = MarkerAttr;
    P.Charset = std::string(Charset);
    P.Initial = Text;
    SetCursorVisible(true);
    std::string Edited;
    LineEdit(P, Edited, Result);
    SetCursorVisible(false);
    if (Result != EXIT_ESC) Text = Edited;
}

} // namespace

void LineEdit(const LineEditParams_T& P, std::string& Text, uint8_t& Result) {
    LineEditor Editor(P);
    Result = Editor.Run(Text);
}

void EditNumber(int X, int Y, uint8_t NormalAttr, uint8_t EditAttr, uint8_t MarkerAttr, int Digits,
                int32_t Min, int32_t Max, int32_t& Value, uint8_t& Result) {
    if (Digits <= 0) return;
    // The value the field shows is taken back as it stands, in the range or
    // not: it is what the configuration holds (CUT_DAYS -1, a SAVER of 0).
    // The field is as wide as that value, so none of it is cut away.
    const std::string Shown = std::to_string(Value);
    // A stored -1 in a field of one digit makes Digits 2. Otherwise the editor would cut the text
    // to "-", and it would no longer match Shown.
    Digits = std::max(Digits, static_cast<int>(Shown.size()));
    std::string Text = Shown;
    for (;;) {
        RunTextField(X, Y, NormalAttr, EditAttr, MarkerAttr, Digits, Digits + 1, false,
                     "1234567890", Text, Result);
        if (Result == EXIT_ESC) return;
        // This comparison has to come before the range check, as it is what lets a stored value
        // outside the range pass unchanged.
        if (Text == Shown) break;
        if (Text.empty()) {
            Value = Min;
            break;
        }
        // Only digits can be typed, but a stored "-1" may be left as "-".
        int64_t Number = 0;
        // Parsing into 64 bits lets a number such as 9999999999 be read whole and then lowered to
        // Max. On overflow from_chars leaves Number as it was, so the largest value is set by hand
        // to reach the same limit.
        const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Number);
        if (Error == std::errc::result_out_of_range)
            Number = INT64_MAX;
        else if (Error != std::errc() || End != Text.data() + Text.size())
            Number = Min;
        if (Number < Min) {
            console::Beep(); // a value below the range is not raised behind the user's back
            continue;
        }
        Value = static_cast<int32_t>(std::min<int64_t>(Number, Max));
        break;
    }
    // Drawn again because Value can differ from the typed text: with Max 365, a typed 999 shows as
    // 365.
    VideoWriteStr(X + 1, Y, NormalAttr, PadCut(std::to_string(Value), Digits));
}

void EditNumberOrEmpty(int X, int Y, uint8_t NormalAttr, uint8_t EditAttr, uint8_t MarkerAttr,
                       int Digits, int32_t Min, int32_t Max, std::optional<int32_t>& Value,
                       uint8_t& Result) {
    if (Digits <= 0) return;
    const std::string Shown = Value ? std::to_string(*Value) : std::string();
    Digits = std::max(Digits, static_cast<int>(Shown.size()));
    std::string Text = Shown;
    for (;;) {
        // The minus sign is offered only when Min allows negative numbers. It can be typed at any
        // place, so the parsing below has to check that the whole text was used.
        RunTextField(X, Y, NormalAttr, EditAttr, MarkerAttr, Digits, Digits + 1, false,
                     Min < 0 ? "-1234567890" : "1234567890", Text, Result);
        if (Result == EXIT_ESC) return;
        if (Text == Shown) break;
        if (Text.empty()) {
            Value = std::nullopt;
            break;
        }
        int64_t Number = 0;
        const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Number);
        // Only a positive overflow counts as too large and is lowered to Max. A negative one still
        // carries its error and falls into the refusal below.
        if (Error == std::errc::result_out_of_range && Text.front() != '-') {
            Number = INT64_MAX;
        } else if (Error != std::errc() || End != Text.data() + Text.size() || Number < Min) {
            console::Beep(); // "-", "1-2" or below the range: the field stays open
            continue;
        }
        Value = static_cast<int32_t>(std::min<int64_t>(Number, Max));
        break;
    }
    VideoWriteStr(X + 1, Y, NormalAttr, PadCut(Value ? std::to_string(*Value) : "", Digits));
}

void EditString(int X, int Y, uint8_t NormalAttr, uint8_t EditAttr, uint8_t MarkerAttr, int MaxLen,
                std::string_view Charset, std::string& Text, uint8_t& Result) {
    // A width of MaxLen + 1 gives each character a cell and leaves one for the cursor behind the
    // last, so the text scrolls only if the screen edge narrows the field.
    RunTextField(X, Y, NormalAttr, EditAttr, MarkerAttr, MaxLen, MaxLen + 1, false, Charset, Text,
                 Result);
}

void EditStringUpper(int X, int Y, uint8_t NormalAttr, uint8_t EditAttr, uint8_t MarkerAttr,
                     int MaxLen, std::string_view Charset, std::string& Text, uint8_t& Result) {
    RunTextField(X, Y, NormalAttr, EditAttr, MarkerAttr, MaxLen, MaxLen + 1, true, Charset, Text,
                 Result);
}

void EditStringWide(int X, int Y, uint8_t NormalAttr, uint8_t EditAttr, uint8_t MarkerAttr,
                    int MaxLen, int FieldWidth, std::string_view Charset, std::string& Text,
                    uint8_t& Result) {
    // FieldWidth is independent of MaxLen here: MaxLen 60 with FieldWidth 31 shows 30 characters
    // at a time.
    RunTextField(X, Y, NormalAttr, EditAttr, MarkerAttr, MaxLen, FieldWidth, false, Charset, Text,
                 Result);
}

void EditStringWideUpper(int X, int Y, uint8_t NormalAttr, uint8_t EditAttr, uint8_t MarkerAttr,
                         int MaxLen, int FieldWidth, std::string_view Charset, std::string& Text,
                         uint8_t& Result) {
    RunTextField(X, Y, NormalAttr, EditAttr, MarkerAttr, MaxLen, FieldWidth, true, Charset, Text,
                 Result);
}

void EditStringMasked(int X, int Y, uint8_t NormalAttr, uint8_t EditAttr, uint8_t MarkerAttr,
                      int MaxLen, std::string_view Charset, std::string& Text, uint8_t& Result) {
    RunTextField(X, Y, NormalAttr, EditAttr, MarkerAttr, MaxLen, MaxLen + 1, false, Charset, Text,
                 Result, true);
}

void ToggleFlag(uint8_t& Flag) {
    // The result is 0 or 1 for any input; a stored 2 counts as set and becomes 0.
    Flag = Flag == 0 ? 1 : 0;
}

void EditYesNo(int X, int Y, uint8_t NormalAttr, uint8_t EditAttr, std::string_view TrueText,
               std::string_view FalseText, uint8_t& Value, uint8_t& Result) {
    const uint8_t OnEntry = Value;
    const auto Draw = [&](uint8_t Attr) {
        // A Value above 1 has no text, so nothing is drawn and the cells keep what they showed.
        if (Value <= 1) VideoWriteStr(X + 1, Y, Attr, PadCut(Value == 1 ? TrueText : FalseText, 4));
    };
    Draw(EditAttr);
    CallFieldChangeHook();
    for (;;) {
        const Key_T Key = ReadFieldKey();
        if (Key.Char == KEY_SPACE) {
            Value = Value == 0 ? 1 : 0;
            Draw(EditAttr);
            CallFieldChangeHook();
            continue;
        }
        if (IsShiftF10(Key)) {
            CallShiftF10Hook();
            continue;
        }
        int Exit = CommonExit(Key);
        // Left and Right are not in CommonExit because the line editor and the choice use them for
        // themselves. In a toggle they have no other work, so they end the field.
        if (Key.Char == 0 && Key.Scan == scan::Left) Exit = EXIT_LEFT;
        if (Key.Char == 0 && Key.Scan == scan::Right) Exit = EXIT_RIGHT;
        if (Exit < 0) continue;
        if (Exit == EXIT_ESC) Value = OnEntry;
        Result = static_cast<uint8_t>(Exit);
        break;
    }
    Draw(NormalAttr);
}

void EditChoice(int X, int Y, uint8_t NormalAttr, uint8_t EditAttr, int Width, uint8_t& Value,
                uint8_t& Result) {
    const uint8_t OnEntry = Value;
    // The clamp keeps the index inside ChoiceTexts whatever ChoiceCount holds, and keeps the
    // remainder below from dividing by 0.
    const int Count = std::clamp(FieldGlobals.ChoiceCount, 1, MAX_CHOICES);
    const auto Draw = [&](uint8_t Attr) {
        const std::string_view Text = Value >= 1 && Value <= Count
                                          ? std::string_view(FieldGlobals.ChoiceTexts[Value])
                                          : std::string_view();
        VideoWriteStr(X + 1, Y, Attr, PadCut(Text, Width));
    };
    Draw(EditAttr);
    CallFieldChangeHook();
    for (;;) {
        const Key_T Key = ReadFieldKey();
        // Right steps through the choices here, so unlike EditYesNo this field does not end with
        // EXIT_LEFT or EXIT_RIGHT.
        const bool Forward = Key.Char == KEY_SPACE || (Key.Char == 0 && Key.Scan == scan::Right);
        const bool Back = Key.Char == 0 && Key.Scan == scan::Left;
        // With 3 choices, going forward from 3 gives 3 % 3 + 1 = 1, and going back from 1 gives 3.
        if (Forward || Back) {
            // A value outside the choices steps to the first or the last one.
            if (Value < 1 || Value > Count)
                Value = static_cast<uint8_t>(Forward ? 1 : Count);
            else if (Forward)
                Value = static_cast<uint8_t>(Value % Count + 1);
            else
                Value = static_cast<uint8_t>(Value == 1 ? Count : Value - 1);
            Draw(EditAttr);
            CallFieldChangeHook();
            continue;
        }
        if (IsShiftF10(Key)) {
            CallShiftF10Hook();
            continue;
        }
        const int Exit = CommonExit(Key);
        if (Exit < 0) continue;
        if (Exit == EXIT_ESC) Value = OnEntry;
        Result = static_cast<uint8_t>(Exit);
        break;
    }
    Draw(NormalAttr);
}

// Fills 52 columns: the sample at X + 1 to X + 10, the names at X + 13 to X + 50, and marks around
// both while focused. The key loop does not change Colour itself, only the picker does through the
// reference, so Esc has nothing to put back.
void EditColour(int X, int Y, uint8_t BracketAttr, uint8_t& Colour, uint8_t& Result) {
    const auto Draw = [&](bool Focused) {
        const auto Mark = [&](char Ch) { return static_cast<uint8_t>(Focused ? Ch : ' '); };
        VideoPutCell(X, Y, Mark(RIGHT_MARK), BracketAttr);
        VideoWriteStr(X + 1, Y, Colour, COLOUR_SAMPLE);
        VideoPutCell(X + 11, Y, Mark(LEFT_MARK), BracketAttr);
        VideoPutCell(X + 12, Y, Mark(RIGHT_MARK), BracketAttr);
        // The low four bits are the text colour and the high four the background: 0x1E takes names
        // 14 and 1. Both indexes stay within the 16 names. They are set before text 305 is
        // fetched.
        SetTextParams(FieldGlobals.ColourNames[Colour & 0x0F],
                      FieldGlobals.ColourNames[Colour >> 4], "", "");
        VideoWriteStr(X + 13, Y, Focused ? FieldEditAttr : ValueAttr, PadCut(GetText(305), 38));
        VideoPutCell(X + 51, Y, Mark(LEFT_MARK), BracketAttr);
    };
    Draw(true);
    for (;;) {
        const Key_T Key = ReadFieldKey();
        // The picker takes over the help window, so the window is cleared before and after it.
        // Bright backgrounds are switched off for the picker and on again before the sample is
        // redrawn. This exit leaves the marks on, unlike the others, which go through Draw(false).
        if (Key.Char == KEY_SPACE) {
            ClearHelpWindow();
            SetBrightBackground(false);
            PaintColourKeyHelp(5, false);
            if (FieldGlobals.ColourPickerHook)
                FieldGlobals.ColourPickerHook(Layout.HelpX, Layout.HelpY, Colour);
            PaintColourKeyHelp(7, false);
            ClearHelpWindow();
            SetBrightBackground(true);
            Draw(true);
            Result = EXIT_LEFT;
            return;
        }
        if (IsShiftF10(Key)) {
            CallShiftF10Hook();
            continue;
        }
        const int Exit = CommonExit(Key);
        if (Exit < 0) continue;
        Result = static_cast<uint8_t>(Exit);
        break;
    }
    Draw(false);
}

} // namespace qv::setup
