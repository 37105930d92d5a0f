/*
 * Describes the main menu as a flat, depth-first table and turns it into a tree of menu nodes with
 * texts in the current language. BuildMainMenu walks the table once, hanging each row under the
 * latest submenu one level up, and hands out pointers to the four submenus whose entries stand for
 * configuration values. SyncMenuChoices then moves their selection to the configured values. It
 * has to run after each build, because a build replaces the pointers and the nodes behind them.
 */
#include "setup/menus/main_menu.h"

#include <algorithm>
#include <array>
#include <vector>

#include "setup/screen/language_module.h"

namespace qv::setup {

namespace {

// Width is that of the box this submenu opens, not of the box its own line stands in. The item
// number stays 0, so a submenu cannot be disabled.
constexpr MainMenuRow_T Sub(uint8_t Depth, uint16_t Text, uint8_t Width, uint8_t Help) {
    return {Depth, MenuKind::Submenu, Text, 0, Width, 0, Help};
}
// Help comes before ItemId here, the reverse of the order in MainMenuRow_T.
constexpr MainMenuRow_T Cmd(uint8_t Depth, uint16_t Text, uint16_t Command, uint8_t Help,
                            uint8_t ItemId = 0) {
    return {Depth, MenuKind::Command, Text, Command, 0, ItemId, Help};
}
// The weekday rows and the off row share command 46 and help 42; what tells them apart is their
// position in the submenu.
constexpr MainMenuRow_T Day(uint16_t Text) {
    return {4, MenuKind::Command, Text, 46, 0, 0, 42, true};
}
constexpr MainMenuRow_T Sep(uint8_t Depth) {
    return {Depth, MenuKind::Separator, 0, 0, 0, 0, 0};
}

// Help numbers of the four choice submenus.
constexpr uint8_t HELP_LANGUAGE_MENU = 1, HELP_MAILER_MENU = 5, HELP_BBS_MENU = 7,
                  HELP_STAT_DAY_MENU = 41;

// The order of rows is the structure: a row may be at most one level deeper than the row before
// it. In the choice submenus the position is also the value, and their rows share one command (2,
// 7, 8 or 46), so inserting or moving a row there changes what the later ones mean. For example,
// the row with text 26 and command 7 is the mailer submenu's twelfth entry and stands for 12.
constexpr MainMenuRow_T Rows[] = {
    // General
    Sub(1, 1, 20, 110),
    Sub(2, 9, 9, HELP_LANGUAGE_MENU),
    Cmd(3, 13, 2, 2),
    Cmd(3, 14, 2, 2),
    Cmd(2, 10, 3, 48),
    Cmd(2, 11, 4, 3),
    Cmd(2, 12, 5, 34),
    Cmd(2, 417, 6, 100),
    // Mailer and BBS
    Sub(1, 2, 28, 111),
    Sub(2, 15, 19, HELP_MAILER_MENU),
    Cmd(3, 20, 7, 6),
    Cmd(3, 21, 7, 6),
    Cmd(3, 22, 7, 6),
    Cmd(3, 23, 7, 6),
    Cmd(3, 24, 7, 6),
    Cmd(3, 25, 7, 6),
    Cmd(3, 82, 7, 6),
    Cmd(3, 83, 7, 6),
    Cmd(3, 407, 7, 6),
    Cmd(3, 408, 7, 6),
    Cmd(3, 412, 7, 6),
    Cmd(3, 26, 7, 4),
    Cmd(2, 452, 107, 143),
    Sub(2, 16, 19, HELP_BBS_MENU),
    Cmd(3, 50, 8, 8),
    Cmd(3, 51, 8, 8),
    Cmd(3, 52, 8, 8),
    Cmd(3, 53, 8, 8),
    Cmd(3, 54, 8, 8),
    Cmd(3, 449, 8, 8),
    Cmd(3, 450, 8, 8),
    Cmd(3, 451, 8, 8),
    Cmd(3, 26, 8, 9),
    Cmd(2, 453, 108, 144),
    Cmd(2, 91, 9, 65),
    Cmd(2, 17, 10, 47),
    Cmd(2, 18, 11, 46, 1),
    Cmd(2, 19, 12, 10, 1),
    Cmd(2, 411, 13, 96),
    // Files, semaphores, fax, netmail and editors
    Sub(1, 3, 25, 117),
    Sub(2, 58, 24, 118),
    Cmd(3, 27, 14, 11),
    Cmd(3, 28, 15, 12),
    Cmd(3, 94, 16, 66),
    Cmd(3, 410, 18, 95),
    Cmd(3, 31, 17, 15),
    Cmd(3, 286, 19, 77),
    Cmd(3, 416, 20, 99),
    Sub(2, 59, 26, 119),
    Sub(3, 419, 24, 120),
    Cmd(4, 420, 26, 132),
    Cmd(4, 421, 27, 133),
    Cmd(4, 422, 28, 134),
    Cmd(4, 423, 29, 135),
    Cmd(3, 29, 21, 13),
    Cmd(3, 30, 22, 14),
    Cmd(3, 72, 23, 49),
    Cmd(3, 95, 24, 67),
    Cmd(3, 73, 25, 50),
    Sub(2, 281, 26, 121),
    Cmd(3, 99, 30, 71),
    Cmd(3, 280, 31, 72),
    Cmd(3, 282, 32, 73),
    Cmd(3, 283, 33, 74),
    Cmd(3, 284, 34, 75),
    Cmd(3, 285, 35, 76),
    Cmd(3, 293, 36, 83),
    Cmd(3, 414, 37, 97),
    Cmd(2, 32, 38, 16),
    Cmd(2, 74, 39, 51),
    Cmd(2, 33, 40, 17),
    Cmd(2, 75, 41, 52),
    Cmd(2, 415, 42, 98),
    Cmd(2, 418, 43, 101),
    // Reports, statistics, netmail and packets
    Sub(1, 4, 26, 123),
    Sub(2, 290, 26, 126),
    Cmd(3, 34, 62, 18),
    Cmd(3, 35, 63, 19),
    Cmd(3, 38, 64, 22),
    Cmd(3, 39, 65, 23),
    Cmd(3, 40, 66, 24),
    Cmd(3, 66, 67, 39),
    Sub(2, 287, 26, 127),
    Cmd(3, 37, 68, 21),
    Cmd(3, 79, 69, 81),
    Sep(2),
    Sub(2, 64, 25, 124),
    Sub(3, 68, 12, HELP_STAT_DAY_MENU),
    Day(319),
    Day(320),
    Day(321),
    Day(322),
    Day(323),
    Day(324),
    Day(325),
    Day(TEXT_STAT_DAY_OFF),
    Cmd(3, 69, 47, 45),
    Cmd(3, 67, 44, 40),
    Cmd(3, 409, 45, 94),
    Cmd(3, 70, 48, 43),
    Cmd(3, 71, 49, 44),
    Sub(2, 76, 26, 125),
    Cmd(3, 37, 50, 80),
    Cmd(3, 79, 51, 55),
    Sep(2),
    Sub(2, 291, 26, 128),
    Cmd(3, 36, 52, 20),
    Cmd(3, 65, 53, 38),
    Cmd(3, 288, 54, 78),
    Cmd(3, 289, 55, 79),
    Cmd(3, 294, 56, 84),
    Sep(3),
    Cmd(3, 77, 57, 53),
    Cmd(3, 78, 58, 54),
    Cmd(3, 80, 59, 56),
    Cmd(3, 81, 60, 57),
    Cmd(3, 292, 61, 82),
    // Cutting and archiving logs
    Sub(1, 296, 28, 122),
    Cmd(2, 88, 70, 63),
    Cmd(2, 89, 71, 64),
    Cmd(2, 299, 72, 86),
    Cmd(2, 400, 73, 87),
    Cmd(2, 401, 74, 88),
    Sep(2),
    Cmd(2, 402, 75, 89),
    Cmd(2, 403, 76, 90),
    Cmd(2, 404, 77, 91),
    Cmd(2, 405, 78, 92),
    // Viewer options
    Sub(1, 5, 32, 112),
    Sub(2, 297, 30, 116),
    Cmd(3, 41, 80, 25),
    Cmd(3, 46, 85, 30),
    Cmd(3, 48, 87, 32),
    Cmd(3, 87, 94, 60),
    Cmd(3, 406, 79, 93),
    Cmd(3, 295, 100, 85),
    Cmd(3, 49, 88, 33),
    Sub(2, 56, 30, 115),
    Cmd(3, 42, 81, 26),
    Cmd(3, 43, 82, 27),
    Cmd(3, 45, 84, 29),
    Cmd(3, 47, 86, 31),
    Cmd(3, 97, 98, 69),
    Cmd(3, 86, 93, 59),
    Sub(2, 60, 30, 113),
    Sub(3, 298, 26, 114),
    Cmd(4, 62, 90, 36),
    Cmd(4, 63, 91, 37),
    Cmd(3, 61, 89, 35),
    Cmd(3, 44, 83, 28),
    Cmd(3, 84, 95, 61),
    Cmd(3, 85, 96, 62),
    Cmd(3, 90, 92, 58),
    Cmd(3, 96, 97, 68),
    Cmd(3, 98, 99, 70),
    Sep(1),
    Cmd(1, 6, 101, 136),
    Cmd(1, 7, 102, 137),
    Sep(1),
    Sub(1, 424, 26, 129),
    Cmd(2, 92, 103, 138),
    Cmd(2, 425, 105, 140),
    Cmd(2, 426, 106, 142),
    Cmd(1, 93, 104, 139),
    Sep(1),
    Cmd(1, 8, 1, 141),
};

} // namespace

std::span<const MainMenuRow_T> MainMenuRows() {
    return Rows;
}

// The caller owns the returned tree, while Choices holds plain pointers into it that must not be
// used after the tree is gone.
MenuTree BuildMainMenu(MainMenuChoices_T& Choices) {
    MenuTree Root = NewMenuRoot("Quorvel-Setup", MAIN_MENU_WIDTH);
    // Parents[d - 1] is the submenu that takes the entries of depth d.
    std::vector<MenuNode_T*> Parents{Root.get()};
    // Drops pointers into an earlier tree before new ones are collected.
    Choices = MainMenuChoices_T{};
    for (const MainMenuRow_T& Row : Rows) {
        // Cuts the path back to the row's level. After the language submenu (depth 2) the path is
        // root, General, language; its entries at depth 3 keep all three, and the next row at
        // depth 2 shortens it to root and General, so it lands under General. Depth must be at
        // least 1, as back() needs an element.
        Parents.resize(Row.Depth);
        MenuNode_T* Parent = Parents.back();
        // If a row skips a level, resize fills the gap with null pointers; such a row is left out.
        if (Parent == nullptr) continue;
        // The entry's text must fill the box it is shown in, so it is padded to the parent's width
        // and not to Row.Width.
        const int Width = Parent->Width;
        switch (Row.Kind) {
        case MenuKind::Separator:
            AddSeparator(Parent);
            break;
        case MenuKind::Command: {
            // A weekday comes to 1 + 10 + 1 = 12 characters, the width given to the weekday
            // submenu's box.
            const std::string Text = Row.Weekday ? " " + PadMenuText(GetText(Row.Text), 10) + " "
                                                 : PadMenuText(GetText(Row.Text), Width);
            AddMenuItem(Text, Row.Command, Row.ItemId, Row.HelpNo, Parent);
            break;
        }
        case MenuKind::Submenu: {
            MenuNode_T* Node = AddSubmenu(PadMenuText(GetText(Row.Text), Width), Row.Width,
                                          Row.ItemId, Row.HelpNo, Parent);
            // Makes this submenu the parent for rows one level deeper.
            Parents.push_back(Node);
            // The choice submenus are recognised by help number alone, so no other submenu row may
            // use these four numbers.
            if (Row.HelpNo == HELP_LANGUAGE_MENU) Choices.Language = Node;
            if (Row.HelpNo == HELP_MAILER_MENU) Choices.Mailer = Node;
            if (Row.HelpNo == HELP_BBS_MENU) Choices.Bbs = Node;
            if (Row.HelpNo == HELP_STAT_DAY_MENU) Choices.StatDay = Node;
            break;
        }
        }
    }
    return Root;
}

// Days 1 to 7 are their own item numbers; 0 gives item 8.
uint8_t StatDayItem(uint8_t WeeklyStatOn) {
    // The viewer never meets a weekday above 7: such a value is off as well.
    return WeeklyStatOn >= 1 && WeeklyStatOn <= 7 ? WeeklyStatOn : STAT_DAY_OFF_ITEM;
}

// Limits the upper end only and leaves the configuration unchanged. The explicit int lets min
// compare the choice with a size_t.
uint8_t BbsItem(const SetupConfig_T& Config) {
    // An unknown code opens at the last entry, the one for other programs.
    return static_cast<uint8_t>(std::min<int>(BbsChoice(Config), ChoicesOf(KeywordId::BBS).size()));
}

// Changes the selection in the tree but paints nothing. A submenu that the build did not find is
// skipped.
void SyncMenuChoices(const MainMenuChoices_T& Choices, const SetupConfig_T& Config) {
    // Language choices count from 0 and menu items from 1, hence the + 1; the mailer choice is
    // used as the item number directly.
    if (Choices.Language)
        Choices.Language->Selected = static_cast<uint8_t>(LanguageChoice(Config) + 1);
    if (Choices.Mailer) Choices.Mailer->Selected = static_cast<uint8_t>(MailerChoice(Config));
    if (Choices.Bbs) Choices.Bbs->Selected = BbsItem(Config);
    if (Choices.StatDay) Choices.StatDay->Selected = StatDayItem(Config.WeeklyStatOn);
}

} // namespace qv::setup
