#pragma once
// Where the session list stands: the row-map position shown in the first
// window row (Top) and the cursor row inside the window (Cursor, 1-based).
// Pure arithmetic over the row-map range First..LastRow and the window height
// Rows, so the list's key handling can be checked without a screen.
#include <cstdint>

namespace qv {

struct ListPosition_T {
    int32_t Top = 1;
    int32_t Cursor = 1;
    friend bool operator==(const ListPosition_T&, const ListPosition_T&) = default;
};

struct ListRange_T {
    int32_t First = 1;   // first row-map position of the side
    int32_t LastRow = 0; // last filled position; First - 1 for an empty side
    int32_t Rows = 16;   // window height R
    bool Empty() const { return LastRow < First; }
};

// Brings a kept or restored position into the range (the list's start check).
void ClampListPosition(ListPosition_T& Pos, const ListRange_T& Range);

// The row-map position under the cursor, 0 when the side is empty.
int32_t CursorRow(const ListPosition_T& Pos, const ListRange_T& Range);

// The moves of the list keys. Each returns true when the window scrolled (all
// rows must be redrawn), false when only the cursor moved.
bool ListUp(ListPosition_T& Pos, const ListRange_T& Range);
bool ListDown(ListPosition_T& Pos, const ListRange_T& Range);
bool ListPageUp(ListPosition_T& Pos, const ListRange_T& Range);
bool ListPageDown(ListPosition_T& Pos, const ListRange_T& Range);
bool ListHome(ListPosition_T& Pos, const ListRange_T& Range);
bool ListEnd(ListPosition_T& Pos, const ListRange_T& Range);

} // namespace qv
