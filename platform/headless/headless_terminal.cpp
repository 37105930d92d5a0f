#include "platform/headless/headless_terminal.h"

#include "platform/end_request.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"

namespace qv::platform {

HeadlessTerminal::HeadlessTerminal(int Rows, int Columns)
    : rows_(Rows), columns_(Columns), shownColumns_(Columns),
      shown_(static_cast<size_t>(Rows) * static_cast<size_t>(Columns)) {}

void HeadlessTerminal::PushBytes(std::string_view Bytes) {
    std::string copy(Bytes);
    steps_.push_back([this, copy] { pending_ += copy; });
}

void HeadlessTerminal::PushPause(int Waits) {
    steps_.push_back([this, Waits] { pauseWaits_ += Waits; });
}

void HeadlessTerminal::PushStep(std::function<void()> Step) {
    steps_.push_back(std::move(Step));
}

void HeadlessTerminal::SetSize(int Rows, int Columns) {
    rows_ = std::max(Rows, 1);
    columns_ = std::max(Columns, 1);
    resized_ = true;
}

bool HeadlessTerminal::UpdateSize() {
    if (static_cast<size_t>(rows_) * columns_ != shown_.size() || shownColumns_ != columns_) {
        shown_.assign(static_cast<size_t>(rows_) * columns_, Cell{});
        shownColumns_ = columns_;
        invalid_ = true;
        return true;
    }
    return false;
}

Cell HeadlessTerminal::CellAt(int X, int Y) const {
    if (X < 1 || Y < 1 || X > shownColumns_ ||
        static_cast<size_t>(Y) * shownColumns_ > shown_.size())
        return Cell{};
    return shown_[static_cast<size_t>(Y - 1) * shownColumns_ + (X - 1)];
}

std::string HeadlessTerminal::Text(int X, int Y, int Length) const {
    std::string out;
    for (int i = 0; i < Length; ++i)
        out += static_cast<char>(CellAt(X + i, Y).Char);
    return out;
}

void HeadlessTerminal::Present(const CellBuffer& Cells, const CursorState& Cursor) {
    ++presents_;
    const int rows = std::min(Cells.Rows(), static_cast<int>(shown_.size() / shownColumns_));
    const int cols = std::min(Cells.Columns(), shownColumns_);
    for (int y = 1; y <= rows; ++y) {
        for (int x = 1; x <= cols; ++x) {
            Cell& dst = shown_[static_cast<size_t>(y - 1) * shownColumns_ + (x - 1)];
            const Cell src = Cells.At(x, y);
            if (invalid_ || !(dst == src)) {
                dst = src;
                ++cellsSent_;
            }
        }
    }
    invalid_ = false;
    cursor_ = Cursor;
}

InputWait HeadlessTerminal::ReadInput(std::string& Out, int TimeoutMs, bool ForSequence) {
    if (EndRequested()) return InputWait::Ended;
    if (resized_) {
        resized_ = false;
        return InputWait::Resized;
    }
    if (pending_.empty() && !ForSequence && TimeoutMs != 0) {
        // The program waits for a key: run the script until it gives bytes.
        // (A look without waiting sees only keys typed already.)
        while (pending_.empty() && pauseWaits_ == 0 && !steps_.empty()) {
            auto step = std::move(steps_.front());
            steps_.pop_front();
            step();
            if (resized_) {
                resized_ = false;
                return InputWait::Resized;
            }
        }
    }
    if (!pending_.empty()) {
        idleWaits_ = 0;
        Out += pending_;
        pending_.clear();
        return InputWait::Bytes;
    }
    if (ForSequence || TimeoutMs == 0) return InputWait::Timeout;
    if (pauseWaits_ > 0) {
        --pauseWaits_;
        CurrentClock().SleepMs(TimeoutMs > 0 ? TimeoutMs : 50);
        return InputWait::Timeout;
    }
    // Nothing to give: time passes as it would while a user thinks.
    CurrentClock().SleepMs(TimeoutMs > 0 ? TimeoutMs : 50);
    if (TimeoutMs < 0 || ++idleWaits_ > idleLimit_) {
        idleWaits_ = 0;
        if (starved_) {
            starved_();
        } else {
            std::fprintf(stderr,
                         "headless terminal: the program waits for a key, the script is used up\n");
            std::abort();
        }
    }
    return InputWait::Timeout;
}

} // namespace qv::platform
