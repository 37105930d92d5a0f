/*
 * Sets the Visible flag of the loaded sessions and, for a mark search, moves the list cursor. The
 * list commands change the shared Search, ShowFilter and ListKind. ApplySearch first resets the
 * flags by kind, then lets a non-empty Text1 narrow them or pick the next match through
 * SessionMatches.
 */
#include "viewer/session_search.h"

#include <algorithm>

#include "analysis/session.h"
#include "foundation/strings.h"
#include "viewer/buffers.h"
#include "viewer/main_window.h"
#include "viewer/session_list.h"
#include "viewer/session_match.h"
#include "viewer/session_search_dialog.h"
#include "viewer/viewer_state.h"

namespace qv {

SearchQuery_T Search;

namespace {

bool VisibleByKind(const Session_T& S) {
    if (ListKind == NoConnectList) return !S.Connected;
    switch (ShowFilter) {
    case MailerOnly:
        return S.Connected && !S.OnlineUser;
    case OnlineOnly:
        return S.Connected && S.OnlineUser;
    default:
        return S.Connected;
    }
}

// The session numbers of the side shown.
struct Side_T {
    uint32_t First;
    uint32_t Last;
};
// Inbound sessions are numbered first: with InboundCount 40 and SessionCount 70 the sides are
// 1..40 and 41..70. An empty side has Last = First - 1, so loops over it do nothing.
Side_T SideShown() {
    if (ListSide == SIDE_INBOUND) return Side_T{1, InboundCount};
    return Side_T{InboundCount + 1, SessionCount};
}

// A match replaces the flag the kind filter set, so the two do not combine. Unconnected sessions
// keep the false from ResetVisibility.
void FilterSessions() {
    if (ListKind == NormalList) {
        SearchLogs_T Logs;
        for (uint32_t I = 1; I <= SessionCount; ++I) {
            Session_T* S = SessionTable[I].get();
            if (S != nullptr && S->Connected) S->Visible = SessionMatches(I, Search, Logs);
        }
    }
    ListPos = ListPosition_T{1, 1};
}

void MarkNextSession() {
    const Side_T Side = SideShown();
    // The session under the cursor as the list last showed it; from the
    // side's start when there is none there.
    const uint32_t Cur = SessionNumberUnderCursor();
    // One past the cursor, so a repeated search steps on. There is no wrap: without a later match
    // the cursor stays.
    const uint32_t Start = Cur >= Side.First && Cur <= Side.Last ? Cur + 1u : Side.First;
    SearchLogs_T Logs;
    uint32_t Found = 0;
    for (uint32_t I = Start; I <= Side.Last && I <= SessionCount; ++I) {
        const Session_T* S = SessionTable[I].get();
        if (S != nullptr && S->Connected &&
            SessionMatches(static_cast<uint32_t>(I), Search, Logs)) {
            Found = I;
            break;
        }
    }
    if (Found == 0) return;
    // The row map as the list will show it now: the filters may have changed
    // since the list was last drawn.
    const ListRange_T Range{static_cast<int32_t>(Side.First), BuildRowMap(Side.First, Side.Last),
                            ListRows()};
    for (int32_t Row = Range.First; Row <= Range.LastRow; ++Row)
        if (RowMap[static_cast<size_t>(Row)] == Found) {
            ListPos = MarkedPosition(Row, Range);
            return;
        }
}

} // namespace

void ResetVisibility() {
    for (uint32_t I = 1; I <= SessionCount; ++I)
        if (Session_T* S = SessionTable[I].get()) S->Visible = VisibleByKind(*S);
}

void ApplySearch(bool MarkNext) {
    ResetVisibility();
    if (Search.Text1.empty()) return;
    // ScanSessionLines upper-cases the log lines when case is ignored, so a text left in lower
    // case would never be found.
    if (!Search.CaseSensitive) {
        Search.Text1 = UpCaseAscii(Search.Text1);
        Search.Text2 = UpCaseAscii(Search.Text2);
    }
    if (Search.DisplayMode == DISPLAY_FILTER)
        FilterSessions();
    else if (Search.DisplayMode == DISPLAY_MARK_NEXT && MarkNext)
        MarkNextSession();
}

// With rows 1..100 and a window of 20, row 50 gives cursor 10 and top 41; row 3 gives cursor 3 and
// top 1; row 95 gives cursor 15 and top 81, so the window ends at row 100.
ListPosition_T MarkedPosition(int32_t Row, const ListRange_T& Range) {
    const int32_t FromStart = Row - Range.First + 1;
    const int32_t Count = Range.LastRow - Range.First + 1;
    int32_t Cursor = std::min(Range.Rows / 2, FromStart);
    Cursor = std::max(Cursor, std::min(Range.Rows, Count) - (Range.LastRow - Row));
    return ListPosition_T{Row - Cursor + 1, Cursor};
}

void SearchCommand() {
    ShowFilter = ShowAll;
    ListKind = NormalList;
    SearchSessions();
}

void ClearSearchFilter() {
    Search.Text1.clear();
    ShowFilter = ShowAll;
    ListKind = NormalList;
    ApplySearch(false);
}

void NextSessionKind() {
    ShowFilter = ShowFilter == ShowAll      ? MailerOnly
                 : ShowFilter == MailerOnly ? OnlineOnly
                                            : ShowAll;
    // A filter search would have overwritten the kind's flags at the next ApplySearch.
    if (ShowFilter != ShowAll) Search.Text1.clear();
    ResetVisibility();
}

// Visible is stale until ApplySearch runs again, which is left to the main loop.
void ToggleListKind() {
    ListKind = ListKind == NormalList ? NoConnectList : NormalList;
}

} // namespace qv
