/*
 * Builds the help number table at compile time and hands it out by reference. Default rows come
 * first, so number 7 gets {607, 0, 0}; fixed rows then replace some of them.
 */
#include "setup/config/help_texts.h"

namespace qv::setup {

namespace {

constexpr std::array<HelpRow_T, HELP_NUMBERS> MakeHelpTexts() {
    std::array<HelpRow_T, HELP_NUMBERS> Rows{};
    for (size_t N = 1; N < HELP_NUMBERS; ++N)
        Rows[N] = {static_cast<uint16_t>(HELP_TEXT_BASE + N), 0, 0};
    Rows[0] = {0, 0, 0};
    Rows[1] = {101, 0, 0};
    Rows[11] = Rows[12] = {117, 118, 119};
    Rows[15] = {125, 126, 127};
    Rows[25] = {112, 113, 114};
    Rows[21] = Rows[80] = {133, 0, 0};
    Rows[55] = Rows[81] = {182, 0, 0};
    Rows[130] = Rows[131] = {0, 0, 0};
    // These numbers lose their default text and stay without help.
    for (size_t N = 102; N <= 109; ++N)
        Rows[N] = {0, 0, 0};
    return Rows;
}

constexpr std::array<HelpRow_T, HELP_NUMBERS> Rows = MakeHelpTexts();

} // namespace

const std::array<HelpRow_T, HELP_NUMBERS>& HelpTexts() {
    return Rows;
}

} // namespace qv::setup
