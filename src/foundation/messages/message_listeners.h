#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

namespace kovalt {

/// Tells registered objects about a numbered change, each of them once and in the order they registered.
class TKvMessagelisteners
{
public:
    using Handler = std::function<int(int message, int first, int second)>;

    /// A second registration changes nothing. A listener that is destroyed drops out by itself.
    void AddListener(QObject* listener, Handler handler);
    void RemoveListener(const QObject* listener);
    void Clear() { m_entries.clear(); }

    /// Gives the answer of the last listener, 0 when there is none.
    int Broadcast(int message, int first, int second) const;

private:
    struct Entry
    {
        QPointer<QObject> listener;
        Handler handler;
    };

    bool IsRegistered(const QObject* listener) const;

    std::vector<Entry> m_entries;
};

} // namespace kovalt
