#pragma once

#include "interchange/clipboard/block_file.h"
#include "model/bills/page/sheet_paste.h"

#include <QDialog>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace kovalt {

/// Who asks. Only what comes from the clipboard can be pasted as text, or without its quantities.
enum class PasteSource { File = 1, Clipboard = 2, Library = 3 };

/// Asks where bills are to be inserted, and shows what a block holds if asked to.
class TKvBillsInsPosForm : public QDialog
{
    Q_OBJECT

public:
    explicit TKvBillsInsPosForm(PasteSource source, const BlockPreview* preview = nullptr, QWidget* parent = nullptr);

    PasteChoice Choice() const;

private:
    QWidget* CreatePreview(const BlockPreview& preview);
    void KeepOnScreen();
    void ShowRationsOf(const QTreeWidgetItem* bill);

    QRadioButton* m_asTree;
    QButtonGroup* m_positions;
    QCheckBox* m_zeroQuantities;
    QTreeWidget* m_rations = nullptr;
    BlockPreview m_preview;
};

/// Nothing when the user cancels.
std::optional<PasteChoice> AskPastePosition(PasteSource source, QWidget* parent, const BlockPreview* preview = nullptr);

} // namespace kovalt
