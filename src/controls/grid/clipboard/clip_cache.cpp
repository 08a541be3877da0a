#include "controls/grid/clipboard/clip_cache.h"

#include "controls/grid/clipboard/clip_list.h"
#include "platform/strings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>
#include <QToolTip>

namespace kovalt {
namespace {

constexpr int kHintLength = 60;
constexpr int kHintMilliseconds = 2500;
constexpr QPoint kHintOffset{20, -10};

} // namespace

TWqClipCache::TWqClipCache(QWidget* window)
    : QObject(window)
    , m_window(window)
{
}

TWqClipCache::~TWqClipCache()
{
    SetActive(false);
}

void TWqClipCache::SetActive(bool active)
{
    if (active == std::exchange(m_active, active))
        return;
    if (!active) {
        disconnect(QGuiApplication::clipboard(), nullptr, this, nullptr);
        qDeleteAll(std::exchange(m_shortcuts, {}));
        ClosePopup();
        m_entries.clear();
        m_current = 0;
        return;
    }
    const auto addKey = [this](Qt::Key key, void (TWqClipCache::*run)()) {
        m_shortcuts.append(new QShortcut(Qt::CTRL | Qt::SHIFT | key, m_window, this, run, Qt::ApplicationShortcut));
    };
    addKey(Qt::Key_C, &TWqClipCache::Previous);
    addKey(Qt::Key_V, &TWqClipCache::Next);
    addKey(Qt::Key_L, &TWqClipCache::TogglePopup);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TWqClipCache::ClipboardChanged);
    ClipboardChanged();
    m_firstHint = false;
}

void TWqClipCache::ClipboardChanged()
{
    if (m_writing)
        return;
    if (const QString text = QGuiApplication::clipboard()->text(); !text.isEmpty()) {
        const auto known = std::ranges::find_if(
            m_entries, [&](const QString& entry) { return entry.compare(text, Qt::CaseInsensitive) == 0; });
        if (known != m_entries.end()) {
            m_current = static_cast<int>(known - m_entries.begin());
            ShowHint();
            return;
        }
        while (!m_entries.isEmpty() && m_entries.size() >= m_maxItemCount)
            m_entries.removeFirst();
        m_current = static_cast<int>(m_entries.size());
        m_entries.append(text);
        ShowHint();
    }
    emit OnChange();
}

void TWqClipCache::Select(int index)
{
    if (m_entries.isEmpty())
        return;
    m_current = std::clamp(index, 0, static_cast<int>(m_entries.size()) - 1);
    {
        const QScopedValueRollback writing(m_writing, true);
        QGuiApplication::clipboard()->setText(m_entries[m_current]);
    }
    ShowHint();
}

QString TWqClipCache::HintText() const
{
    const QString firstLine = m_entries.value(m_current).trimmed().section(u'\r', 0, 0).section(u'\n', 0, 0);
    return u"[剪贴板, %1/%2]  前翻:Ctrl+Shift+C\n\n"_s.arg(m_current + 1).arg(m_entries.size()) +
           firstLine.left(kHintLength);
}

void TWqClipCache::ShowHint()
{
    if (m_firstHint)
        return;
    if (m_popup) {
        m_popup->Fill(m_entries, m_current);
    } else if (QGuiApplication::applicationState() == Qt::ApplicationActive) {
        const QString html = u"<p style='white-space:pre'>%1</p>"_s.arg(HintText().toHtmlEscaped());
        QToolTip::showText(QCursor::pos() + kHintOffset, html, nullptr, {}, kHintMilliseconds);
    }
}

void TWqClipCache::TogglePopup()
{
    if (m_popup || !m_active) {
        ClosePopup();
        return;
    }
    m_popup = new TWqPopupListBox(m_window);
    connect(m_popup, &TWqPopupListBox::Picked, this, &TWqClipCache::Select);
    m_popup->Fill(m_entries, m_current);
    const QRect screen = m_window->screen()->geometry();
    m_popup->move(screen.topLeft() + QPoint(screen.width() / 3 * 2, screen.height() / 3));
    m_popup->show();
}

void TWqClipCache::ClosePopup()
{
    delete m_popup;
}

} // namespace kovalt
