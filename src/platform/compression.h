#pragma once

#include <QByteArray>

#include <cstdint>

namespace kovalt {

enum class CompressionLevel { Fastest = 1, Default = 6, Smallest = 9 };

// A zlib stream.
QByteArray Compress(QByteArrayView data, CompressionLevel level = CompressionLevel::Fastest);
// Throws FileError unless the stream is sound and holds exactly that many bytes. The size may come from a damaged
// file: one that the stream could not possibly hold is refused before anything is allocated.
QByteArray Decompress(QByteArrayView stream, std::uint64_t size);

// Pass the previous result to go on over a further block.
std::uint32_t Crc32(QByteArrayView data, std::uint32_t previous = 0);

} // namespace kovalt
