/*
 * Checks how colour names, numbers and configuration lines become attribute bytes, and where those
 * bytes end up. An attribute holds the text colour in its low four bits and the background above
 * them, so WHITE (15) on RED (4) is 0x4F. ParseColorLine finds the area and element by name and
 * writes to the global table Colors, so the fixture resets that table before and after each test.
 * One test walks COLOR_ELEMENTS to tie the list of elements to the bytes of ColorTable_T.
 */
#include "config/colors.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace qv {
namespace {

class ColorsTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetColors(); }
    void TearDown() override { ResetColors(); }
};

TEST_F(ColorsTest, NamesAndNumbers) {
    EXPECT_EQ(FgColorByName("black"), 0);
    EXPECT_EQ(FgColorByName("LGREY"), 7);
    EXPECT_EQ(FgColorByName("Grey"), 8);
    EXPECT_EQ(FgColorByName("WHITE"), 15);
    EXPECT_EQ(FgColorByName("14"), 14);
    EXPECT_EQ(FgColorByName("PINK"), NO_COLOR);
    EXPECT_EQ(FgColorByName(""), NO_COLOR);
    EXPECT_EQ(BgColorByName("lgray"), 7);
    EXPECT_EQ(BgColorByName("GRAY"), NO_COLOR); // backgrounds end at LGRAY
    EXPECT_EQ(BgColorByName("YELLOW"), NO_COLOR);
}

TEST_F(ColorsTest, NumbersOutsideTheRangeAreNoColour) {
    // 16 as a text colour or 8 as a background would spill into the other
    // half of the attribute (or the blink bit).
    EXPECT_EQ(FgColorByName("16"), NO_COLOR);
    // 271 is 256 + 15, so cutting it to a byte before the range check would let it pass as WHITE.
    EXPECT_EQ(FgColorByName("271"), NO_COLOR);
    EXPECT_EQ(FgColorByName("-1"), NO_COLOR);
    EXPECT_EQ(BgColorByName("8"), NO_COLOR);
    // A refused half becomes 0 and the other half stays: here text 15 on background 0.
    EXPECT_EQ(ParseColorAttr("WHITE 8"), 0x0F);
    EXPECT_EQ(ParseColorAttr("20 1"), 0x10);
    ParseColorLine("LOG TEXT 255 255");
    EXPECT_EQ(Colors.LogText, 0x00);
}

TEST_F(ColorsTest, AreasAreMatchedExactly) {
    EXPECT_EQ(ColorAreaByName("DESKTOP"), 1);
    EXPECT_EQ(ColorAreaByName("FIND"), 10);
    EXPECT_EQ(ColorAreaByName("find"), 0); // callers upper-case
    EXPECT_EQ(ColorAreaByName("FOO"), 0);
}

TEST_F(ColorsTest, ColorLines) {
    ParseColorLine("MAIN BAR WHITE RED");
    EXPECT_EQ(Colors.MainBar, 0x4F);
    // Cleared so that the lower-case line can't pass on the value the first one left.
    Colors.MainBar = 0;
    ParseColorLine("main bar white red");
    EXPECT_EQ(Colors.MainBar, 0x4F);

    ParseColorLine("LOG TEXT 14 1");
    EXPECT_EQ(Colors.LogText, 0x1E);
    // A missing background means 0; the 1 set by the line before is not kept.
    ParseColorLine("LOG TEXT YELLOW");
    EXPECT_EQ(Colors.LogText, 0x0E);
    ParseColorLine("INFO DATA PINK BLUE");
    EXPECT_EQ(Colors.InfoData, 0x10);
    ParseColorLine("  FIND   HIGHLIGHT   LCYAN   BLUE");
    EXPECT_EQ(Colors.FindHighlight, 0x1B);
    ParseColorLine("ERROR WINDOW YELLOW RED");
    EXPECT_EQ(Colors.ErrorWindow, 0x4E);
}

// LRED is 12, or 0x0C, and becomes 0x8C with bit 7 flipped. Taking 128 off a stored 0x9F gives the
// plain 0x1F again.
TEST_F(ColorsTest, MainErrorIsStoredWithBit7Inverted) {
    ParseColorLine("MAIN ERROR LRED");
    EXPECT_EQ(Colors.MainError, 0x8C);
    ParseColorLine("MAIN ERROR WHITE BLUE");
    EXPECT_EQ(Colors.MainError, 0x9F);
    EXPECT_EQ(static_cast<uint8_t>(Colors.MainError - 128), 0x1F);
}

TEST_F(ColorsTest, UnknownAreasAndElementsChangeNothing) {
    const ColorTable_T Before = Colors;
    ParseColorLine("FOO BAR WHITE");
    ParseColorLine("MAIN FOO WHITE");
    ParseColorLine("NOTES HEADER WHITE"); // NOTES has only WINDOW
    ParseColorLine("");
    // The setup's own element: the setup writes it, the viewer keeps nothing.
    ParseColorLine("DESKTOP WINDOW WHITE BLUE");
    EXPECT_EQ(Colors, Before);
}

// Each element's line sets its own byte of the table and no other, and every
// byte has one element.
TEST_F(ColorsTest, EveryElementsLineSetsItsOwnByteAlone) {
    const ColorTable_T Defaults;
    std::set<size_t> Reached;
    for (const ColorElement_T& E : COLOR_ELEMENTS) {
        if (E.Hold == ColorHold::Skipped) continue;
        const std::string Line =
            std::string(COLOR_AREA_NAMES[E.Area - 1u]) + " " + std::string(E.Name) + " WHITE BLUE";
        // Without this the byte set by the previous element would still differ from the defaults
        // and fail the loop below.
        ResetColors();
        ParseColorLine(Line);
        const auto* Now = reinterpret_cast<const uint8_t*>(&Colors);
        const auto* Was = reinterpret_cast<const uint8_t*>(&Defaults);
        // The offset of the element's byte in the table; it counts in bytes because the pointers
        // are to uint8_t.
        const size_t Own = static_cast<size_t>(&(Colors.*E.Field) - Now);
        EXPECT_EQ(Colors.*E.Field, HeldColorOf(E, 0x1F)) << Line;
        EXPECT_EQ(ColorAttrOf(E, Colors.*E.Field), 0x1F) << Line;
        for (size_t I = 0; I < sizeof(ColorTable_T); ++I)
            EXPECT_TRUE(I == Own || Now[I] == Was[I]) << Line << " byte " << I;
        // insert reports false when an earlier element already reached this byte.
        EXPECT_TRUE(Reached.insert(Own).second) << Line;
    }
    EXPECT_EQ(Reached.size(), sizeof(ColorTable_T));
}

TEST_F(ColorsTest, DefaultsAsBuiltIn) {
    EXPECT_EQ(Colors.DesktopBack, 0x17);
    EXPECT_EQ(Colors.MainError, 0x8C);
    EXPECT_EQ(Colors.LogMark, 0x70);
    EXPECT_EQ(Colors.FindText, 0x07);
    static_assert(sizeof(ColorTable_T) == 53);
}

} // namespace
} // namespace qv
