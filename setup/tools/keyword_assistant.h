#pragma once
// The keyword assistant: walks the keywords that no file of the set
// contains and, one by one, asks whether to add each; on Yes it opens the
// keyword's setting dialog through the main menu's own dispatcher (so every
// keyword, LANGUAGE included, is edited exactly as from the menu).
//
// The dispatcher's dialogs set a keyword's Changed flag when they store its
// value (Enter); a dialog left with Esc leaves it clear. The assistant marks
// a keyword to be appended to the main file only when its dialog stored a
// value, so a keyword left with Esc stays as it was and is not appended.
#include <cstdint>
#include <string_view>

#include "setup/config/keyword_table.h"

namespace qv::setup {

// The assistant; the main menu's F6 hook and command 103.
void AddMissingKeywords(KeywordFlagTable& Flags);

// "Keyword is missing: add it?" in the box (2,2)-(38,7), drawn over the
// screen: ANSWER_NO, ANSWER_YES or ANSWER_CANCEL.
uint8_t AskAddKeyword(std::string_view Keyword);

} // namespace qv::setup
