#include "platform/cell_buffer.h"

#include <algorithm>
#include <cstddef>

namespace qv::platform {

CellBuffer::CellBuffer(int Rows, int Columns)
    : rows_(std::max(Rows, 1)), columns_(std::max(Columns, 1)),
      cells_(static_cast<size_t>(rows_) * static_cast<size_t>(columns_)) {}

Cell CellBuffer::At(int X, int Y) const {
    if (!Contains(X, Y)) return Cell{};
    return cells_[static_cast<size_t>(Y - 1) * columns_ + (X - 1)];
}

void CellBuffer::Put(int X, int Y, Cell C) {
    if (!Contains(X, Y)) return;
    cells_[static_cast<size_t>(Y - 1) * columns_ + (X - 1)] = C;
    ++generation_;
}

void CellBuffer::PutText(int X, int Y, std::string_view Text, uint8_t Attr) {
    if (Y < 1 || Y > rows_) return;
    for (char ch : Text) {
        if (X > columns_) break;
        if (X >= 1)
            cells_[static_cast<size_t>(Y - 1) * columns_ + (X - 1)] =
                Cell{static_cast<uint8_t>(ch), Attr};
        ++X;
    }
    ++generation_;
}

void CellBuffer::Fill(int X1, int Y1, int X2, int Y2, Cell C) {
    X1 = std::max(X1, 1);
    Y1 = std::max(Y1, 1);
    X2 = std::min(X2, columns_);
    Y2 = std::min(Y2, rows_);
    for (int y = Y1; y <= Y2; ++y)
        for (int x = X1; x <= X2; ++x)
            cells_[static_cast<size_t>(y - 1) * columns_ + (x - 1)] = C;
    ++generation_;
}

void CellBuffer::Scroll(int Left, int Top, int Right, int Bottom, int Lines, Cell Blank) {
    Left = std::max(Left, 1);
    Top = std::max(Top, 1);
    Right = std::min(Right, columns_);
    Bottom = std::min(Bottom, rows_);
    if (Left > Right || Top > Bottom || Lines == 0) return;
    const int height = Bottom - Top + 1;
    auto row = [&](int y) { return cells_.begin() + static_cast<ptrdiff_t>(y - 1) * columns_; };
    if (Lines >= height || -Lines >= height) {
        Fill(Left, Top, Right, Bottom, Blank);
        return;
    }
    if (Lines > 0) {
        for (int y = Top; y <= Bottom - Lines; ++y)
            std::copy(row(y + Lines) + (Left - 1), row(y + Lines) + Right, row(y) + (Left - 1));
        Fill(Left, Bottom - Lines + 1, Right, Bottom, Blank);
    } else {
        const int n = -Lines;
        for (int y = Bottom; y >= Top + n; --y)
            std::copy(row(y - n) + (Left - 1), row(y - n) + Right, row(y) + (Left - 1));
        Fill(Left, Top, Right, Top + n - 1, Blank);
    }
    ++generation_;
}

void CellBuffer::Resize(int Rows, int Columns) {
    Rows = std::max(Rows, 1);
    Columns = std::max(Columns, 1);
    if (Rows == rows_ && Columns == columns_) return;
    std::vector<Cell> next(static_cast<size_t>(Rows) * static_cast<size_t>(Columns));
    for (int y = 0; y < std::min(Rows, rows_); ++y)
        for (int x = 0; x < std::min(Columns, columns_); ++x)
            next[static_cast<size_t>(y) * Columns + x] =
                cells_[static_cast<size_t>(y) * columns_ + x];
    cells_.swap(next);
    rows_ = Rows;
    columns_ = Columns;
    ++generation_;
}

std::string CellBuffer::RowText(int Y) const {
    std::string out;
    if (Y < 1 || Y > rows_) return out;
    out.reserve(columns_);
    for (int x = 0; x < columns_; ++x)
        out += static_cast<char>(cells_[static_cast<size_t>(Y - 1) * columns_ + x].Char);
    return out;
}

} // namespace qv::platform
