#pragma once
// The search dialog of the session list (Alt+F, Alt+F1): the two texts, their
// link, filter or mark-next and case sensitivity, with its F1 help.
namespace qv {

// Runs the dialog on `Search`, then applies the search (after Esc the
// previous one, once more: a filter anew from the list's top, or the next
// session that matches it).
void SearchSessions();

} // namespace qv
