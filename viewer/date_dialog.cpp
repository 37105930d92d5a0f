#include "viewer/date_dialog.h"

#include <string>

#include "config/colors.h"
#include "foundation/dates.h"
#include "foundation/run_env.h"
#include "viewer/ui.h"

namespace qv {

void DateDialogKey(KeyCode_T Key, Date_T& Date, DateField& Field) {
    switch (Key) {
    case KEY_LEFT:
        Field = static_cast<DateField>((Field + 2) % 3);
        break;
    case KEY_RIGHT:
        Field = static_cast<DateField>((Field + 1) % 3);
        break;
    case KEY_UP:
        if (Field == FIELD_DAY) {
            IncDate(Date);
        } else if (Field == FIELD_MONTH) {
            if (++Date.Month > 12) {
                Date.Month = 1;
                ++Date.Year;
            }
        } else {
            ++Date.Year;
        }
        break;
    case KEY_DOWN:
        if (Field == FIELD_DAY) {
            DecDate(Date);
        } else if (Field == FIELD_MONTH) {
            if (Date.Month <= 1) {
                Date.Month = 12;
                --Date.Year;
            } else {
                --Date.Month;
            }
        } else {
            --Date.Year;
        }
        break;
    default:
        break;
    }
}

namespace {

std::string RightAligned(uint16_t Value, size_t Width) {
    std::string Text = std::to_string(Value);
    if (Text.size() < Width) Text.insert(0, Width - Text.size(), ' ');
    return Text;
}

void DrawDateFields(int M, const Date_T& Date, DateField Field) {
    auto Attr = [Field](DateField F) {
        return F == Field ? Colors.InputInput : Colors.InputWindow;
    };
    ui::Write(34, M, RightAligned(Date.Day, 2), Attr(FIELD_DAY));
    ui::Write(39, M, RightAligned(Date.Month, 2), Attr(FIELD_MONTH));
    ui::Write(45, M, RightAligned(Date.Year, 4), Attr(FIELD_YEAR));
    ui::CursorHome();
}

} // namespace

bool DateDialog(uint16_t& Day, uint16_t& Month, uint16_t& Year) {
    const int M = ui::Rows() / 2;
    const int Slot = ui::SaveRect(31, M - 2, 20, 4);
    Date_T Date{Day, Month, Year};
    DateField Field = FIELD_DAY;
    ui::Frame(31, M - 2, 50, M + 1, Colors.InputWindow);
    ui::Write(33, M - 1, Lang("Day  Month  Year", "Tag  Monat  Jahr"), Colors.InputWindow);
    ui::Write(35, M - 2, Lang("Change date", "Datum \x84ndern"), Colors.InputHeader);
    ui::Write(36, M + 1, Lang("Cursor keys", "Pfeiltasten"), Colors.InputHeader);
    for (;;) {
        DrawDateFields(M, Date, Field);
        ui::ReadKey();
        const KeyCode_T Key = ui::Key();
        if (Key == KEY_RETURN) {
            ui::RestoreRect(Slot);
            Day = Date.Day;
            Month = Date.Month;
            Year = Date.Year;
            return true;
        }
        if (Key == KEY_ESC) {
            ui::RestoreRect(Slot);
            return false;
        }
        DateDialogKey(Key, Date, Field);
    }
}

} // namespace qv
