#pragma once

#include "platform/compression.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <span>
#include <thread>

namespace kovalt {

// Hands blocks to a sink on a thread of its own, so that whoever makes them goes on meanwhile. The blocks are made in
// the relay's few buffers, in turn: Claim gives the next one, waiting while the sink still holds them all, and Hand
// passes what was made in it. Once the sink throws it takes nothing more, and its exception comes out of the next
// Claim, Hand or Drain. When the system gives no thread, Hand runs the sink itself. No thread outlives the relay;
// blocks that were not taken by then are dropped.
class BlockRelay
{
public:
    explicit BlockRelay(BlockSink take);
    ~BlockRelay();
    Q_DISABLE_COPY_MOVE(BlockRelay)

    std::span<char> Claim(qsizetype size);
    // The first `used` bytes of the buffer last claimed.
    void Hand(qsizetype used);
    // Waits until every block handed over has been taken.
    void Drain();

private:
    static constexpr int kBuffers = 4;

    bool IsInline() const { return !m_thread.joinable(); }
    QByteArray& BufferOf(std::int64_t block) { return m_buffers[static_cast<std::size_t>(block % kBuffers)]; }
    void TakeAll();
    // Called with the lock held.
    void ThrowFailure() const;

    BlockSink m_take;
    std::array<QByteArray, kBuffers> m_buffers;
    std::array<qsizetype, kBuffers> m_used{};
    // Blocks counted from the first: handed over, and taken by the sink.
    std::int64_t m_handed = 0;
    std::int64_t m_taken = 0;
    std::exception_ptr m_failure;
    bool m_stopping = false;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread m_thread;
};

} // namespace kovalt
