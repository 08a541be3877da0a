#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace kovalt {

enum class CompressionLevel { Fastest = 1, Default = 6, Smallest = 9 };

// A zlib stream.
QByteArray Compress(QByteArrayView data, CompressionLevel level = CompressionLevel::Fastest);
// Throws FileError unless the stream is sound and holds exactly that many bytes. The size may come from a damaged
// file: one that the stream could not possibly hold is refused before anything is allocated.
QByteArray Decompress(QByteArrayView stream, std::uint64_t size);

// Makes zlib streams, at the fastest level, of data that changes little from one call to the next. It packs block by
// block, and keeps the packed blocks for as long as their data stays the same.
class BlockCompressor
{
public:
    QByteArray Compress(QByteArrayView data);

private:
    struct Block
    {
        qsizetype size = 0;
        std::size_t hash = 0;
        std::uint32_t adler = 0;
        QByteArray packed;
    };

    std::vector<Block> m_blocks;
};

// Pass the previous result to go on over a further block.
std::uint32_t Crc32(QByteArrayView data, std::uint32_t previous = 0);

} // namespace kovalt
