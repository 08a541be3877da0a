#pragma once

#include "controls/grid/editors/text_editors.h"
#include "libraries/rations/ration_code_list.h"

#include <functional>

class QListWidget;

namespace kovalt {

class TKvRationLib;
class TWqPopupPanel;

/// The editor of a ration code. A list under it offers the chapters or rations that begin with what is typed; the
/// keyboard stays in the editor. Give it to a grid from `OnGetCellEditor`.
class TKvRCodeWqCellEdit : public TWqCellMaskEdit
{
    Q_OBJECT

public:
    explicit TKvRCodeWqCellEdit(QWidget* parent = nullptr);

    /// The library to offer; null for none, and then no list is shown. Asked at every key, so it must not show a
    /// message.
    std::function<const TKvRationLib*()> OnGetRationLib;

    QListWidget& ListBox() const { return *m_listBox; }
    bool IsListShown() const;

    void CancelMode() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    using Cause = RationCodeList::Cause;

    const TKvRationLib* Library() const { return OnGetRationLib ? OnGetRationLib() : nullptr; }
    void ShowList();
    void HideList();
    /// Whether the text is a whole code.
    bool UpdateList(Cause cause);
    void Pick();
    /// Whether the code is still incomplete, so that editing goes on.
    bool DescendOnEnter();
    void ClickList(const QMouseEvent& event);

    TWqPopupPanel* m_panel;
    QListWidget* m_listBox;
    RationCodeList m_list;
    bool m_justPicked = false;
};

} // namespace kovalt
