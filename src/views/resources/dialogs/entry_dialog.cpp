/*
 * Closes a dialog in a fixed order: open cell edits are stored first, so that Commit sees them,
 * and a failed save or a false Commit leaves the dialog open.
 */
#include "views/resources/dialogs/entry_dialog.h"

#include "controls/grid/editors/cell_editor.h"
#include "controls/grid/grid.h"

namespace kovalt {

EntryDialog::EntryDialog(const QString& title, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(title);
}

void EntryDialog::accept()
{
    RunGuarded([this] {
        for (TWQGrid* grid : findChildren<TWQGrid*>()) {
            if (!grid->IsEditing())
                continue;
            grid->SetEditing(false);
            if (grid->Editor().SaveFailed())
                return;
        }
        if (Commit())
            QDialog::accept();
    });
}

} // namespace kovalt
