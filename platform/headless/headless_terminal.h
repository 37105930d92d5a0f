#pragma once
// The back end for tests: keys come from a script, and the test reads back
// what the terminal shows (any cell's character and attribute, any row).
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "platform/terminal.h"

namespace qv::platform {

class HeadlessTerminal : public Terminal {
  public:
    HeadlessTerminal(int Rows = 25, int Columns = 80);

    // --- the script ---
    // Bytes as a terminal sends them ("\x1b[A" for Up); they arrive at once.
    void PushBytes(std::string_view Bytes);
    // Runs when the program waits for a key (a wait with a timeout, not a mere
    // look) and every earlier step is used up;
    // typically it checks the screen and pushes the next keys.
    void PushStep(std::function<void()> Step);
    // Nothing arrives during the next Waits waits for input (the user thinks);
    // each lets the time of its wait pass on the clock.
    void PushPause(int Waits = 1);
    bool ScriptDone() const { return pending_.empty() && steps_.empty(); }
    // Called when the program waits for a key, the script is used up and
    // IdleLimit idle waits have passed (default: report and abort the test program).
    void SetStarvedHandler(std::function<void()> Handler) { starved_ = std::move(Handler); }
    void SetIdleLimit(int Waits) { idleLimit_ = Waits; }

    // Simulates a resize of the terminal window.
    void SetSize(int Rows, int Columns);

    // --- what the terminal shows (after the last Present) ---
    Cell CellAt(int X, int Y) const;
    uint8_t CharAt(int X, int Y) const { return CellAt(X, Y).Char; }
    uint8_t AttrAt(int X, int Y) const { return CellAt(X, Y).Attr; }
    // The characters of a row as code page 437 bytes, Length cells from X.
    std::string Text(int X, int Y, int Length) const;
    std::string RowText(int Y) const { return Text(1, Y, shownColumns_); }
    const CursorState& Cursor() const { return cursor_; }
    bool BrightBackground() const { return bright_; }
    int Beeps() const { return beeps_; }
    bool Suspended() const { return suspended_; }
    uint64_t Presents() const { return presents_; }
    // Cells sent by all presents so far.
    uint64_t CellsSent() const { return cellsSent_; }

    // --- Terminal ---
    int Rows() const override { return rows_; }
    int Columns() const override { return columns_; }
    void Present(const CellBuffer& Cells, const CursorState& Cursor) override;
    void Invalidate() override { invalid_ = true; }
    void SetBrightBackground(bool On) override { bright_ = On; }
    InputWait ReadInput(std::string& Out, int TimeoutMs, bool ForSequence) override;
    bool UpdateSize() override;
    void Beep() override { ++beeps_; }
    void Suspend() override { suspended_ = true; }
    void Resume() override {
        suspended_ = false;
        invalid_ = true;
    }

  private:
    int rows_;
    int columns_;
    int shownColumns_ = 0;
    std::vector<Cell> shown_; // rows_ x columns_, what the terminal shows
    CursorState cursor_;
    std::string pending_;
    std::deque<std::function<void()>> steps_;
    std::function<void()> starved_;
    int idleLimit_ = 2000;
    int idleWaits_ = 0;
    int pauseWaits_ = 0;
    bool resized_ = false;
    bool invalid_ = true;
    bool bright_ = false;
    bool suspended_ = false;
    int beeps_ = 0;
    uint64_t presents_ = 0;
    uint64_t cellsSent_ = 0;
};

} // namespace qv::platform
