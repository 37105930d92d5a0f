#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv::platform {
namespace {

BiosKey ch(uint8_t c) {
    return BiosKey{c, 0};
}
BiosKey ext(uint8_t s) {
    return BiosKey{0, s};
}

std::vector<BiosKey> decodeAll(std::string_view bytes, bool utf8 = true) {
    KeyDecoder d(utf8);
    d.Feed(bytes);
    d.Decode(true);
    std::vector<BiosKey> out;
    while (d.HasKey())
        out.push_back(d.PopKey());
    return out;
}

struct Case {
    const char* name;
    std::string bytes;
    std::vector<BiosKey> keys;
};

class KeyTable : public ::testing::TestWithParam<Case> {};

TEST_P(KeyTable, TerminalSequenceGivesPcKey) {
    const Case& c = GetParam();
    const auto got = decodeAll(c.bytes);
    ASSERT_EQ(got.size(), c.keys.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].Char, c.keys[i].Char) << c.name << " key " << i;
        EXPECT_EQ(got[i].Scan, c.keys[i].Scan) << c.name << " key " << i;
    }
}

const Case cases[] = {
    // plain keys
    {"letter", "a", {ch('a')}},
    {"enter", "\r", {ch(13)}},
    {"ctrl+enter as ctrl+j", "\n", {ch(10)}},
    {"backspace 127", "\x7f", {ch(8)}},
    {"backspace 8", "\x08", {ch(8)}},
    {"tab", "\t", {ch(9)}},
    {"ctrl+a", "\x01", {ch(1)}},
    {"ctrl+space is no lone 0", std::string("\0", 1), {ext(0x03)}},
    {"lone esc", "\x1b", {ch(27)}},
    {"esc esc", "\x1b\x1b", {ch(27), ch(27)}},
    // function keys
    {"F1 ss3", "\x1bOP", {ext(0x3B)}},
    {"F4 ss3", "\x1bOS", {ext(0x3E)}},
    {"F1 vt", "\x1b[11~", {ext(0x3B)}},
    {"F1 linux", "\x1b[[A", {ext(0x3B)}},
    {"F5 linux", "\x1b[[E", {ext(0x3F)}},
    {"F5", "\x1b[15~", {ext(0x3F)}},
    {"F6", "\x1b[17~", {ext(0x40)}},
    {"F10", "\x1b[21~", {ext(0x44)}},
    {"F11", "\x1b[23~", {ext(0x85)}},
    {"F12", "\x1b[24~", {ext(0x86)}},
    {"shift+F1", "\x1b[1;2P", {ext(0x54)}},
    {"shift+F10", "\x1b[21;2~", {ext(0x5D)}},
    {"ctrl+F1", "\x1b[1;5P", {ext(0x5E)}},
    {"ctrl+F10", "\x1b[21;5~", {ext(0x67)}},
    {"alt+F1", "\x1b[1;3P", {ext(0x68)}},
    {"alt+F5", "\x1b[15;3~", {ext(0x6C)}},
    {"esc then F2 is alt+F2", "\x1b\x1bOQ", {ext(0x69)}},
    {"esc then F6 is alt+F6", "\x1b\x1b[17~", {ext(0x6D)}},
    {"rxvt ctrl+F1", "\x1b[11^", {ext(0x5E)}},
    {"rxvt shift+F10", "\x1b[21$", {ext(0x5D)}},
    // cursor block
    {"up", "\x1b[A", {ext(0x48)}},
    {"down ss3", "\x1bOB", {ext(0x50)}},
    {"right", "\x1b[C", {ext(0x4D)}},
    {"left", "\x1b[D", {ext(0x4B)}},
    {"home", "\x1b[H", {ext(0x47)}},
    {"home vt", "\x1b[1~", {ext(0x47)}},
    {"home rxvt", "\x1b[7~", {ext(0x47)}},
    {"end", "\x1b[F", {ext(0x4F)}},
    {"end vt", "\x1b[4~", {ext(0x4F)}},
    {"ins", "\x1b[2~", {ext(0x52)}},
    {"del", "\x1b[3~", {ext(0x53)}},
    {"pgup", "\x1b[5~", {ext(0x49)}},
    {"pgdn", "\x1b[6~", {ext(0x51)}},
    {"ctrl+left", "\x1b[1;5D", {ext(0x73)}},
    {"ctrl+right", "\x1b[1;5C", {ext(0x74)}},
    {"ctrl+home", "\x1b[1;5H", {ext(0x77)}},
    {"ctrl+end", "\x1b[1;5F", {ext(0x75)}},
    {"ctrl+pgup", "\x1b[5;5~", {ext(0x84)}},
    {"ctrl+pgdn", "\x1b[6;5~", {ext(0x76)}},
    {"rxvt ctrl+left", "\x1bOd", {ext(0x73)}},
    {"rxvt ctrl+pgup", "\x1b[5^", {ext(0x84)}},
    {"shift+up is up", "\x1b[1;2A", {ext(0x48)}},
    // stand-ins
    {"alt+left for ctrl+left", "\x1b[1;3D", {ext(0x73)}},
    {"esc left for ctrl+left", "\x1b\x1b[D", {ext(0x73)}},
    {"alt+pgdn for ctrl+pgdn", "\x1b[6;3~", {ext(0x76)}},
    {"alt+backspace for ctrl+backspace", "\x1b\x7f", {ch(127)}},
    // alt keys
    {"alt+x", "\x1bx", {ext(0x2D)}},
    {"alt+X", "\x1bX", {ext(0x2D)}},
    {"alt+y by letter", "\x1by", {ext(0x15)}},
    {"alt+z by letter", "\x1bz", {ext(0x2C)}},
    {"alt+o after delay", "\x1bO", {ext(0x18)}},
    {"alt+1",
     "\x1b"
     "1",
     {ext(0x78)}},
    {"alt+0",
     "\x1b"
     "0",
     {ext(0x81)}},
    {"alt+enter", "\x1b\r", {ext(0x1C)}},
    {"esc and a dot", "\x1b.", {ch(27), ch('.')}},
    {"shift+tab", "\x1b[Z", {ext(0x0F)}},
    // other encodings of modified keys
    {"ctrl+enter csi u", "\x1b[13;5u", {ch(10)}},
    {"ctrl+enter modifyOtherKeys", "\x1b[27;5;13~", {ch(10)}},
    {"shift+tab csi u", "\x1b[9;2u", {ext(0x0F)}},
    {"alt+f csi u", "\x1b[102;3u", {ext(0x21)}},
    {"ctrl+s modifyOtherKeys", "\x1b[27;5;115~", {ch(0x13)}},
    {"alt+3 modifyOtherKeys", "\x1b[27;3;51~", {ext(0x7A)}},
    {"esc csi u", "\x1b[27u", {ch(27)}},
    // text
    {"umlaut utf-8", "\xc3\xa4", {ch(0x84)}},
    {"sharp s utf-8", "\xc3\x9f", {ch(0xE1)}},
    {"char without cp437 glyph dropped", "\xe2\x82\xac", {}},
    {"smiley never becomes ctrl+a", "\xe2\x98\xba", {}},
    {"broken utf-8 dropped",
     "\xc3"
     "a",
     {ch('a')}},
    // noise
    {"mouse report ignored",
     "\x1b[<0;10;5M"
     "a",
     {ch('a')}},
    {"paste markers ignored", "\x1b[200~hi\x1b[201~", {ch('h'), ch('i')}},
    {"two keys in one read", "\x1b[A\x1b[B", {ext(0x48), ext(0x50)}},
};

INSTANTIATE_TEST_SUITE_P(Sequences, KeyTable, ::testing::ValuesIn(cases));

TEST(KeyDecoder, LoneEscWaitsForTheRestOfASequence) {
    KeyDecoder d;
    d.Feed("\x1b");
    d.Decode(false);
    EXPECT_FALSE(d.HasKey());
    EXPECT_TRUE(d.Incomplete());
    d.Feed("[A");
    d.Decode(false);
    ASSERT_TRUE(d.HasKey());
    EXPECT_EQ(d.PopKey(), ext(0x48));
    EXPECT_FALSE(d.Incomplete());
}

TEST(KeyDecoder, HalfASequenceWaitsThenEndsAsEsc) {
    KeyDecoder d;
    d.Feed("\x1b[1;5");
    d.Decode(false);
    EXPECT_FALSE(d.HasKey());
    d.Decode(true);
    ASSERT_TRUE(d.HasKey());
    EXPECT_EQ(d.PopKey(), ch(27));
}

TEST(KeyDecoder, HalfAUtf8CharacterWaits) {
    KeyDecoder d;
    d.Feed("\xc3");
    d.Decode(false);
    EXPECT_FALSE(d.HasKey());
    d.Feed("\xb6");
    d.Decode(false);
    ASSERT_TRUE(d.HasKey());
    EXPECT_EQ(d.PopKey(), ch(0x94));
}

TEST(KeyDecoder, LinuxConsoleShiftedFunctionKeys) {
    KeyDecoder d(true, true);
    d.Feed("\x1b[23~\x1b[24~\x1b[25~\x1b[34~");
    d.Decode(true);
    const uint8_t want[] = {0x54, 0x55, 0x56, 0x5D}; // Shift+F1, F2, F3, F10
    for (uint8_t w : want) {
        ASSERT_TRUE(d.HasKey());
        EXPECT_EQ(d.PopKey(), ext(w));
    }
    // Elsewhere 23 and 24 are F11 and F12.
    EXPECT_EQ(decodeAll("\x1b[23~")[0], ext(0x85));
    EXPECT_EQ(decodeAll("\x1b[25~")[0], ext(0x56));
}

TEST(KeyDecoder, Latin1TerminalBytes) {
    const auto got = decodeAll("\xe4", false);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], ch(0x84));
}

} // namespace
} // namespace qv::platform
