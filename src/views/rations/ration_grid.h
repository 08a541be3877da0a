#pragma once

#include "views/rations/entry_grid.h"

#include <optional>

namespace kovalt {

class TKvProjectRationLib;
class TKvRationRecord;
class TKvRCodeWqCellEdit;

/// The rations and quantity-price items of the current bill.
class RationGrid : public EntryGrid
{
    Q_OBJECT

public:
    explicit RationGrid(TKvProject& project, QWidget* parent = nullptr);

    void ApplyOptions();
    void ShowBasePrice(bool shown);

    TKvRationRecord* RowAt(int row) const { return RecordAt<TKvRationRecord>(row); }

signals:
    /// Something has been entered, and was not refused as a faulty expression.
    void EntryStored();
    /// The row is as it was.
    void ExpressionRefused(const QString& text);

private:
    void SetUpEditors();
    void SetUpEntries();
    void SetUpDisplay();
    QWidget* EditorFor(QPoint cell);
    QString EntryVerb(QPoint cell) const override;
    void FinishEntry(UndoStep& step) override;
    void BeginPaste(const CellRect& target, bool& allow);
    void MoveAfterEnter(QPoint& target) const;
    QString HintAt(QPoint cell) const;
    /// Null unless the row is a ration with a code, from a library that is attached.
    const TKvProjectRationLib* LibraryOf(const TKvRationRecord* row) const;
    QString WorkContent(const TKvRationRecord* row) const;

    TKvRCodeWqCellEdit* m_codeEditor = nullptr;
    TWqComboBox* m_feeKindEditor = nullptr;
    TWqComboBox* m_unitEditor = nullptr;
    TWqComboBox* m_typeEditor = nullptr;
    std::optional<QString> m_refusedExpression;
    bool m_pastesCodes = false;
};

} // namespace kovalt
