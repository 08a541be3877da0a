/*
 * Binds a grid to a data view through an adapter that wraps each cell entry in a captioned undo
 * step. The adapter writes the value and then hands the open step to FinishEntry, which a derived
 * grid can override to cancel it. Entries, row refreshes and changes of the row count all start
 * one timer, whose timeout emits ContentChanged.
 */
#include "views/rations/record_grid.h"

#include "controls/grid/editors/combo_editors.h"
#include "data/history/operation_manager.h"
#include "foundation/settings/config_info.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "platform/strings.h"

namespace kovalt {
namespace {

constexpr int kHintPause = 500;

} // namespace

class RecordGrid::StepAdapter : public TlmGridDBA
{
public:
    explicit StepAdapter(RecordGrid& owner)
        : m_owner(owner)
    {
    }

    void UpdateRowCount() override
    {
        TlmGridDBA::UpdateRowCount();
        // Starting a running timer restarts it, so a burst of changes ends in a single notice.
        m_owner.m_changeNotice.start();
    }

    void RefreshRow(int index) override
    {
        TlmGridDBA::RefreshRow(index);
        m_owner.m_changeNotice.start();
    }

protected:
    // The rules look at one entry at a time.
    bool PastesRowAsOneEdit() const override { return false; }

    void GridSetCellText(QPoint cell, QString& text) override
    {
        // Rows above the first data row hold no record, so no undo step is opened for them.
        if (cell.y() < FirstRow())
            return;
        // The caption is built before the write, which receives the text by reference.
        UndoStep step(m_owner.Project().OpManager(), m_owner.EntryCaption(cell, text));
        TlmGridDBA::GridSetCellText(cell, text);
        m_owner.FinishEntry(step);
        m_owner.m_changeNotice.start();
    }

private:
    RecordGrid& m_owner;
};

RecordGrid::RecordGrid(TKvProject& project, TlmDataView& view, const Setup& setup, QWidget* parent)
    : TWQGrid(parent)
    , m_project(project)
    , m_entryVerb(setup.entryVerb.toString())
    , m_adapter(std::make_unique<StepAdapter>(*this))
{
    setObjectName(setup.name.toString());
    SetHintPause(kHintPause);
    if (setup.fixedColWidth > 0)
        SetDefaultFixedColWidth(setup.fixedColWidth);
    else
        SetFixedColCount(0);

    m_changeNotice.setSingleShot(true);
    connect(&m_changeNotice, &QTimer::timeout, this, &RecordGrid::ContentChanged);
    m_adapter->OnGetDigits = [&project](Digit kind) { return project.Digits().GetDigit(kind); };
    m_adapter->Bind(*this, setup.columns);
    m_adapter->SetDataView(&view);
}

RecordGrid::~RecordGrid() = default;

void RecordGrid::KeepRows(TlmGridDBAOptions options)
{
    m_adapter->SetOptions(options);
    m_adapter->SetExtendRowCount(0);
}

void RecordGrid::CopyRows()
{
    // With 1 fixed row and 3 records the last record row is 3; a selection of rows 2 to 6 is cut
    // to end before row 4, leaving out blank rows. All columns are copied, whichever are selected.
    const int lastRecordRow = FixedRowCount() + m_adapter->RecordCount() - 1;
    CopyToClipboard({FixedColCount(), GetSelTop(), ColCount(), std::min(GetSelBottom(), lastRecordRow) + 1});
}

TWqComboBox* RecordGrid::MakeUnitEditor()
{
    auto* units = new TWqComboBox(this);
    units->addItems(GetConfigInfo().GetUnitList());
    return units;
}

void RecordGrid::FinishEntry(UndoStep& step)
{
    step.CancelIfEmpty();
}

QString RecordGrid::EntryCaption(QPoint cell, const QString& text) const
{
    const TlmGridColumn* column = m_adapter->ColumnAtGridCol(cell.x());
    // Only the part after the last bar names the column: A|B gives B.
    const QString title = column ? column->Title().Caption().section(u'|', -1) : QString();
    // One arg call fills all three places at once, so a %1 inside the entered text is not
    // replaced.
    return u"%1\"%2\"为%3"_s.arg(EntryVerb(cell), title, text);
}

} // namespace kovalt
