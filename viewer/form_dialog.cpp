#include "viewer/form_dialog.h"

#include <algorithm>

#include "config/colors.h"
#include "foundation/run_env.h"
#include "viewer/ui.h"

namespace qv {

namespace {

std::string Cut(std::string_view Text, size_t Length) {
    return std::string(Text.substr(0, Length));
}

int Len(const std::string& Text) {
    return static_cast<int>(Text.size());
}

} // namespace

void BigDlg_T::Init(std::string_view TitleText, std::string_view Keys, uint8_t KeyAttr,
                    uint8_t TitleAttr, uint8_t FrameAttr, uint8_t ItemAttr, uint8_t HeadingAttr,
                    uint8_t InputAttr, uint8_t HighlightAttr) {
    Areas.clear();
    Title = Cut(TitleText, 40);
    KeyText = Cut(Keys, 70);
    HasHelp = false;
    KeyColor = KeyAttr;
    TitleColor = TitleAttr;
    FrameColor = FrameAttr;
    ItemColor = ItemAttr;
    HeadingColor = HeadingAttr;
    InputColor = InputAttr;
    HighlightColor = HighlightAttr;
}

uint8_t BigDlg_T::AddArea(BigDlg_AreaType Kind) {
    if (Areas.size() >= MAX_DLG_AREAS) return DLG_AREA_REFUSED;
    Areas.emplace_back();
    Areas.back().Kind = Kind;
    return static_cast<uint8_t>(Areas.size());
}

BigDlg_T::Area_T* BigDlg_T::AreaOf(uint8_t Area, BigDlg_AreaType Kind) {
    if (Area < 1 || Area > Areas.size()) return nullptr;
    Area_T& A = Areas[Area - 1];
    return A.Kind == Kind ? &A : nullptr;
}

void BigDlg_T::SetInputArea(uint8_t Area, std::string_view Heading, uint16_t Width,
                            charset_t Charset, std::string& Text) {
    Area_T* A = AreaOf(Area, BigDlg_InputArea);
    if (A == nullptr) return;
    A->Heading = Cut(Heading, 40);
    A->Width = Width;
    A->Charset = Charset;
    A->Value = Cut(Text, 80);
    A->TextTarget = &Text;
}

void BigDlg_T::SetRadioArea(uint8_t Area, std::string_view Heading, uint8_t& Selected,
                            uint8_t Columns) {
    Area_T* A = AreaOf(Area, BigDlg_RadioArea);
    if (A == nullptr) return;
    A->Heading = Cut(Heading, 40);
    A->Items.clear();
    A->Selected = Selected;
    A->SelectedTarget = &Selected;
    A->Columns = std::max<uint8_t>(Columns, 1);
}

void BigDlg_T::AddRadioItem(uint8_t Area, std::string_view Text) {
    Area_T* A = AreaOf(Area, BigDlg_RadioArea);
    if (A != nullptr && A->Items.size() < MAX_DLG_ITEMS) A->Items.push_back(Cut(Text, 40));
}

void BigDlg_T::SetCheckArea(uint8_t Area, std::string_view Heading, uint8_t Columns,
                            bool MarksRight) {
    Area_T* A = AreaOf(Area, BigDlg_CheckArea);
    if (A == nullptr) return;
    A->Heading = Cut(Heading, 40);
    A->Columns = std::max<uint8_t>(Columns, 1);
    A->MarksRight = MarksRight;
    A->Items.clear();
    A->States.clear();
    A->BoolTargets.clear();
    A->ByteTargets.clear();
}

void BigDlg_T::AddCheckItem(uint8_t Area, std::string_view Text, bool& Checked) {
    Area_T* A = AreaOf(Area, BigDlg_CheckArea);
    if (A == nullptr || A->Items.size() >= MAX_DLG_ITEMS) return;
    A->Items.push_back(Cut(Text, 40));
    A->States.push_back(Checked);
    A->BoolTargets.push_back(&Checked);
    A->ByteTargets.push_back(nullptr);
}

void BigDlg_T::AddCheckItem(uint8_t Area, std::string_view Text, uint8_t& Checked) {
    Area_T* A = AreaOf(Area, BigDlg_CheckArea);
    if (A == nullptr || A->Items.size() >= MAX_DLG_ITEMS) return;
    A->Items.push_back(Cut(Text, 40));
    A->States.push_back(Checked != 0);
    A->BoolTargets.push_back(nullptr);
    A->ByteTargets.push_back(&Checked);
}

void BigDlg_T::SetHelp(std::string_view HelpTitle, int X, int Y, int Width, int Height) {
    HelpBoxSetWindow(Help, X, Y, Width, Height);
    HelpBoxSetTitle(Help, HelpTitle);
    HasHelp = true;
}

void BigDlg_T::AddHelpLine(std::string_view Line) {
    if (HasHelp) HelpBoxAddLine(Help, Line);
}

BigDlg_T::Rect_T BigDlg_T::Layout(int Rows) {
    int H = 1;
    int W = Len(Title) + 6;
    std::vector<int> RowCounts;
    for (const Area_T& A : Areas) {
        int R;
        if (A.Kind == BigDlg_InputArea) {
            R = 2 + (A.Heading.empty() ? 0 : 1);
            W = std::max({W, A.Width + 6, Len(A.Heading) + 6});
        } else {
            R = 1 + (A.Heading.empty() ? 0 : 1) + static_cast<int>(A.Items.size()) / A.Columns;
            W = std::max(W, Len(A.Heading) + 6);
            for (const std::string& Item : A.Items)
                if (A.Columns * (Len(Item) + 6) + 6 > W) W = A.Columns * (Len(Item) + 6) + 4;
        }
        RowCounts.push_back(R);
        H += R;
    }
    H = std::min(H, Rows);
    W = std::min(W, 80);
    int Y = (Rows - H) / 2 + 1;
    for (size_t I = 0; I < Areas.size(); ++I) {
        Area_T& A = Areas[I];
        A.X1 = (80 - W) / 2 + 1;
        A.X2 = (80 - W) / 2 + W;
        A.Y1 = Y;
        A.Y2 = Y + RowCounts[I];
        Y = A.Y2;
    }
    if (Areas.empty())
        return Rect_T{(80 - W) / 2 + 1, (Rows - H) / 2 + 1, (80 - W) / 2 + W, (Rows - H) / 2 + 1};
    return Rect_T{Areas.front().X1, Areas.front().Y1, Areas.front().X2, Areas.back().Y2};
}

BigDlg_T::Rect_T BigDlg_T::AreaRect(uint8_t Area) const {
    if (Area < 1 || Area > Areas.size()) return {};
    const Area_T& A = Areas[Area - 1];
    return Rect_T{A.X1, A.Y1, A.X2, A.Y2};
}

void BigDlg_T::DrawFrame() {
    if (Areas.empty()) return;
    const Area_T& First = Areas.front();
    const Area_T& Last = Areas.back();
    ui::Frame(First.X1, First.Y1, First.X2, Last.Y2, FrameColor);
    for (size_t I = 1; I < Areas.size(); ++I)
        ui::Separator(Areas[I].X1, Areas[I].X2, Areas[I].Y1, FrameColor);
    ui::Write(First.X1 + 3, First.Y1, Title, TitleColor);
    ui::Write(First.X1 + 3, Last.Y2, KeyText, KeyColor);
}

void BigDlg_T::DrawArea(size_t Index, bool Current, uint8_t Cursor) {
    const Area_T& A = Areas[Index];
    if (!A.Heading.empty()) ui::Write(A.X1 + 3, A.Y1 + 1, A.Heading, HeadingColor);
    const int Row = ContentRow(A);
    if (A.Kind == BigDlg_InputArea) {
        std::string Shown = A.Value;
        if (Shown.size() < A.Width) Shown.resize(A.Width, ' ');
        ui::Write(A.X1 + 3, Row, Shown, InputColor);
        return;
    }
    const int Step = (A.X2 - A.X1 - 3) / A.Columns;
    for (size_t N = 0; N < A.Items.size(); ++N) {
        const int X = A.X1 + 2 + static_cast<int>(N % A.Columns) * Step;
        const int Y = Row + static_cast<int>(N / A.Columns);
        std::string Text;
        bool Highlight;
        if (A.Kind == BigDlg_RadioArea) {
            Highlight = Current && N + 1 == A.Selected;
            Text = std::string(N + 1 == A.Selected ? " (X) " : " ( ) ") + A.Items[N] + " ";
        } else {
            Highlight = Current && N + 1 == Cursor;
            const char* Mark = A.States[N] ? "[X]" : "[ ]";
            Text = A.MarksRight ? " " + A.Items[N] + Mark
                                : std::string(" ") + Mark + " " + A.Items[N] + " ";
        }
        ui::Write(X, Y, Text, Highlight ? HighlightColor : ItemColor);
    }
}

KeyCode_T BigDlg_T::ServeInput(size_t Index) {
    Area_T& A = Areas[Index];
    const int X = A.X1 + 3;
    const int Y = ContentRow(A);
    // The text the area is entered with stands selected, in the highlight
    // colour: the first character typed, Del or Backspace replaces it whole
    // (the line editor's fresh state), so a new term typed over an old one
    // is the new term alone. A key that leaves the text as it stands (Up,
    // Down, a function key, a character the field refuses) keeps it
    // selected; moving the cursor into it (Home, End, Left, Right) starts
    // editing it.
    bool Fresh = true;
    for (;;) {
        if (Fresh && !A.Value.empty()) {
            ui::Write(X, Y, std::string_view(A.Value).substr(0, A.Width), HighlightColor);
            ui::CursorHome();
            while (!ui::KeyPressed()) {}
        }
        const bool WasFresh = Fresh;
        const std::string Before = A.Value;
        const KeyCode_T Key = EditLine(X, Y, A.Width, A.Value, A.Charset, Fresh, 80);
        if (Key == KEY_TAB || Key == KEY_F1 || Key == KEY_RETURN || Key == KEY_ESC) return Key;
        if (WasFresh && A.Value == Before && Key != KEY_LEFT && Key != KEY_RIGHT) Fresh = true;
    }
}

KeyCode_T BigDlg_T::ServeChoice(size_t Index) {
    Area_T& A = Areas[Index];
    const int Count = static_cast<int>(A.Items.size());
    const int Columns = A.Columns;
    int Cursor = A.Kind == BigDlg_RadioArea ? A.Selected : 1;
    for (;;) {
        if (A.Kind == BigDlg_RadioArea) A.Selected = static_cast<uint8_t>(Cursor);
        DrawArea(Index, true, static_cast<uint8_t>(Cursor));
        ui::CursorHome();
        ui::ReadKey();
        const KeyCode_T Key = ui::Key();
        switch (Key) {
        case KEY_LEFT:
            if ((Cursor - 1) % Columns > 0) --Cursor;
            break;
        case KEY_RIGHT:
            if (Cursor % Columns > 0) ++Cursor;
            break;
        case KEY_UP:
            if (Cursor > Columns) Cursor -= Columns;
            break;
        case KEY_DOWN:
            if (Cursor <= Count - Columns) Cursor += Columns;
            break;
        case KEY_TAB:
        case KEY_F1:
        case KEY_RETURN:
        case KEY_ESC:
            return Key;
        default:
            if (A.Kind == BigDlg_CheckArea && ui::Char() == ' ' && Cursor >= 1 && Cursor <= Count)
                A.States[static_cast<size_t>(Cursor - 1)] =
                    !A.States[static_cast<size_t>(Cursor - 1)];
            break;
        }
    }
}

void BigDlg_T::Store() {
    for (Area_T& A : Areas) {
        if (A.Kind == BigDlg_InputArea && A.TextTarget != nullptr)
            *A.TextTarget = A.Value;
        else if (A.Kind == BigDlg_RadioArea && A.SelectedTarget != nullptr)
            *A.SelectedTarget = A.Selected;
        else if (A.Kind == BigDlg_CheckArea)
            for (size_t N = 0; N < A.States.size(); ++N) {
                if (A.BoolTargets[N] != nullptr) *A.BoolTargets[N] = A.States[N];
                if (A.ByteTargets[N] != nullptr) *A.ByteTargets[N] = A.States[N] ? 1 : 0;
            }
    }
}

uint8_t BigDlg_T::Run() {
    if (Areas.empty()) return 0;
    const Rect_T Box = Layout(ui::Rows());
    const int Slot = ui::SaveRect(Box.X1, Box.Y1, Box.X2 - Box.X1 + 1, Box.Y2 - Box.Y1 + 1);
    DrawFrame();
    for (size_t I = 0; I < Areas.size(); ++I)
        DrawArea(I, I == 0, 1);
    size_t Current = 0;
    for (;;) {
        const KeyCode_T Key =
            Areas[Current].Kind == BigDlg_InputArea ? ServeInput(Current) : ServeChoice(Current);
        if (Key == KEY_RETURN) {
            Store();
            ui::RestoreRect(Slot);
            return 1;
        }
        if (Key == KEY_ESC) {
            ui::RestoreRect(Slot);
            return 0;
        }
        if (Key == KEY_TAB) {
            DrawArea(Current, false, 0);
            Current = (Current + 1) % Areas.size();
            DrawArea(Current, true, 1);
        } else if (Key == KEY_F1 && HasHelp) {
            HelpBoxShow(Help);
        }
    }
}

void BigDlg_T::Done() {
    Areas.clear();
    HelpBoxDone(Help);
    HasHelp = false;
}

void NetmailFlagsDialog(NetmailFlags_T& Flags) {
    auto Padded = [](const char* Text) {
        std::string Result(Text);
        Result.resize(31, ' ');
        return Result;
    };
    BigDlg_T Dlg;
    Dlg.Init(Lang("Use space to select the flags:", "W\x84hlen Sie die Flags per Leertaste:"),
             Lang("Press ENTER to continue.", "ENTER - Auswahl beenden"), Colors.InputHeader,
             Colors.InputHeader, Colors.InputWindow, Colors.ChooseItem, Colors.InputHeader,
             Colors.InputInput, Colors.ChooseBar);
    const uint8_t Area = Dlg.AddArea(BigDlg_CheckArea);
    Dlg.SetCheckArea(Area, "", 1, true);
    Dlg.AddCheckItem(Area, Padded("Crash"), Flags.Crash);
    Dlg.AddCheckItem(Area, Padded("Immediate"), Flags.Immediate);
    Dlg.AddCheckItem(Area, Padded("Direct"), Flags.Direct);
    Dlg.AddCheckItem(Area, Padded("Hold"), Flags.Hold);
    // The flags are needed: only Enter ends the choice.
    while (Dlg.Run() != 1) {}
    Dlg.Done();
}

} // namespace qv
