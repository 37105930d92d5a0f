#pragma once
// The editors of the log descriptions: the LOG list (paged, one entry at a
// time) and the single MAILER_LOG and BBS_LOG records. Each shows path,
// title, cut style and archiving, and the cut limits the style uses, in a
// larger window with the help of the current field at its right. The log
// is edited as a copy: Enter stores it and marks the keyword, Esc leaves it
// as it was.
#include "config/keyword_rows.h"

namespace qv::setup {

// LOG, MAILER_LOG or BBS_LOG; false for any other keyword.
bool RunLogEditor(KeywordId Keyword);

} // namespace qv::setup
