/*
 * Edits a ration code with a list of matching entries below it, while the focus stays in the
 * editor. Each change of text refills the list through UpdateList, and arrow keys, wheel and mouse
 * are passed on to the list from here. Picking an entry writes its text into the editor with
 * m_justPicked set, so that this change does not refill the list. Enter or a double click then
 * goes a level deeper, or ends the choice once the code is whole.
 */
#include "views/rations/ration_code_edit.h"

#include "controls/grid/editors/editor_keys.h"
#include "controls/grid/editors/popup_panel.h"
#include "foundation/ascii.h"
#include "libraries/rations/ration_lib.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kovalt {
namespace {

constexpr QSize kListSize(420, 220);

bool IsCodeCharacter(QChar character)
{
    return ascii::IsDigit(character.unicode()) || character == u'-';
}

bool MovesInList(const QKeyEvent& event)
{
    const int key = event.key();
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

} // namespace

TKvRCodeWqCellEdit::TKvRCodeWqCellEdit(QWidget* parent)
    : TWqCellMaskEdit(parent)
    , m_panel(new TWqPopupPanel(this))
    , m_listBox(new QListWidget)
{
    // The panel does not close by itself; the editor closes it on losing focus, on hiding and in
    // CancelMode.
    m_panel->SetAutoClose(false);
    m_panel->resize(kListSize);
    auto* layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins({});
    layout->addWidget(m_listBox);
    m_listBox->setFrameShape(QFrame::NoFrame);
    m_listBox->setFocusPolicy(Qt::NoFocus);
    m_listBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listBox->setUniformItemSizes(true);
    // Mouse events of a list widget arrive at its viewport, so the filter has to sit there.
    m_listBox->viewport()->installEventFilter(this);

    connect(this, &QLineEdit::textChanged, this, [this] { UpdateList(Cause::Typing); });
}

bool TKvRCodeWqCellEdit::IsListShown() const
{
    return m_panel->IsPopupOpen();
}

void TKvRCodeWqCellEdit::ShowList()
{
    if (!Library() || !isVisible()) {
        HideList();
    } else if (!IsListShown()) {
        // The panel must be open first, because UpdateList does nothing while the list is not
        // shown.
        m_panel->Popup(this);
        UpdateList(Cause::Typing);
    }
}

void TKvRCodeWqCellEdit::HideList()
{
    m_panel->ClosePopup();
}

bool TKvRCodeWqCellEdit::UpdateList(Cause cause)
{
    const TKvRationLib* library = IsListShown() ? Library() : nullptr;
    // After a pick the list stays as it was, so the user still sees the neighbours of the picked
    // entry. Enter overrides this to go deeper.
    if (!library || (m_justPicked && cause != Cause::Enter))
        return false;
    const RationCodeForm form(library->GetLibType());
    m_list.Update(library->Book(), form, text(), cause);
    m_listBox->clear();
    for (const RationCodeList::Entry& entry : m_list.Entries())
        m_listBox->addItem(entry.text);
    m_listBox->setCurrentRow(m_list.Selected());
    return form.IsWhole(form.CodeToNumber(text().trimmed()));
}

void TKvRCodeWqCellEdit::Pick()
{
    const TKvRationLib* library = Library();
    if (!library || m_listBox->currentRow() < 0)
        return;
    m_list.Select(m_listBox->currentRow());
    // Set before setText, which emits textChanged at once and would otherwise refill the list.
    m_justPicked = true;
    setText(m_list.PickedText(RationCodeForm(library->GetLibType())));
    setFocus();
}

bool TKvRCodeWqCellEdit::DescendOnEnter()
{
    // Picks first, then refills for the picked code. Editing goes on if that code is not whole and
    // the new list offers something; with an empty list Enter is passed to the base editor.
    Pick();
    return !UpdateList(Cause::Enter) && m_listBox->count() > 0;
}

void TKvRCodeWqCellEdit::keyPressEvent(QKeyEvent* event)
{
    // A new key ends the state left by a pick, so what it types filters the list again.
    m_justPicked = false;
    ShowList();
    const bool isEnter = event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return;
    // One character other than a digit or "-" makes the key stray, and it is swallowed before it
    // reaches the text.
    const bool isStray = TypesText(*event) && !std::ranges::all_of(event->text(), IsCodeCharacter);
    if (IsListShown() && MovesInList(*event)) {
        QCoreApplication::sendEvent(m_listBox, event);
        event->accept();
    } else if (isStray || (isEnter && IsListShown() && DescendOnEnter())) {
        event->accept();
    } else {
        TWqCellMaskEdit::keyPressEvent(event);
    }
}

void TKvRCodeWqCellEdit::inputMethodEvent(QInputMethodEvent* event)
{
    m_justPicked = false;
    QString accepted = event->commitString();
    // Text from an input method does not come through keyPressEvent and is filtered here: a commit
    // of "12a-3" becomes "12-3".
    accepted.removeIf(std::not_fn(IsCodeCharacter));
    event->setCommitString(accepted, event->replacementStart(), event->replacementLength());
    TWqCellMaskEdit::inputMethodEvent(event);
}

void TKvRCodeWqCellEdit::wheelEvent(QWheelEvent* event)
{
    if (!IsListShown()) {
        TWqCellMaskEdit::wheelEvent(event);
        return;
    }
    QCoreApplication::sendEvent(m_listBox->viewport(), event);
    event->accept();
}

bool TKvRCodeWqCellEdit::eventFilter(QObject*, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        ClickList(*static_cast<QMouseEvent*>(event));
    // These events are kept from the list, so ClickList alone decides what a click selects.
    // Others, such as the wheel, pass through.
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
           type == QEvent::MouseButtonRelease || type == QEvent::MouseMove;
}

void TKvRCodeWqCellEdit::ClickList(const QMouseEvent& event)
{
    QListWidgetItem* item = event.button() == Qt::LeftButton ? m_listBox->itemAt(event.pos()) : nullptr;
    if (!item)
        return;
    m_listBox->setCurrentItem(item);
    Pick();
    // A double click on an entry that is not yet a whole code only refills the list, and the
    // editor stays open.
    if (event.type() == QEvent::MouseButtonDblClick && UpdateList(Cause::Enter)) {
        HideList();
        FinishEdit();
    }
}

void TKvRCodeWqCellEdit::showEvent(QShowEvent* event)
{
    TWqCellMaskEdit::showEvent(event);
    // The editor may be shown again for another cell, so the state of the last edit is dropped
    // before the list opens.
    m_justPicked = false;
    m_list.Clear();
    ShowList();
}

void TKvRCodeWqCellEdit::hideEvent(QHideEvent* event)
{
    HideList();
    TWqCellMaskEdit::hideEvent(event);
}

void TKvRCodeWqCellEdit::focusOutEvent(QFocusEvent* event)
{
    HideList();
    TWqCellMaskEdit::focusOutEvent(event);
}

void TKvRCodeWqCellEdit::CancelMode()
{
    HideList();
}

} // namespace kovalt
