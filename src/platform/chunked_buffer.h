#pragma once

#include <QByteArray>
#include <QIODevice>

#include <vector>

namespace kovalt {

/// A device that keeps what is written to it in blocks of a fixed size, open for writing from the start: a document of
/// hundreds of megabytes grows without ever being copied into a larger block, and is handed on a block at a time.
class ChunkedBuffer : public QIODevice
{
public:
    ChunkedBuffer();

    /// What has been written.
    qsizetype Size() const { return m_size; }
    /// The blocks in order; the buffer is empty afterwards.
    std::vector<QByteArray> TakeChunks();

protected:
    qint64 readData(char* data, qint64 size) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    std::vector<QByteArray> m_chunks;
    qsizetype m_size = 0;
};

/// The blocks as one array, each freed once it is copied; a single block is handed on as it is.
QByteArray JoinChunks(std::vector<QByteArray> chunks);

} // namespace kovalt
