/*
 * Calls handlers that may themselves add, remove or destroy listeners while a broadcast is
 * running.
 */
#include "foundation/messages/message_listeners.h"

#include <algorithm>

namespace kovalt {

void TKvMessagelisteners::AddListener(QObject* listener, Handler handler)
{
    if (!IsRegistered(listener))
        m_entries.push_back({listener, std::move(handler)});
}

void TKvMessagelisteners::RemoveListener(const QObject* listener)
{
    // Also sweeps out entries whose object is gone.
    std::erase_if(m_entries, [&](const Entry& entry) { return !entry.listener || entry.listener == listener; });
}

int TKvMessagelisteners::Broadcast(int message, int first, int second) const
{
    int answer = 0;
    const auto entries = m_entries; // a handler may close a window that is listening
    for (const Entry& entry : entries) {
        // The copy still holds listeners that an earlier handler removed, hence the second test.
        // Those added meanwhile wait for the next broadcast.
        if (entry.listener && IsRegistered(entry.listener))
            answer = entry.handler(message, first, second);
    }
    return answer;
}

bool TKvMessagelisteners::IsRegistered(const QObject* listener) const
{
    return std::ranges::any_of(m_entries, [&](const Entry& entry) { return entry.listener == listener; });
}

} // namespace kovalt
