/*
 * Collects written bytes in chunks of at most 4 MiB, so that growing never moves what is already
 * stored. TakeChunks hands them over and leaves the buffer empty for reuse; JoinChunks makes one
 * array of them.
 */
#include "platform/chunked_buffer.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace kovalt {
namespace {

constexpr qsizetype kChunkBytes = qsizetype{4} << 20;

} // namespace

ChunkedBuffer::ChunkedBuffer()
{
    open(QIODevice::WriteOnly);
}

std::vector<QByteArray> ChunkedBuffer::TakeChunks()
{
    m_size = 0;
    return std::exchange(m_chunks, {});
}

qint64 ChunkedBuffer::readData(char*, qint64)
{
    return -1;
}

qint64 ChunkedBuffer::writeData(const char* data, qint64 size)
{
    // Fills the last chunk before starting another: 5 MiB written to an empty buffer make chunks
    // of 4 and 1 MiB.
    for (qint64 left = size; left > 0;) {
        if (m_chunks.empty() || m_chunks.back().size() == kChunkBytes) {
            m_chunks.emplace_back();
            m_chunks.back().reserve(kChunkBytes);
        }
        QByteArray& last = m_chunks.back();
        const qsizetype taken = std::min<qsizetype>(left, kChunkBytes - last.size());
        last.append(data, taken);
        data += taken;
        left -= taken;
    }
    m_size += size;
    return size;
}

QByteArray JoinChunks(std::vector<QByteArray> chunks)
{
    // A single chunk is moved out without copying.
    if (chunks.size() == 1)
        return std::move(chunks.front());
    const qsizetype size = std::accumulate(chunks.begin(), chunks.end(), qsizetype{0},
                                           [](qsizetype sum, const QByteArray& chunk) { return sum + chunk.size(); });
    QByteArray joined;
    joined.reserve(size);
    for (QByteArray& chunk : chunks) {
        joined.append(QByteArrayView(chunk));
        // Frees each chunk once copied, rather than holding them all to the end.
        QByteArray().swap(chunk);
    }
    return joined;
}

} // namespace kovalt
