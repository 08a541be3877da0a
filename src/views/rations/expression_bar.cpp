/*
 * Shows the value of the grid's current cell in a line edit and writes changed text back to that
 * cell. The grid drives the bar through signals: new content or another selection reloads the
 * text, and a refused expression comes back through ShowError. From then on m_errorPending keeps
 * the refused text in red and holds the grid on its cell until a valid text is stored or the error
 * is cleared. Apply and Leave both write through Write, while Cancel drops the text and shows the
 * cell's own value again.
 */
#include "views/rations/expression_bar.h"

#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "model/project/project.h"
#include "model/rations/editing/row_permissions.h"
#include "model/rations/ration_data.h"
#include "platform/strings.h"
#include "views/rations/ration_grid.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>

namespace kovalt {
namespace {

const QString kFaultyExpression = u"输入的计算式不正确，请重新输入。"_s;

bool TakesExpression(QStringView field)
{
    return field == u"Quantity" || field == u"BuildingUnitPrice";
}

} // namespace

ExpressionBar::ExpressionBar(TKvProject& project, RationGrid& grid, QWidget* parent)
    : QToolBar(parent)
    , m_project(project)
    , m_grid(grid)
    , m_edit(new QLineEdit)
{
    setIconSize({16, 16});
    AddButtons();
    m_edit->setObjectName(u"edtBillsExprs"_s);
    m_edit->installEventFilter(this);
    addWidget(m_edit);
    connect(m_edit, &QLineEdit::returnPressed, this, &ExpressionBar::Apply);
    connect(m_edit, &QLineEdit::textEdited, this, [this] { SetTextColor({}); });
    FollowGrid();
    ShowCell();
}

void ExpressionBar::AddButtons()
{
    m_buttons << addAction(QIcon::fromTheme(u"dialog-ok-apply"_s), u"应用"_s, this, &ExpressionBar::Apply)
              << addAction(QIcon::fromTheme(u"dialog-cancel"_s), u"取消"_s, this, &ExpressionBar::Cancel);
    for (const auto& [text, hint] : {std::pair{u"QDL"_s, u"清单数量QDL"_s}, {u"("_s, u"("_s}, {u")"_s, u")"_s}}) {
        // The text is captured by value because the button outlives the list that the loop runs
        // over. Focus comes first, so that UpdateButtons sees the bar being edited; insert then
        // replaces the selection or adds at the cursor.
        m_buttons << addAction(text, this, [this, typed = text] {
            m_edit->setFocus();
            m_edit->insert(typed);
        });
        m_buttons.last()->setToolTip(hint);
    }
}

void ExpressionBar::FollowGrid()
{
    // A reload would overwrite text that is half typed or has been refused, so content changes are
    // ignored in both states.
    const auto showUnlessBusy = [this] {
        if (!m_errorPending && !(m_edit->hasFocus() && m_edit->isModified()))
            ShowCell();
    };
    connect(&m_grid, &RecordGrid::ContentChanged, this, showUnlessBusy);
    // What has been typed for one cell must not reach another.
    connect(&m_grid, &TWQGrid::SelectionChanged, this, [this] {
        // With an error pending, the refused text stays as long as the current field takes
        // expressions. Otherwise the bar returns to showing the cell.
        if (!m_errorPending || !TakesExpression(m_grid.CurrentField()))
            ClearError();
    });
    connect(&m_grid, &RationGrid::EntryStored, this, &ExpressionBar::ClearError);
    connect(&m_grid, &RationGrid::ExpressionRefused, this, &ExpressionBar::ShowError);
    connect(&m_project.RationData(), &TKvRationData::Changed, this, &ExpressionBar::ClearError);

    m_grid.OnCurrentChanging = [this](QPoint, bool& allow) {
        // The test uses the field that is current in the grid, not the point passed in. The cell
        // with the refused expression therefore cannot be left, and the tooltip at the bar tells
        // why.
        allow = !m_errorPending || !TakesExpression(m_grid.CurrentField());
        if (!allow)
            QToolTip::showText(m_edit->mapToGlobal(QPoint(0, m_edit->height() / 2)),
                               u"<nobr><font color=red size=+1>%1</font></nobr>"_s.arg(kFaultyExpression), m_edit);
    };
    m_grid.OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Escape && m_errorPending)
            ClearError();
    };
}

bool ExpressionBar::CanEditCell() const
{
    const QString field = m_grid.CurrentField();
    const bool offered = field == u"Code" || field == u"Name" || TakesExpression(field);
    // The record count is tested before RowAt, so an empty grid ends the test there.
    return offered && m_grid.Adapter().RecordCount() > 0 &&
           CanEditRationCell(m_project, m_grid.RowAt(m_grid.GetCurrentRow()), field);
}

QString ExpressionBar::CurrentText() const
{
    return m_grid.GetCellText(m_grid.Selection().Current(), CellText::Value);
}

void ExpressionBar::ShowCell()
{
    // A cell that shows no text, such as a tick box, leaves the bar empty.
    const bool isTick = !m_grid.GetCurrentCell().ShowsText();
    m_edit->setText(isTick ? QString() : CurrentText());
    m_edit->setEnabled(CanEditCell());
    UpdateButtons();
}

void ExpressionBar::UpdateButtons()
{
    const bool editing = (m_edit->hasFocus() || m_errorPending) && !m_project.RationData().IsApportionMode();
    for (QAction* button : std::as_const(m_buttons))
        button->setEnabled(editing);
}

void ExpressionBar::SetTextColor(const QColor& color)
{
    // An invalid colour leaves this palette empty, and the edit goes back to its inherited
    // colours.
    QPalette colors;
    if (color.isValid())
        colors.setColor(QPalette::Text, color);
    m_edit->setPalette(colors);
}

bool ExpressionBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_edit)
        return QToolBar::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        Cancel();
        // Escape is consumed here; the focus events below still reach the edit.
        return true;
    }
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a popup, such as the context menu, is not the end
        // of editing, so nothing is written then.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Leave();
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        UpdateButtons();
    return false;
}

void ExpressionBar::Apply()
{
    const QString text = NormalizeQuantityExpression(m_edit->text());
    // A refused text has its modified flag cleared by setText, so the pending error is tested too;
    // pressing Enter again tries the same text once more.
    if (m_edit->isModified() || m_errorPending)
        Write(text);
    if (!m_errorPending)
        m_grid.setFocus();
}

void ExpressionBar::Cancel()
{
    ClearError();
    m_grid.setFocus();
}

void ExpressionBar::Leave()
{
    const QString text = NormalizeQuantityExpression(m_edit->text());
    // While an error is pending, text that is still invalid is not written, which spares the user
    // the same warning at each loss of focus.
    if (m_edit->isModified() && (!m_errorPending || IsValidQuantityExpression(m_project, text)))
        Write(text);
}

void ExpressionBar::Write(const QString& text)
{
    // A message box takes the focus, and must not make the text be written again.
    m_edit->setModified(false);
    // Cleared before the cell is set, so that afterwards the flag tells whether this very text was
    // refused: ShowError sets it again during the call.
    m_errorPending = false;
    RunGuarded([&] { m_grid.GetCurrentCell().SetValueText(text); });
    if (!m_errorPending)
        ClearError();
}

void ExpressionBar::ShowError(const QString& text)
{
    // Set before the message box opens, because the box takes the focus and the handlers that run
    // meanwhile must already see the error.
    m_errorPending = true;
    ShowWarningMessage(kFaultyExpression);
    m_edit->setEnabled(true);
    m_edit->setText(text);
    SetTextColor(Qt::red);
    UpdateButtons();
    // The cell's editor, which is closing, hands the focus to the grid first.
    QTimer::singleShot(0, this, [this] {
        // The error may have been cleared before the timer fires, and then the focus stays where
        // it is.
        if (m_errorPending)
            m_edit->setFocus();
    });
}

void ExpressionBar::ClearError()
{
    if (std::exchange(m_errorPending, false))
        QToolTip::hideText();
    SetTextColor({});
    ShowCell();
}

} // namespace kovalt
