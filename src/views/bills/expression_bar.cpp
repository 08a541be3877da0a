/*
 * Edits the text of the grid's current cell in a line above the grid. LoadCell notes the record,
 * the column and the text it loaded; a text that differs from m_loaded is typing not yet stored.
 * Enter, the apply button or leaving the line stores it, while Escape and the cancel button load
 * the cell again. Storing goes to the noted record, even when the current cell has moved on
 * meanwhile.
 */
#include "views/bills/expression_bar.h"

#include "controls/adapters/grid_adapter.h"
#include "foundation/messages/guarded.h"
#include "platform/strings.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace kovalt {

ExpressionBar::ExpressionBar(TlmCustomGridDBA& adapter, QAction* openEditor, QWidget* parent)
    : QWidget(parent)
    , m_adapter(adapter)
    , m_edit(new QLineEdit(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    auto* open = new QToolButton(this);
    open->setDefaultAction(openEditor);
    open->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    open->setAutoRaise(true);
    open->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(open);
    // AddButton puts the button into layout(), so the layout has to exist by now, and the order of
    // the calls is the order on screen.
    m_apply = AddButton(u"dialog-ok-apply"_s, u"应用"_s, &ExpressionBar::Apply);
    m_cancel = AddButton(u"dialog-cancel"_s, u"取消"_s, &ExpressionBar::Discard);
    layout->addWidget(m_edit);

    m_edit->setObjectName(u"edtBillsExprs"_s);
    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::returnPressed, this, &ExpressionBar::Apply);
    connect(adapter.Grid(), &TWQGrid::SelectionChanged, this, &ExpressionBar::FollowCurrentCell);
    SetTyping(false);
    LoadCell();
}

QToolButton* ExpressionBar::AddButton(const QString& icon, const QString& hint, void (ExpressionBar::*run)())
{
    auto* button = new QToolButton(this);
    button->setIcon(QIcon::fromTheme(icon));
    button->setText(hint);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    // A button that took the focus would make the line lose it, and eventFilter would store the
    // text before Discard could drop it.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::clicked, this, run);
    layout()->addWidget(button);
    return button;
}

void ExpressionBar::FollowCurrentCell()
{
    // In the middle of a change of rows, the current cell is not to be trusted: it is followed once the change is
    // done, or the bar would go on showing the cell that was current before.
    if (!m_adapter.Grid()->IsUpdating()) {
        FollowCell();
        return;
    }
    // Several selection changes during one update queue a single call: the first sets the flag,
    // the later ones return here.
    if (std::exchange(m_followLater, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_followLater = false;
            if (!m_adapter.Grid()->IsUpdating())
                FollowCell();
        },
        Qt::QueuedConnection);
}

void ExpressionBar::FollowCell()
{
    // An unchanged text means that nothing was typed. Otherwise the typing and its noted cell stay
    // as they are.
    if (m_edit->text() == m_loaded)
        LoadCell();
}

void ExpressionBar::LoadCell()
{
    TWQGrid& grid = *m_adapter.Grid();
    m_col = grid.GetCurrentCol();
    m_record = m_adapter.RecordAtRow(grid.GetCurrentRow());
    const TlmGridColumn* column = m_adapter.ColumnAtGridCol(m_col);
    const bool hasText = m_record && column && column->EditType() != TlmGridEditType::lgeCheckBox;
    const QString text = hasText ? grid.GetCellText(grid.Selection().Current(), CellText::Value) : QString();
    // Setting an equal text would still move the cursor and drop the undo history of the line.
    if (text != m_edit->text())
        m_edit->setText(text);
    // Read back from the line, so that the comparison in FollowCell holds even if the line altered
    // the text.
    m_loaded = m_edit->text();
    m_edit->setEnabled(hasText && grid.GetCurrentCell().CanEdit());
}

void ExpressionBar::StorePendingText()
{
    // A message about the text takes the focus away, and must not store it a second time.
    const QString text = m_edit->text();
    // With "2" loaded and "2*3" typed, m_loaded becomes "2*3" and the code goes on; a second call
    // then finds both equal and returns.
    if (std::exchange(m_loaded, text) == text)
        return;
    // The row is looked up again by record, since rows may have moved since the load. If the
    // record is gone, the typed text is dropped and the current cell is loaded.
    if (const int row = m_adapter.RowOfRecord(m_record.get()); row >= 0)
        RunGuarded([&] { m_adapter.Grid()->GetCell(m_col, row).SetValueText(text); });
    LoadCell();
}

void ExpressionBar::Apply()
{
    StorePendingText();
    m_adapter.Grid()->setFocus();
}

void ExpressionBar::Discard()
{
    LoadCell();
    m_adapter.Grid()->setFocus();
}

void ExpressionBar::SetTyping(bool typing)
{
    m_apply->setEnabled(typing);
    m_cancel->setEnabled(typing);
}

bool ExpressionBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // Closes the grid's own editor first, so that FollowCell reads the cell after that edit
        // has ended.
        m_adapter.Grid()->SetEditing(false);
        FollowCell();
        SetTyping(true);
    } else if (event->type() == QEvent::FocusOut && LeavesEdit(*static_cast<QFocusEvent*>(event))) {
        SetTyping(false);
        StorePendingText();
    } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Discard makes the text equal to m_loaded before it moves the focus, so the FocusOut that
        // follows stores nothing. Returning true keeps Escape from going any further.
        Discard();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kovalt
