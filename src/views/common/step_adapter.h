#pragma once

#include "controls/adapters/grid_adapter.h"

#include <QTimer>

#include <functional>

namespace kovalt {

/// The base of the adapters that make each entry an undo step. A subclass decides which entries deserve one.
class StepAdapter : public TlmGridDBA
{
public:
    /// `recordsChanged` is called from the event loop, once for any number of changes of the rows.
    explicit StepAdapter(std::function<void()> recordsChanged);

    void UpdateRowCount() override;
    void RefreshRow(int index) override;

protected:
    void NoteChange();
    /// Without the headings above it; empty for a column that shows no field.
    QString ColumnTitle(int gridCol) const;

private:
    QTimer m_changeNotice;
};

/// The usual caption of an entry's step: 修改配比"调整配合比"为6.
QString EntryStepCaption(const QString& verb, const QString& title, const QString& text);

} // namespace kovalt
