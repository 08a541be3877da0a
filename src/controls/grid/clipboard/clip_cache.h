#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

class QShortcut;

namespace kovalt {

class TWqPopupListBox;

/// The history of the texts that passed through the clipboard. Ctrl+Shift+C and Ctrl+Shift+V step through it and
/// Ctrl+Shift+L lists it, in any window of the program. It records nothing until it is switched on.
class TWqClipCache : public QObject
{
    Q_OBJECT

public:
    /// `window` owns the history and its keys.
    explicit TWqClipCache(QWidget* window);
    ~TWqClipCache() override;

    bool IsActive() const { return m_active; }
    /// Switching off discards the entries.
    void SetActive(bool active);
    int MaxItemCount() const { return m_maxItemCount; }
    void SetMaxItemCount(int count) { m_maxItemCount = count; }

    /// Oldest first.
    const QStringList& Entries() const { return m_entries; }
    int CurrentIndex() const { return m_current; }
    QString HintText() const;

    void Previous() { Select(m_current - 1); }
    void Next() { Select(m_current + 1); }
    /// Puts the nearest entry back on the clipboard.
    void Select(int index);
    void TogglePopup();

signals:
    /// The clipboard got something that the history did not hold yet.
    void OnChange();

private:
    void ClipboardChanged();
    void ShowHint();
    void ClosePopup();

    QWidget* m_window;
    QList<QPointer<QShortcut>> m_shortcuts;
    QPointer<TWqPopupListBox> m_popup;
    QStringList m_entries;
    int m_current = 0;
    int m_maxItemCount = 30;
    bool m_active = false;
    bool m_writing = false;
    bool m_firstHint = true; // what is on the clipboard at start-up is recorded without a hint
};

} // namespace kovalt
