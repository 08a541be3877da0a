/*
 * Binds a grid to a data view through an adapter and adds undo steps, row locks, choice lists and
 * field editors. Text typed in a cell passes through EntryAdapter, which wraps the write in a
 * captioned step once NameSteps has supplied a history. Editors and choices are kept by field
 * name, so they do not depend on column positions. A new grid allows no edits until the adapter
 * gets options, for example from AllowRows.
 */
#include "views/resources/record_grid.h"

#include "controls/grid/editors/combo_editors.h"
#include "data/history/operation_manager.h"
#include "platform/strings.h"
#include "views/common/edit_steps.h"
#include "views/common/step_adapter.h"

#include <QAbstractItemView>

namespace kovalt {
namespace {

constexpr int kBlankRows = 5;
constexpr int kRowNumberWidth = 30;
constexpr int kListMargin = 28;

} // namespace

// Puts the writing of a cell into an undo step and passes changes of the records on as the owner's
// RecordsChanged signal.
class RecordGrid::EntryAdapter : public StepAdapter
{
public:
    explicit EntryAdapter(RecordGrid& owner)
        : StepAdapter([&owner] { emit owner.RecordsChanged(); })
        , m_owner(owner)
    {
    }

protected:
    void GridSetCellText(QPoint cell, QString& text) override
    {
        // Without a history, or outside the cells of records, the text is written with no step.
        if (!m_owner.m_history || !ColumnAtGridCol(cell.x()) || cell.y() < FirstRow()) {
            TlmGridDBA::GridSetCellText(cell, text);
            return;
        }
        // Has to come before the caption, which is built from the text as this call leaves it.
        WorkOutFigure(cell, text);
        const RecordPtr record = RecordAtRow(cell.y());
        const QString caption = m_owner.m_stepCaption({record.get(), ColumnTitle(cell.x()), text});
        // A pasted row is one edit of its record, of which a cell cannot be taken back alone.
        if (m_owner.IsPasting()) {
            m_owner.m_history->BeginOperation(caption);
            TlmGridDBA::GridSetCellText(cell, text);
            return;
        }
        const auto state = [&] {
            // The row of the record is looked up at each call, because the write may move it. A
            // blank row has no record yet, so there a new entry shows in the count, say from 3 to
            // 4.
            return std::pair(RecordCount(),
                             m_owner.GetCellText({cell.x(), record ? RowOfRecord(record.get()) : 0}, CellText::Value));
        };
        const auto before = state();
        UndoStep step(*m_owner.m_history, caption);
        TlmGridDBA::GridSetCellText(cell, text);
        // An entry that changes nothing, such as 5 typed over 5, leaves no step to undo.
        if (state() == before)
            step.Cancel();
    }

private:
    RecordGrid& m_owner;
};

RecordGrid::RecordGrid(std::span<const GridColumn> columns, TlmDataView& view, FixedColumn fixed, QWidget* parent)
    : TWQGrid(parent)
    , m_adapter(std::make_unique<EntryAdapter>(*this))
{
    SetFixedColCount(fixed == FixedColumn::None ? 0 : 1);
    SetOption(goFixedColShowNo, fixed == FixedColumn::RowNumbers);
    if (fixed == FixedColumn::RowNumbers)
        SetColWidth(0, kRowNumberWidth);
    m_adapter->SetOptions({});
    m_adapter->SetExtendRowCount(1);
    m_adapter->SetColumnsIncludeFixedCol(fixed == FixedColumn::FirstField);
    m_adapter->Bind(*this, columns);
    m_adapter->SetDataView(&view);

    OnGetCellEditor = [this](QPoint cell, QWidget*& control) {
        if (const auto editor = m_editors.find(FieldAt(cell)); editor != m_editors.end())
            control = editor->second;
    };
    OnEditorLoadCell = std::bind_front(&RecordGrid::LoadChoices, this);
}

RecordGrid::~RecordGrid()
{
    // The order matters: the open editor is discarded so that it writes nothing more, the
    // callbacks are cleared because they capture this object, and then the adapter goes while the
    // grid it is bound to still exists.
    Editor().Finish(EditResult::Discard);
    static_cast<GridEvents&>(*this) = {};
    m_adapter.reset();
}

void RecordGrid::AllowRows()
{
    // Turns on editing, inserting and deleting, with five blank rows below the records for new
    // entries.
    m_adapter->SetOptions(aoAllowEdit | aoAllowInsert | aoAutoInsert | aoAllowDelete);
    m_adapter->SetExtendRowCount(kBlankRows);
}

void RecordGrid::NameSteps(TlmOperationManager& history, std::function<QString(const Entry&)> caption)
{
    // Only the address is kept, so the history must outlive the editing in this grid.
    m_history = &history;
    m_stepCaption = std::move(caption);
}

void RecordGrid::NameRows(const QString& noun)
{
    auto* steps = new EditSteps(this);
    steps->insert = u"插入"_s + noun;
    // Worked out at the time of deletion, while the row still exists, so that its text in column 1
    // can name the step.
    steps->beforeDelete = [this, noun] { return u"删除"_s + noun + GetCellText({1, GetCurrentRow()}); };
}

void RecordGrid::LockUnless(const CellRule& rule)
{
    // One rule decides both editing and colour, so a locked cell also looks locked. The rule gets
    // null for a blank row, and such rows are not coloured.
    OnCellCanEdit = [this, rule](QPoint cell, bool& allow) {
        allow = rule(m_adapter->RecordAtRow(cell.y()), FieldAt(cell));
    };
    OnCellGetColor = [this, rule](QPoint cell, QColor& color) {
        const TlmDataRecord* record = m_adapter->RecordAtRow(cell.y());
        if (record && cell.x() >= FixedColCount() && !rule(record, FieldAt(cell)))
            color = kLockedColor;
    };
}

void RecordGrid::SetChoices(const QString& field, std::function<QStringList()> choices, Typing typing)
{
    auto* combo = new TWqComboBox(this);
    combo->setEditable(typing == Typing::Free);
    combo->setMaxVisibleItems(16);
    // The function is kept, not its result; LoadChoices calls it each time the editor is loaded.
    m_choices[field] = std::move(choices);
    (*m_adapter)[field].SetEditType(TlmGridEditType::lgeComboBox);
    SetEditor(field, combo);
}

void RecordGrid::SetEditor(const QString& field, QWidget* editor)
{
    // The grid becomes the parent and so deletes the editor with itself; it stays hidden until a
    // cell needs it.
    editor->setParent(this);
    editor->hide();
    m_editors[field] = editor;
}

void RecordGrid::LoadChoices(QPoint cell, QWidget* control)
{
    const auto choices = m_choices.find(FieldAt(cell));
    auto* combo = qobject_cast<TWqComboBox*>(control);
    if (!combo || choices == m_choices.end())
        return;
    combo->clear();
    // The list is filled before the cell is loaded, so its text can meet the current choices. The
    // popup is made as wide as its longest entry plus a margin, even if the column is narrow.
    combo->addItems(choices->second());
    combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) + kListMargin);
    combo->LoadCell(GetCellAt(cell));
}

void RecordGrid::DeleteCurrent()
{
    // Closes the editor before its record goes. On a blank row there is no record, and nothing is
    // deleted.
    SetEditing(false);
    if (TlmDataRecord* record = m_adapter->RecordAtRow(GetCurrentRow()))
        m_adapter->DataView()->DeleteRecord(record);
}

QString EntryCaption(const QString& verb, const RecordGrid::Entry& entry)
{
    return EntryStepCaption(verb, entry.title, entry.text);
}

} // namespace kovalt
