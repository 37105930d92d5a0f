#include "config/colors.h"
#include "foundation/dialogs.h"

namespace qv {

void ApplyDialogColors() {
    SetErrorColor(Colors.ErrorWindow);
    SetInputColors(Colors.InputHeader, Colors.InputWindow, Colors.InputInput);
    SetSelectColors(Colors.ChooseHeader, Colors.ChooseWindow, Colors.ChooseItem, Colors.ChooseBar);
    SetNotesColor(Colors.NotesWindow);
}

} // namespace qv
