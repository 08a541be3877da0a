/*
 * Turns each cell entry of a project grid into one undo step, or into none if the entry is refused
 * or changes nothing. EntryAdapter wraps the storing of the text in the step and asks the grid for
 * the caption through EntryVerb and for the ending through FinishEntry, both of which subclasses
 * can override.
 */
#include "views/rations/entry_grid.h"

#include "controls/grid/editors/combo_editors.h"
#include "data/history/operation_manager.h"
#include "foundation/settings/config_info.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "views/common/step_adapter.h"

#include <QScopeGuard>

namespace kovalt {
namespace {

constexpr int kHintPause = 500;

} // namespace

class EntryGrid::EntryAdapter : public StepAdapter
{
public:
    explicit EntryAdapter(EntryGrid& owner)
        : StepAdapter([&owner] { emit owner.RecordsChanged(); })
        , m_owner(owner)
    {
    }

protected:
    // The rules look at one entry at a time.
    bool PastesRowAsOneEdit() const override { return false; }

    void GridSetCellText(QPoint cell, QString& text) override
    {
        if (cell.y() < FirstRow())
            return;
        // Comes first because it may rewrite the text, which both the caption and the stored value
        // use.
        WorkOutFigure(cell, text);
        // The caption is made before the entry is stored, while a blank row still has no record
        // and EntryVerb can tell a new row from a changed one.
        UndoStep step(m_owner.Project().OpManager(),
                      EntryStepCaption(m_owner.EntryVerb(cell), ColumnTitle(cell.x()), text));
        bool refused = false;
        const QMetaObject::Connection refusal = QObject::connect(
            &m_owner.Project().RationData(), &TKvRationData::EntryRefused, [&refused] { refused = true; });
        // The slot writes to a local variable, so the connection must end with this call, even
        // when storing throws.
        const auto forget = qScopeGuard([&refusal] { QObject::disconnect(refusal); });
        TlmGridDBA::GridSetCellText(cell, text);
        // On a blank row the refused entry has made a record by now.
        if (refused)
            step.Cancel();
        else
            m_owner.FinishEntry(step);
        NoteChange();
    }

private:
    EntryGrid& m_owner;
};

EntryGrid::EntryGrid(TKvProject& project, TlmDataView& view, const Setup& setup, QWidget* parent)
    : TWQGrid(parent)
    , m_project(project)
    , m_entryVerb(setup.entryVerb.toString())
    , m_adapter(std::make_unique<EntryAdapter>(*this))
{
    setObjectName(setup.name.toString());
    SetHintPause(kHintPause);
    if (setup.fixedColWidth > 0)
        SetDefaultFixedColWidth(setup.fixedColWidth);
    else
        SetFixedColCount(0);

    m_adapter->OnGetDigits = [&project](Digit kind) { return project.Digits().GetDigit(kind); };
    m_adapter->Bind(*this, setup.columns);
    m_adapter->SetDataView(&view);
}

// The handlers belong to subclasses that are gone by now.
EntryGrid::~EntryGrid()
{
    static_cast<GridEvents&>(*this) = {};
    // Follows the clearing of the handlers, so that ending the edit cannot call one of them. The
    // adapter still exists here, as members are destroyed after this body.
    Editor().Finish(EditResult::Discard);
}

void EntryGrid::KeepRows(TlmGridDBAOptions options)
{
    m_adapter->SetOptions(options);
    m_adapter->SetExtendRowCount(0);
}

void EntryGrid::CopyRows()
{
    // Leaves out selected blank rows. With 1 fixed row and 5 records the last record is in row 5,
    // so a selection of rows 3 to 8 copies 3 to 5; the end passed on is 6, one past the last.
    const int lastRecordRow = FixedRowCount() + m_adapter->RecordCount() - 1;
    CopyToClipboard({FixedColCount(), GetSelTop(), ColCount(), std::min(GetSelBottom(), lastRecordRow) + 1});
}

TWqComboBox* EntryGrid::MakeUnitEditor()
{
    auto* units = new TWqComboBox(this);
    units->addItems(GetConfigInfo().GetUnitList());
    return units;
}

void EntryGrid::FinishEntry(UndoStep& step)
{
    step.CancelIfEmpty();
}

} // namespace kovalt
