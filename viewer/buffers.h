#pragma once
// The two large work areas of the front end: the row map of the session list
// (row-map position -> session number) and the page buffer of the internal
// log viewer.
#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// The row map starts at this size and grows with the day shown.
inline constexpr size_t ROW_MAP_SIZE = 16000;
inline constexpr size_t PAGE_BUFFER_LINES = 75;
inline constexpr size_t PAGE_LINE_LEN = 128;

// Positions 1.. are used; entry 0 stays unused.
extern std::vector<uint32_t> RowMap;
extern std::vector<std::string> PageBuffer;

void AllocBuffers();
// Frees both buffers and then the tariff tables.
void FreeBuffers();

} // namespace qv
