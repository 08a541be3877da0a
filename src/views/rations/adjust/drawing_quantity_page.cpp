/*
 * Shows the drawing quantities in an editable grid, under a toolbar whose buttons stand in for
 * commands of the frame. The commands are looked up by id in the frame's command table, both for
 * the buttons and for the grid's menu. The grid refuses formulas it can't read and words its own
 * undo steps. One key combination is kept back from the application's shortcuts and ends in
 * CopySelection, which has the model write the selected cells as text.
 */
#include "views/rations/adjust/drawing_quantity_page.h"

#include "controls/grid/editors/combo_editors.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/text/input_filters.h"
#include "model/bills/bills_data.h"
#include "model/bills/drawing_quantities.h"
#include "model/project/project.h"
#include "platform/strings.h"
#include "views/common/command_table.h"
#include "views/common/edit_steps.h"
#include "views/common/project_frame.h"
#include "views/rations/entry_grid.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QToolBar>
#include <QVBoxLayout>

namespace kovalt {
namespace {

constexpr GridColumn kColumns[] = {
    {.field = "Name", .title = u"名称", .width = 190},
    {.field = "Units", .title = u"单位", .width = 60, .align = Qt::AlignHCenter, .edit = TlmGridEditType::lgeComboBox},
    {.field = "DQuantity1", .title = u"设计数量", .width = 90, .align = Qt::AlignRight},
    {.field = "MemoContext", .title = u"图号及备注", .width = 170},
};

constexpr QKeyCombination kCopyKeys = Qt::CTRL | Qt::SHIFT | Qt::Key_C;

class DrawingQuantityGrid : public EntryGrid
{
public:
    explicit DrawingQuantityGrid(TKvProject& project)
        : EntryGrid(project, project.BillsData().DrawingQuantities().lmvDrawingQuantity(),
                    {u"zgDrawingQuantity", kColumns, u"修改图纸工程量"})
    {
        // MakeUnitEditor runs once, when the lambda is created, and every Units cell gets that
        // same editor.
        OnGetCellEditor = [this, units = MakeUnitEditor()](QPoint cell, QWidget*& control) {
            if (FieldAt(cell.x()) == u"Units")
                control = units;
        };
        // Before a blank row has become a line.
        OnCellTextChanging = [this](QPoint cell, QString& text, bool& accept) {
            // The check works on a copy, so whatever NormalizeFormulaText does to its argument,
            // the typed text stays as it was. Other columns are accepted before the formula is
            // looked at.
            QString formula = text;
            accept = FieldAt(cell.x()) != u"DQuantity1" || NormalizeFormulaText(formula);
            if (!accept)
                ShowWarningMessage(u"输入的计算式不正确！"_s);
        };
        auto* steps = new EditSteps(this);
        steps->insert = u"插入图纸工程量"_s;
        steps->beforeDelete = [this] {
            // The name is read only for a single row; with several selected the step gets a
            // general caption.
            return HasSeveralSelected()
                       ? u"删除多条图纸工程量"_s
                       : u"删除图纸工程量\"%1\""_s.arg(RecordAt<TKvDrawingQuantityRecord>(GetCurrentRow())->Name());
        };
    }

protected:
    // Elsewhere these keys copy bills.
    bool event(QEvent* event) override
    {
        // Qt sends ShortcutOverride before it looks for a matching shortcut. Accepting it makes
        // the combination arrive as an ordinary key press, which the page's OnKeyDown then
        // handles. Without this a shortcut on the same keys would take it.
        if (event->type() != QEvent::ShortcutOverride || static_cast<QKeyEvent*>(event)->keyCombination() != kCopyKeys)
            return EntryGrid::event(event);
        event->accept();
        return true;
    }
};

/// A button for a command, under a caption shorter than that of its menu item.
void AddButton(QToolBar& bar, CommandTable& commands, QStringView id, const QString& caption)
{
    QAction* command = commands.Action(id);
    // An id without an action in the table simply leaves its button out.
    if (!command)
        return;
    // The button is an action of its own, because the command keeps its longer menu caption. Its
    // enabled state is copied once here, since enabledChanged reports only later changes.
    QAction* button = bar.addAction(caption, command, &QAction::trigger);
    button->setEnabled(command->isEnabled());
    QObject::connect(command, &QAction::enabledChanged, button, &QAction::setEnabled);
}

} // namespace

DrawingQuantityPage::DrawingQuantityPage(ProjectFrame& frame, QWidget* parent)
    : QWidget(parent)
    , m_project(frame.Project())
    , m_grid(new DrawingQuantityGrid(m_project))
    , m_nextRation(new QCheckBox(u"下一条定额"_s))
{
    CommandTable& commands = frame.Commands();
    const QString item = m_project.GetItemCaption();
    auto* bar = new QToolBar;
    AddButton(*bar, commands, u"actnFillCurRationQty", u"填定额量"_s);
    AddButton(*bar, commands, u"actnAddlCurRationQa", u"加定额量"_s);
    bar->addSeparator();
    AddButton(*bar, commands, u"actnFillDrawingQuantityToBillsQuantity", u"填%1量"_s.arg(item));
    AddButton(*bar, commands, u"actnAddDrawingQuantityToBillsQuantity", u"加%1量"_s.arg(item));
    bar->addSeparator();
    m_nextRation->setChecked(true);
    bar->addWidget(m_nextRation);

    commands.AttachMenu(*m_grid,
                        {u"actnGridInsert", u"actnGridDelete", kSeparator, u"actnGridCopy", u"actCopyDrawQuantity",
                         u"actnGridPaste", kSeparator, u"actnFillCurRationName", u"actnFillCurRationQty",
                         u"actnAddlCurRationQa", kSeparator, u"actnFillDrawingQuantityToBillsQuantity",
                         u"actnAddDrawingQuantityToBillsQuantity", kSeparator, u"actnClearZeroDrawingQuantity"});
    m_grid->OnKeyDown = [this](int& key, Qt::KeyboardModifiers modifiers) {
        // The counterpart of the grid's event override: the keys reach this handler only because
        // the shortcut was held off there. The key is set to 0 before the copy.
        if (QKeyCombination(modifiers, static_cast<Qt::Key>(key)) == kCopyKeys) {
            key = 0;
            CopySelection();
        }
    };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_grid, 1);
    // Focus given to the page goes on to the grid, so the keys work at once.
    setFocusProxy(m_grid);
}

bool DrawingQuantityPage::HasCurrentLine() const
{
    return m_grid->HasCurrentRecord();
}

bool DrawingQuantityPage::IsNextRationChecked() const
{
    return m_nextRation->isChecked();
}

void DrawingQuantityPage::CopySelection() const
{
    // The right and bottom of the range lie one past the last selected cell, hence the strict
    // comparison below and the 1 taken off the last row.
    const CellRect range = m_grid->Selection().Range();
    QStringList fields;
    for (int col = range.left; col < range.right; ++col)
        fields << m_grid->FieldAt(col);
    const int firstRow = m_grid->FixedRowCount();
    // Grid rows count the fixed rows, record rows don't. With one fixed row and grid rows 2 and 3
    // selected, top is 2 and bottom is 4, which gives records 1 to 2.
    QGuiApplication::clipboard()->setText(m_project.BillsData().DrawingQuantities().CellsAsText(
        range.top - firstRow, range.bottom - 1 - firstRow, fields));
}

} // namespace kovalt
