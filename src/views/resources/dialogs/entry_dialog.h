#pragma once

#include "views/common/form_helpers.h"
#include "views/resources/pane_parts.h"

#include <QDialog>

namespace kovalt {

/// A dialog that stores the open cell edits of its grids, and does its work, before it closes with OK.
class EntryDialog : public QDialog
{
public:
    void accept() override;

protected:
    EntryDialog(const QString& title, QWidget* parent);

    /// False, or an exception, keeps the dialog open.
    virtual bool Commit() { return true; }
};

} // namespace kovalt
