#pragma once
// The dialog that changes the day shown: day, month and year fields moved
// with the cursor keys.
#include <cstdint>

#include "foundation/date.h"
#include "foundation/keyboard.h"

namespace qv {

enum DateField : uint8_t { FIELD_DAY = 0, FIELD_MONTH = 1, FIELD_YEAR = 2 };

// One key on the edited date: Left and Right choose the field (cyclic), Up
// and Down change it (the day moves the whole date; the month wraps into the
// year and leaves the day as it is). Other keys change nothing.
void DateDialogKey(KeyCode_T Key, Date_T& Date, DateField& Field);

// True with the edited date when accepted with Enter; Esc keeps the old one.
bool DateDialog(uint16_t& Day, uint16_t& Month, uint16_t& Year);

} // namespace qv
