#include "viewer/form_dialog.h"

#include <gtest/gtest.h>

#include "screen_fixture.h"

namespace qv {
namespace {

// The session search's form: five areas, all with headings.
struct SearchForm {
    std::string First, Second;
    uint8_t Field = 1, Mode = 1, Range = 1;
    BigDlg_T Dlg;
    SearchForm() {
        Dlg.Init("Search", "ENTER - search   ESC - cancel", 1, 2, 3, 4, 5, 6, 7);
        uint8_t A = Dlg.AddArea(BigDlg_InputArea);
        Dlg.SetInputArea(A, "Search for:", 70, CHARSET_ALL, First);
        A = Dlg.AddArea(BigDlg_RadioArea);
        Dlg.SetRadioArea(A, "Search in:", Field, 2);
        for (const char* Item : {"System", "Sysop", "Location", "Address"})
            Dlg.AddRadioItem(A, Item);
        A = Dlg.AddArea(BigDlg_InputArea);
        Dlg.SetInputArea(A, "and:", 70, CHARSET_ALL, Second);
        A = Dlg.AddArea(BigDlg_RadioArea);
        Dlg.SetRadioArea(A, "Mode:", Mode, 2);
        Dlg.AddRadioItem(A, "and");
        Dlg.AddRadioItem(A, "or");
        A = Dlg.AddArea(BigDlg_RadioArea);
        Dlg.SetRadioArea(A, "Range:", Range, 2);
        Dlg.AddRadioItem(A, "day");
        Dlg.AddRadioItem(A, "all");
    }
};

TEST(FormDialogLayout, SearchFormOn25Lines) {
    SearchForm F;
    EXPECT_EQ(F.Dlg.AddArea(BigDlg_InputArea), DLG_AREA_REFUSED) << "a sixth area";
    const BigDlg_T::Rect_T Box = F.Dlg.Layout(25);
    EXPECT_EQ(Box.X1, 3);
    EXPECT_EQ(Box.X2, 78);
    EXPECT_EQ(Box.Y1, 5);
    EXPECT_EQ(Box.Y2, 21);
    EXPECT_EQ(F.Dlg.AreaRect(1).Y2, F.Dlg.AreaRect(2).Y1) << "areas share their border line";
    EXPECT_EQ(F.Dlg.AreaRect(2).Y2 - F.Dlg.AreaRect(2).Y1, 4);
}

TEST(FormDialogLayout, EmptyHeadingsAreOneLineShorter) {
    std::string Text;
    BigDlg_T Dlg;
    Dlg.Init("T", "", 1, 2, 3, 4, 5, 6, 7);
    Dlg.SetInputArea(Dlg.AddArea(BigDlg_InputArea), "", 10, CHARSET_ALL, Text);
    Dlg.Layout(25);
    EXPECT_EQ(Dlg.AreaRect(1).Y2 - Dlg.AreaRect(1).Y1, 2);
    Dlg.SetInputArea(1, "Heading", 10, CHARSET_ALL, Text);
    Dlg.Layout(25);
    EXPECT_EQ(Dlg.AreaRect(1).Y2 - Dlg.AreaRect(1).Y1, 3);
    EXPECT_EQ(Dlg.AreaRect(1).X2 - Dlg.AreaRect(1).X1 + 1, 16) << "width + 6";
}

class FormDialogTest : public test::HeadlessScreen {};

TEST_F(FormDialogTest, RadioMovesAndReturnStores) {
    uint8_t Selected = 1;
    BigDlg_T Dlg;
    Dlg.Init("Pick", "", 0x0F, 0x0F, 0x0B, 0x07, 0x0E, 0x1E, 0x70);
    const uint8_t A = Dlg.AddArea(BigDlg_RadioArea);
    Dlg.SetRadioArea(A, "", Selected, 2);
    for (const char* Item : {"one", "two", "three", "four"})
        Dlg.AddRadioItem(A, Item);
    // Down 1 -> 3, Down again stays, Right 3 -> 4, Up 4 -> 2, Left 2 -> 1, Left stays.
    Term->PushBytes(std::string(test::KEYS_DOWN) + test::KEYS_DOWN + test::KEYS_RIGHT +
                    test::KEYS_UP);
    Term->PushStep([&] {
        const BigDlg_T::Rect_T R = Dlg.AreaRect(1);
        const int Step = (R.X2 - R.X1 - 3) / 2;
        EXPECT_EQ(Text(R.X1 + 2 + Step, R.Y1 + 1, 9), " (X) two ");
        EXPECT_EQ(Attr(R.X1 + 2 + Step, R.Y1 + 1), 0x70);
        EXPECT_EQ(Text(R.X1 + 2, R.Y1 + 1, 9), " ( ) one ");
        EXPECT_EQ(Text(R.X1 + 3, R.Y1, 4), "Pick");
        Term->PushBytes(std::string(test::KEYS_LEFT) + test::KEYS_LEFT + test::KEYS_RIGHT +
                        test::KEYS_RETURN);
    });
    EXPECT_EQ(Dlg.Run(), 1);
    EXPECT_EQ(Selected, 2);
    Dlg.Done();
}

TEST_F(FormDialogTest, EscLeavesEveryVariable) {
    std::string Text = "old";
    bool Flag = false;
    auto RunForm = [&](const std::string& Keys) {
        BigDlg_T Dlg;
        Dlg.Init("Form", "keys", 1, 2, 3, 4, 5, 6, 7);
        Dlg.SetInputArea(Dlg.AddArea(BigDlg_InputArea), "Name:", 20, CHARSET_ALL, Text);
        const uint8_t C = Dlg.AddArea(BigDlg_CheckArea);
        Dlg.SetCheckArea(C, "", 1, false);
        Dlg.AddCheckItem(C, "flag", Flag);
        Term->PushBytes(Keys);
        const uint8_t Result = Dlg.Run();
        Dlg.Done();
        return Result;
    };
    EXPECT_EQ(RunForm("new\t " + std::string(test::KEYS_ESC)), 0);
    EXPECT_EQ(Text, "old");
    EXPECT_FALSE(Flag);
    EXPECT_EQ(RunForm("new\t \r"), 1);
    EXPECT_EQ(Text, "new") << "the first character typed replaces the text";
    EXPECT_TRUE(Flag);
    EXPECT_EQ(RunForm("\r"), 1);
    EXPECT_EQ(Text, "new") << "unchanged fields write the same values back";
    EXPECT_TRUE(Flag);
}

TEST_F(FormDialogTest, TabFromTheLastAreaReturnsToTheFirst) {
    std::string First = "a", Second = "b";
    BigDlg_T Dlg;
    Dlg.Init("Form", "", 1, 2, 3, 4, 5, 6, 7);
    Dlg.SetInputArea(Dlg.AddArea(BigDlg_InputArea), "", 10, CHARSET_ALL, First);
    Dlg.SetInputArea(Dlg.AddArea(BigDlg_InputArea), "", 10, CHARSET_ALL, Second);
    Term->PushBytes("\t\tx\x1bOP\r"); // F1 without help does nothing
    EXPECT_EQ(Dlg.Run(), 1);
    EXPECT_EQ(First, "x");
    EXPECT_EQ(Second, "b");
    Dlg.Done();
}

TEST_F(FormDialogTest, NetmailFlagsChangedInPlace) {
    NetmailFlags_T Flags;
    Flags.Hold = 1;
    // Crash on, Hold (fourth) off.
    Term->PushBytes(std::string(" ") + test::KEYS_DOWN + test::KEYS_DOWN + test::KEYS_DOWN + " \r");
    NetmailFlagsDialog(Flags);
    EXPECT_EQ(Flags.Crash, 1);
    EXPECT_EQ(Flags.Immediate, 0);
    EXPECT_EQ(Flags.Direct, 0);
    EXPECT_EQ(Flags.Hold, 0);
}

} // namespace
} // namespace qv
