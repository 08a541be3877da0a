#pragma once

#include "views/resources/pane_parts.h"

#include <QDialog>

class QDialogButtonBox;
class QLineEdit;

namespace kovalt {

/// A dialog that stores the open cell edits of its grids, and does its work, before it closes with OK.
class EntryDialog : public QDialog
{
public:
    void accept() override;

protected:
    EntryDialog(const QString& title, QWidget* parent);

    /// The accepting button and 取消.
    QDialogButtonBox* MakeButtons(const QString& acceptCaption = QStringLiteral("确定"));
    QPushButton* MakeButton(const QString& caption, const std::function<void()>& work);
    /// False, or an exception, keeps the dialog open.
    virtual bool Commit() { return true; }
};

/// Lets only those characters into the edit that the filter keeps, as it leaves them.
void FilterKeys(QLineEdit& edit, bool (*filter)(QChar&));

} // namespace kovalt
