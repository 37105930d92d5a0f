#include "viewer/list_position.h"

#include <algorithm>

namespace qv {

void ClampListPosition(ListPosition_T& Pos, const ListRange_T& Range) {
    if (Pos.Top < Range.First || Pos.Top > Range.LastRow) Pos.Top = Range.First;
    if (Pos.Cursor > Range.Rows) Pos.Cursor = Range.Rows;
    if (Pos.Cursor < 1 && !Range.Empty()) Pos.Cursor = 1;
    if (Pos.Top + Pos.Cursor - 1 > Range.LastRow) Pos.Cursor = Range.LastRow - Pos.Top + 1;
}

int32_t CursorRow(const ListPosition_T& Pos, const ListRange_T& Range) {
    if (Range.Empty() || Pos.Cursor < 1) return 0;
    const int32_t Row = Pos.Top + Pos.Cursor - 1;
    return Row <= Range.LastRow ? Row : 0;
}

bool ListUp(ListPosition_T& Pos, const ListRange_T& Range) {
    if (Range.Empty()) return false;
    if (Pos.Cursor > 1) {
        --Pos.Cursor;
        return false;
    }
    if (Pos.Top > Range.First) {
        --Pos.Top;
        return true;
    }
    return false;
}

bool ListDown(ListPosition_T& Pos, const ListRange_T& Range) {
    if (Range.Empty()) return false;
    // Only onto a row that exists, also when a kept position shows a short page.
    const bool NextExists = Pos.Top + Pos.Cursor - 1 < Range.LastRow;
    if (Pos.Cursor < Range.Rows) {
        if (NextExists) ++Pos.Cursor;
        return false;
    }
    if (NextExists) {
        ++Pos.Top;
        return true;
    }
    return false;
}

bool ListPageDown(ListPosition_T& Pos, const ListRange_T& Range) {
    if (Range.Empty()) return false;
    const int32_t Count = Range.LastRow - Range.First + 1;
    if (Range.LastRow > Pos.Top + 2 * Range.Rows) {
        Pos.Top += Range.Rows;
        return true;
    }
    if (Count >= Range.Rows) {
        const int32_t OldTop = Pos.Top;
        Pos.Top = Range.LastRow - Range.Rows + 1;
        Pos.Cursor = Range.Rows;
        return Pos.Top != OldTop;
    }
    Pos.Cursor = Range.LastRow - Pos.Top + 1;
    return false;
}

bool ListPageUp(ListPosition_T& Pos, const ListRange_T& Range) {
    if (Range.Empty()) return false;
    if (Pos.Top > Range.Rows + Range.First - 1) {
        Pos.Top -= Range.Rows;
        return true;
    }
    return ListHome(Pos, Range);
}

bool ListHome(ListPosition_T& Pos, const ListRange_T& Range) {
    if (Range.Empty()) return false;
    const bool Scrolled = Pos.Top != Range.First;
    Pos.Top = Range.First;
    Pos.Cursor = 1;
    return Scrolled;
}

bool ListEnd(ListPosition_T& Pos, const ListRange_T& Range) {
    if (Range.Empty()) return false;
    const int32_t OldTop = Pos.Top;
    Pos.Top = std::max(Range.LastRow - Range.Rows + 1, Range.First);
    Pos.Cursor = Range.LastRow - Pos.Top + 1;
    return Pos.Top != OldTop;
}

} // namespace qv
