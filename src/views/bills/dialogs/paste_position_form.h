#pragma once

#include "model/bills/page/sheet_paste.h"

#include <QDialog>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QRadioButton;

namespace kovalt {

/// Only what comes from the clipboard can be pasted as text, or without its quantities.
enum class PasteSource { File, Clipboard };

/// Asks where bills are to be inserted.
class TKvBillsInsPosForm : public QDialog
{
    Q_OBJECT

public:
    explicit TKvBillsInsPosForm(PasteSource source, QWidget* parent = nullptr);

    PasteChoice Choice() const;

private:
    QRadioButton* m_asTree;
    QButtonGroup* m_positions;
    QCheckBox* m_zeroQuantities;
};

/// Nothing when the user cancels.
std::optional<PasteChoice> AskPastePosition(PasteSource source, QWidget* parent);

} // namespace kovalt
