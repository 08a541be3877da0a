#include "platform/packing/block_relay.h"

#include <system_error>

namespace kovalt {

BlockRelay::BlockRelay(BlockSink take)
    : m_take(std::move(take))
{
    try {
        m_thread = std::thread([this] { TakeAll(); });
    } catch (const std::system_error&) {
        // Taken inline.
    }
}

BlockRelay::~BlockRelay()
{
    if (IsInline())
        return;
    {
        const std::scoped_lock lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

std::span<char> BlockRelay::Claim(qsizetype size)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_failure || m_handed - m_taken < kBuffers; });
    ThrowFailure();
    // The sink is done with this one.
    QByteArray& buffer = BufferOf(m_handed);
    lock.unlock();
    if (buffer.size() < size)
        buffer = QByteArray(size, Qt::Uninitialized);
    return {buffer.data(), static_cast<std::size_t>(size)};
}

void BlockRelay::Hand(qsizetype used)
{
    if (IsInline()) {
        m_take(QByteArrayView(BufferOf(m_handed)).first(used));
        return;
    }
    {
        const std::scoped_lock lock(m_mutex);
        ThrowFailure();
        m_used[static_cast<std::size_t>(m_handed % kBuffers)] = used;
        ++m_handed;
    }
    m_changed.notify_all();
}

void BlockRelay::Drain()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_failure || m_taken == m_handed; });
    ThrowFailure();
}

void BlockRelay::TakeAll()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || m_taken < m_handed; });
        if (m_stopping)
            return;
        const QByteArray& buffer = BufferOf(m_taken);
        const qsizetype used = m_used[static_cast<std::size_t>(m_taken % kBuffers)];
        lock.unlock();
        try {
            m_take(QByteArrayView(buffer).first(used));
        } catch (...) {
            lock.lock();
            m_failure = std::current_exception();
            m_changed.notify_all();
            return;
        }
        lock.lock();
        ++m_taken;
        m_changed.notify_all();
    }
}

void BlockRelay::ThrowFailure() const
{
    if (m_failure)
        std::rethrow_exception(m_failure);
}

} // namespace kovalt
