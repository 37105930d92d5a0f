#pragma once
// The dialogs of keywords that are lists of entries of one or two fields
// (AKA, FAX_CALLER, REPLACE_IN_FAXNR, HIDE_LINE): one entry is shown at a
// time with its page counter; PgUp and PgDn page, F8 deletes the shown
// entry, and PgDn past the last entry offers a new one, which joins the
// list once its first field is filled in. The list is edited as a copy:
// Enter stores it (without emptied entries), Esc leaves it as it was.
#include "config/keyword_rows.h"

namespace qv::setup {

// Runs the list dialog of the keyword; false for a keyword that has none.
bool RunListDialog(KeywordId Keyword);

} // namespace qv::setup
