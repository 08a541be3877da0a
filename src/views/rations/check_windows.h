#pragma once

#include "controls/adapters/grid_adapter.h"
#include "data/dataset/record_table.h"
#include "model/rations/ration_record.h"

#include <QDialog>

class QDialogButtonBox;

namespace kovalt {

class ProjectFrame;

/// A window that stays above the main one and lists copies of some rations of one project. It frees itself when it is
/// closed, and closes with that project.
class RationListWindow : public QDialog
{
    Q_OBJECT

public:
    /// Lists the rations of that project from now on.
    void Follow(ProjectFrame& frame);
    bool IsEmpty() const { return m_rows.RecordCount() == 0; }

protected:
    RationListWindow(const QString& explanation, std::span<const GridColumn> columns, QWidget* parent);

    ProjectFrame& Frame() const { return *m_frame; }
    TWQGrid& Grid() const { return *m_grid; }
    RecordRange<TKvRationRecord> Rows() const { return m_rows.Records(); }
    const TKvRationRecord* RowAt(int gridRow) const { return m_adapter.RecordAtRow<TKvRationRecord>(gridRow); }
    void AddButton(const QString& caption, std::function<void()> run);
    void ShowRows(std::span<TKvRationRecord* const> rations);

    virtual void Fill() = 0;
    /// The row's bill exists.
    virtual void Locate(const TKvRationRecord& row) = 0;

private:
    void LocateCurrent();

    ProjectFrame* m_frame = nullptr;
    QMetaObject::Connection m_closing;
    TWQGrid* m_grid;
    QDialogButtonBox* m_buttons;
    RecordTable<TKvRationRecord> m_rows;
    TlmDataView m_view{&m_rows};
    TlmGridDBA m_adapter;
};

/// The rations that have no resources.
class TCheckNullRationForm : public RationListWindow
{
    Q_OBJECT

public:
    explicit TCheckNullRationForm(QWidget* parent);

private:
    void Fill() override;
    void Locate(const TKvRationRecord& row) override;
};

/// The rations, items and equipment whose quantity is 0.
class TShowRationsZeroQuantityForm : public RationListWindow
{
    Q_OBJECT

public:
    explicit TShowRationsZeroQuantityForm(QWidget* parent);

private:
    void Fill() override;
    void Locate(const TKvRationRecord& row) override;
    void DeleteListed();
};

} // namespace kovalt
