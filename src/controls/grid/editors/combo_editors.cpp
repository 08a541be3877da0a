/*
 * Combo boxes for use in a grid: one exchanges its text with the edited cell through its TWqEditor
 * host, the other picks a key from a linked list and posts it. Both decide for each key whether it
 * opens the list, belongs to the combo box or is ignored and so passes to the parent.
 */
#include "controls/grid/editors/combo_editors.h"

#include "controls/grid/editors/editor_keys.h"
#include "controls/grid/grid_events.h"
#include "foundation/messages/guarded.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProxyStyle>
#include <QScopeGuard>

namespace kovalt {
namespace {

/// Drops the list below the cell instead of laying a menu over it.
class DropBelowStyle : public QProxyStyle
{
public:
    // Naming the style creates a separate base instance; given the application's style object
    // itself, the proxy would take ownership of it.
    explicit DropBelowStyle(QObject* owner)
        : QProxyStyle(QApplication::style()->name())
    {
        // A widget does not own the style set on it, so the parent must delete it.
        setParent(owner);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* result) const override
    {
        return hint == SH_ComboBox_Popup ? 0 : QProxyStyle::styleHint(hint, option, widget, result);
    }
};

bool DropsList(const QKeyEvent& event)
{
    return event.modifiers().testFlag(Qt::AltModifier) && (event.key() == Qt::Key_Up || event.key() == Qt::Key_Down);
}

} // namespace

TWqComboBox::TWqComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setStyle(new DropBelowStyle(this));
    setFrame(false);
    setEditable(true);
    // The line edit exists only once the combo box is editable.
    DropPastedLineEnds(*lineEdit());
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    hide();
    // `activated` comes from the user's choice alone, so setting the index while loading saves
    // nothing. The call is virtual and reaches the lookup's own Select.
    connect(this, &QComboBox::activated, this, [this] { RunGuarded([this] { Select(); }); });
}

void TWqComboBox::LoadCell(TwqCell& cell)
{
    const QString text = m_autoAddNewText ? cell.GetDisplayText().trimmed() : cell.GetDisplayText();
    if (m_autoAddNewText && !text.isEmpty() && findText(text) < 0)
        addItem(text);
    setCurrentIndex(m_autoAddNewText && text.isEmpty() ? -1 : findText(text));
    // Comes after the index, whose change overwrites the edit text; a text missing from the list
    // is thus still shown in an editable box.
    setEditText(text);
}

void TWqComboBox::SaveCell(TwqCell& cell)
{
    // A plain list cannot show a text that is not among its items; that is no reason to erase it.
    if (m_autoSaveText && (isEditable() || currentIndex() >= 0))
        cell.SetValueText(currentText());
}

void TWqComboBox::Select()
{
    Fire(OnSelect);
    // Looked up after the event, as its handler may have ended the edit.
    if (TWqEditor* host = TWqEditor::Of(this))
        host->SaveNow();
}

void TWqComboBox::keyPressEvent(QKeyEvent* event)
{
    TWqEditor* host = TWqEditor::Of(this);
    if (!host || view()->isVisible()) {
        QComboBox::keyPressEvent(event);
    } else if (DropsList(*event)) {
        showPopup();
    } else if (IsKeyForGrid(*event, lineEdit() ? CaretPlace::Of(*lineEdit()) : CaretPlace{})) {
        // Ignoring hands the key to the host, which passes it to the grid.
        event->ignore();
    } else {
        host->NotifyKeyPress(*event);
        QComboBox::keyPressEvent(event);
        // A key that the combo box itself ignored would otherwise reach the grid as well.
        event->accept();
    }
}

void TWqComboBox::wheelEvent(QWheelEvent* event)
{
    // The wheel scrolls the grid; it must not pick, and so save, another item on the way.
    event->ignore();
}

TWqDBLookupComboBox::TWqDBLookupComboBox(QWidget* parent)
    : TWqComboBox(parent)
{
    setEditable(false);
}

void TWqDBLookupComboBox::SetLink(LookupLink link)
{
    m_link = std::move(link);
    clear();
    for (const LookupItem& item : m_link.items)
        addItem(item.text, item.key);
    // An unknown key gives index -1, so no item is shown as chosen.
    setCurrentIndex(findData(m_link.key));
}

void TWqDBLookupComboBox::Select()
{
    Fire(OnSelect);
    const QVariant key = currentData();
    if (key == m_link.key)
        return;
    // Runs on every way out from here: after a successful post it shows the new key, and if
    // posting throws, it returns the display to the old one.
    const auto showField = qScopeGuard([this] { setCurrentIndex(findData(m_link.key)); });
    Fire(m_link.post, key);
    m_link.key = key;
}

void TWqDBLookupComboBox::keyPressEvent(QKeyEvent* event)
{
    if (DropsList(*event))
        showPopup();
    else
        event->ignore();
}

} // namespace kovalt
