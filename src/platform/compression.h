#pragma once

#include <QByteArray>
#include <QIODevice>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace kovalt {

enum class CompressionLevel { Fastest = 1, Default = 6, Smallest = 9 };

// A zlib stream.
QByteArray Compress(QByteArrayView data, CompressionLevel level = CompressionLevel::Fastest);
// Throws FileError unless the stream is sound and holds exactly that many bytes. The size may come from a damaged
// file: one that the stream could not possibly hold is refused before anything is allocated.
QByteArray Decompress(QByteArrayView stream, std::uint64_t size);
// Throws FileError when a stream of that packed size could not possibly hold that many bytes.
void RequirePlausibleSize(std::uint64_t packedSize, std::uint64_t size);
// The same without holding it all in memory. Blocks may have been handed over by the time the damage shows.
using BlockSink = std::function<void(QByteArrayView block)>;
// Where the sink runs: within the inflating, or beside it on a thread of its own, a few blocks behind, so that what it
// does costs the inflating no time. Either way a failure comes out as it would inline: the sink's own exception, when
// it fails on a block before the one where the stream shows damage, from the call that inflates or a later one.
enum class BlockTaking { Inline, Beside };
void Decompress(QByteArrayView stream, std::uint64_t size, const BlockSink& take,
                BlockTaking taking = BlockTaking::Inline);

// The same for a stream that arrives in pieces, such as one that is deciphered as it is read. Whatever follows the end
// of the stream is ignored.
class PieceInflater
{
public:
    PieceInflater(std::uint64_t size, BlockSink take, BlockTaking taking = BlockTaking::Inline);
    ~PieceInflater();
    Q_DISABLE_COPY_MOVE(PieceInflater)

    void Add(QByteArrayView piece);
    // Throws FileError unless the stream has ended, holding exactly the size. Beside, it waits for the sink first.
    void Finish() const;

private:
    struct State;
    void Inflate(QByteArrayView piece);

    std::unique_ptr<State> m_state;
};

// Hands over all that the device holds, from its start. Throws FileError when it cannot be read.
void ReadBlocks(QIODevice& device, const BlockSink& take);

// Where a BlockCompressor keeps its packed blocks between calls.
enum class KeptBlocks {
    InMemory,
    // In a file of the working folder, so that they take no memory; in memory where that file cannot be written.
    OnDisk,
};

// Makes zlib streams, at the fastest level, of data that changes little from one call to the next. It packs block by
// block, and keeps the packed blocks for as long as their data stays the same.
class BlockCompressor
{
public:
    explicit BlockCompressor(KeptBlocks kept = KeptBlocks::InMemory);
    ~BlockCompressor();
    Q_DISABLE_COPY_MOVE(BlockCompressor)

    // Packs the blocks that have changed since the last call, and gives the size of the whole stream. When it throws,
    // every kept block is forgotten.
    qsizetype Pack(QIODevice& data);
    // Hands over the stream of the last Pack, a few pieces per block, so that it need not be in memory as a whole.
    // The data must be what that Pack read: a block kept on disk that no longer reads back is packed from it again.
    void Write(QIODevice& data, const BlockSink& write) const;
    // Both: adds the stream to the end of the target, which is left with room for a few bytes more.
    void Compress(QIODevice& data, QByteArray& target);
    // Forgets every packed block, so that the next call packs all.
    void Clear();

private:
    struct Block;
    class Store;

    QByteArray Kept(const Block& block) const;
    bool StoreIsMostlyLeftOvers() const;
    QByteArray Repacked(QIODevice& data, std::size_t index) const;

    KeptBlocks m_kept;
    std::vector<Block> m_blocks;
    std::unique_ptr<Store> m_store;
    std::uint32_t m_checksum = 0;
};

// What deflated data unpacks to.
struct UnpackedSize
{
    std::uint64_t size = 0;
    std::uint32_t crc = 0; // CRC-32
};

// Bare deflate data, as a zip entry holds it.
struct DeflatedContent
{
    std::vector<QByteArray> blocks;
    UnpackedSize unpacked;
};

// Makes the stream that BlockCompressor makes of what is written into it, packing it a block at a time as it comes, so
// that only the packed blocks are held: for data too large to be held whole. Open for writing from the start; a write
// that would take it past `largest` fails, and nothing is taken after it. BlockCompressor packs at the fastest level;
// another level gives a stream of the same framing.
class PackingDevice : public QIODevice
{
public:
    explicit PackingDevice(std::uint64_t largest = std::numeric_limits<std::uint64_t>::max(),
                           CompressionLevel level = CompressionLevel::Fastest);
    ~PackingDevice() override;
    Q_DISABLE_COPY_MOVE(PackingDevice)

    // Packs what is still held and closes the device; gives the size of the whole stream.
    qsizetype Finish();
    // Whether a write was refused for the size.
    bool Overflowed() const { return m_overflowed; }
    // Of what was written.
    std::uint64_t DataSize() const { return m_dataSize; }
    std::uint32_t DataChecksum() const { return m_crc; }
    // Hands over the stream made by Finish, a block at a time.
    void Write(const BlockSink& write) const;
    // Hands over what Finish packed without the zlib framing, the device keeping none of it.
    DeflatedContent TakeDeflated();

protected:
    qint64 readData(char* data, qint64 size) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    void PackHeld();

    std::uint64_t m_largest;
    CompressionLevel m_level;
    std::uint64_t m_dataSize = 0;
    std::uint32_t m_crc = 0;
    std::uint32_t m_adler = 1;
    QByteArray m_held;
    std::vector<QByteArray> m_packed;
    bool m_overflowed = false;
};

// Pass the previous result to go on over a further block.
std::uint32_t Crc32(QByteArrayView data, std::uint32_t previous = 0);

} // namespace kovalt
