/*
 * Mirrors the ration grid's current cell in a line edit and writes the edited text back through
 * that cell. A refused expression comes back by the grid's signal to ShowError, which keeps the
 * text here and sets m_errorPending; while that flag is set, the cursor is held on an expression
 * cell and record changes do not overwrite the text. ClearError ends that state and reloads the
 * cell. The bar occupies two callbacks of the grid and releases them in its destructor, so the
 * grid must outlive it.
 */
#include "views/rations/ration_expression_bar.h"

#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "model/project/project.h"
#include "model/rations/editing/row_permissions.h"
#include "model/rations/ration_data.h"
#include "platform/strings.h"
#include "views/rations/ration_grid.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QToolTip>

namespace kovalt {
namespace {

const QString kFaultyExpression = u"输入的计算式不正确，请重新输入。"_s;

// A refusal in these fields holds the cursor on the cell; in another field the user may move on,
// which drops the refused text.
bool TakesExpression(QStringView field)
{
    return field == u"Quantity" || field == u"BuildingUnitPrice";
}

} // namespace

RationExpressionBar::RationExpressionBar(TKvProject& project, RationGrid& grid, QWidget* parent)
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
    connect(m_edit, &QLineEdit::returnPressed, this, &RationExpressionBar::Apply);
    // Typing takes away the red, but m_errorPending stays set until the text is stored or given
    // up.
    connect(m_edit, &QLineEdit::textEdited, this, [this] { SetTextColor({}); });
    FollowGrid();
    ShowCell();
}

RationExpressionBar::~RationExpressionBar()
{
    // Qt drops the signal connections by itself, but these plain callbacks capture this and would
    // still be called after the bar is gone.
    m_grid.OnCurrentChanging = {};
    m_grid.OnKeyDown = {};
}

void RationExpressionBar::AddButtons()
{
    m_buttons << addAction(QIcon::fromTheme(u"dialog-ok-apply"_s), u"应用"_s, this, &RationExpressionBar::Apply)
              << addAction(QIcon::fromTheme(u"dialog-cancel"_s), u"取消"_s, this, &RationExpressionBar::Cancel);
    for (const auto& [text, hint] : {std::pair{u"QDL"_s, u"清单数量QDL"_s}, {u"("_s, u"("_s}, {u")"_s, u")"_s}}) {
        m_buttons << addAction(text, this, [this, typed = text] {
            // Focus comes first so that showUnlessBusy counts the inserted text as being typed and
            // does not replace it.
            m_edit->setFocus();
            m_edit->insert(typed);
        });
        m_buttons.last()->setToolTip(hint);
    }
}

void RationExpressionBar::FollowGrid()
{
    const auto showUnlessBusy = [this] {
        if (!m_errorPending && !(m_edit->hasFocus() && m_edit->isModified()))
            ShowCell();
    };
    connect(&m_grid, &EntryGrid::RecordsChanged, this, showUnlessBusy);
    // What has been typed for one cell must not reach another.
    connect(&m_grid, &TWQGrid::SelectionChanged, this, [this] {
        if (!m_errorPending || !TakesExpression(m_grid.CurrentField()))
            ClearError();
    });
    connect(&m_grid, &RationGrid::EntryStored, this, &RationExpressionBar::ClearError);
    connect(&m_grid, &RationGrid::ExpressionRefused, this, &RationExpressionBar::ShowError);
    connect(&m_project.RationData(), &TKvRationData::Changed, this, &RationExpressionBar::ClearError);

    m_grid.OnCurrentChanging = [this](QPoint, bool& allow) {
        allow = !m_errorPending || !TakesExpression(m_grid.CurrentField());
        if (!allow)
            QToolTip::showText(m_edit->mapToGlobal(QPoint(0, m_edit->height() / 2)),
                               u"<nobr><font color=red size=+1>%1</font></nobr>"_s.arg(kFaultyExpression), m_edit);
    };
    m_grid.OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        // The key is passed on unchanged, so the grid still handles Escape itself.
        if (key == Qt::Key_Escape && m_errorPending)
            ClearError();
    };
}

bool RationExpressionBar::CanEditCell() const
{
    const QString field = m_grid.CurrentField();
    const bool offered = field == u"Code" || field == u"Name" || TakesExpression(field);
    // Without records the bar is disabled even on the blank row, a test that the grid's own
    // OnCellCanEdit does not make.
    return offered && m_grid.Adapter().RecordCount() > 0 &&
           CanEditRationCell(m_project, m_grid.RowAt(m_grid.GetCurrentRow()), field);
}

QString RationExpressionBar::CurrentText() const
{
    return m_grid.GetCellText(m_grid.Selection().Current(), CellText::Value);
}

void RationExpressionBar::ShowCell()
{
    const bool isTick = !m_grid.GetCurrentCell().ShowsText();
    // setText also resets the modified flag, so text that is merely shown is never taken for
    // pending input.
    m_edit->setText(isTick ? QString() : CurrentText());
    m_edit->setEnabled(CanEditCell());
    UpdateButtons();
}

void RationExpressionBar::UpdateButtons()
{
    const bool editing = (m_edit->hasFocus() || m_errorPending) && !m_project.RationData().IsApportionMode();
    for (QAction* button : std::as_const(m_buttons))
        button->setEnabled(editing);
}

void RationExpressionBar::SetTextColor(const QColor& color)
{
    // With no valid colour the palette sets nothing, and the edit returns to its inherited
    // colours.
    QPalette colors;
    if (color.isValid())
        colors.setColor(QPalette::Text, color);
    m_edit->setPalette(colors);
}

bool RationExpressionBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_edit)
        return QToolBar::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        Cancel();
        return true;
    }
    if (event->type() == QEvent::FocusOut && LeavesEdit(*static_cast<QFocusEvent*>(event)))
        StorePendingText();
    if (event->type() == QEvent::FocusIn)
        m_grid.SetEditing(false);
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        UpdateButtons();
    return false;
}

void RationExpressionBar::Apply()
{
    const QString text = NormalizeQuantityExpression(m_edit->text());
    // ShowError puts the refused text in with setText, so it counts as unmodified; the second test
    // lets Enter try it again.
    if (m_edit->isModified() || m_errorPending)
        Write(text);
    if (!m_errorPending)
        m_grid.setFocus();
}

void RationExpressionBar::Cancel()
{
    ClearError();
    m_grid.setFocus();
}

void RationExpressionBar::StorePendingText()
{
    const QString text = NormalizeQuantityExpression(m_edit->text());
    // After a refusal, losing the focus stores only text that has become valid; otherwise each
    // attempt to leave would bring up the warning again.
    if (m_edit->isModified() && (!m_errorPending || IsValidQuantityExpression(m_project, text)))
        Write(text);
}

void RationExpressionBar::Write(const QString& text)
{
    // A message box takes the focus, and must not make the text be written again.
    m_edit->setModified(false);
    // Cleared before the write because ShowError may set it again during SetValueText; the test
    // below then tells whether the text was refused, in which case reloading the cell would lose
    // it.
    m_errorPending = false;
    RunGuarded([&] { m_grid.GetCurrentCell().SetValueText(text); });
    if (!m_errorPending)
        ClearError();
}

void RationExpressionBar::ShowError(const QString& text)
{
    // Set before the message box opens, so that signals and focus changes meanwhile do not replace
    // the text.
    m_errorPending = true;
    ShowWarningMessage(kFaultyExpression);
    // ShowCell may have disabled the edit, for instance when the cancelled entry was the only
    // record.
    m_edit->setEnabled(true);
    m_edit->setText(text);
    SetTextColor(Qt::red);
    UpdateButtons();
    // The cell's editor, which is closing, hands the focus to the grid first.
    QTimer::singleShot(0, this, [this] {
        if (m_errorPending)
            m_edit->setFocus();
    });
}

void RationExpressionBar::ClearError()
{
    // Also called when no error is pending; it then just reloads the cell, discarding anything
    // typed but not stored.
    if (std::exchange(m_errorPending, false))
        QToolTip::hideText();
    SetTextColor({});
    ShowCell();
}

} // namespace kovalt
