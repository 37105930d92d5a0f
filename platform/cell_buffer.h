#pragma once
// The text screen as the program writes it: rows of 80 cells, each a code
// page 437 character and an attribute byte (foreground bits 0-3, background
// bits 4-6, bit 7 blink or bright background). It stands for video memory;
// the back ends show it. Every access outside it is ignored or reads blank.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv::platform {

struct Cell {
    uint8_t Char = ' ';
    uint8_t Attr = 7;
    friend bool operator==(const Cell&, const Cell&) = default;
};

class CellBuffer {
  public:
    CellBuffer(int Rows = 25, int Columns = 80);

    int Rows() const { return rows_; }
    int Columns() const { return columns_; }

    // 1-based column X and row Y; false outside the buffer.
    bool Contains(int X, int Y) const { return X >= 1 && Y >= 1 && X <= columns_ && Y <= rows_; }
    // A blank cell in attribute 7 outside the buffer.
    Cell At(int X, int Y) const;
    void Put(int X, int Y, Cell C);
    // Writes the text from (X, Y) to the right; what falls outside is dropped.
    void PutText(int X, int Y, std::string_view Text, uint8_t Attr);
    void Fill(int X1, int Y1, int X2, int Y2, Cell C);
    // Moves the rows Top..Bottom of columns Left..Right up (Lines > 0) or down
    // (Lines < 0); the uncovered rows become Blank.
    void Scroll(int Left, int Top, int Right, int Bottom, int Lines, Cell Blank);
    // New size; the cells that fit keep their place, new cells are blank.
    void Resize(int Rows, int Columns);

    // The characters of a row, as stored (code page 437).
    std::string RowText(int Y) const;

    const std::vector<Cell>& Cells() const { return cells_; }
    // Counts every change; a back end compares it to skip idle presents.
    uint64_t Generation() const { return generation_; }

  private:
    int rows_;
    int columns_;
    std::vector<Cell> cells_;
    uint64_t generation_ = 0;
};

} // namespace qv::platform
