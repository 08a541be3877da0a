/*
 * Packs data into zlib streams block by block and unpacks such streams within a size known
 * beforehand. The two packing classes, BlockCompressor and PackingDevice, deflate each block on
 * its own and put the shared header, empty final block and Adler-32 trailer around them.
 * BlockCompressor keeps the packed blocks between runs, so Pack deflates again only what changed
 * or was lost, and Write then needs the same data device. PackingDevice takes its data through
 * writes and wants Finish before its result is taken. In the other direction both Decompress
 * functions feed a PieceInflater, whose Finish decides whether the stream was complete.
 */
#include "platform/compression.h"

#include "platform/errors.h"
#include "platform/packing/block_relay.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QDir>
#include <QFileDevice>
#include <QHashFunctions>
#include <QIODevice>
#include <QTemporaryFile>
#include <QtEndian>

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <utility>

#include <zlib.h>

namespace kovalt {
namespace {

// Repacked finds a block's data at its index times this size, so only the last block of a device
// may be shorter.
constexpr qsizetype kBlockSize = 256 * 1024;
// The framing of a stream of bare blocks: no dictionary, the fastest level, and after the blocks an empty final one.
constexpr QByteArrayView kZlibHeader("\x78\x01", 2);
// DeflateAlone flushes but never finishes, so none of its blocks is marked as the last; without
// these bytes a reader would wait for more.
constexpr QByteArrayView kEmptyFinalBlock("\x03\x00", 2);

const Bytef* BytesOf(QByteArrayView data)
{
    return reinterpret_cast<const Bytef*>(data.data());
}

[[noreturn]] void ThrowDamaged()
{
    throw FileError(u"压缩数据已损坏。"_s);
}

// With the file's name where the device is a file.
[[noreturn]] void ThrowUnreadable(const QIODevice& device)
{
    // Null for a device that is not a file, such as a memory buffer.
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    if (!file || file->fileName().isEmpty())
        throw FileError(u"读取文件出错！"_s);
    throw FileError(u"读取文件出错！\n文件：%1"_s.arg(QDir::toNativeSeparators(file->fileName())));
}

// Bare deflate blocks that refer to nothing before them and end on a byte, so that they can be strung together.
QByteArray DeflateAlone(QByteArrayView data, CompressionLevel level = CompressionLevel::Fastest)
{
    constexpr int kMemoryLevel = 8;
    // deflateBound reckons with a finished stream; a sync flush adds an empty stored block
    // instead, which needs room of its own.
    constexpr uLong kFlushAllowance = 16;
    z_stream stream{};
    // Negative window bits ask for bare deflate without zlib's header and trailer, which the
    // callers write once for the whole stream.
    if (deflateInit2(&stream, static_cast<int>(level), Z_DEFLATED, -MAX_WBITS, kMemoryLevel, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        throw std::bad_alloc();
    const std::unique_ptr<z_stream, decltype(&deflateEnd)> end(&stream, deflateEnd);

    QByteArray packed(static_cast<qsizetype>(deflateBound(&stream, data.size()) + kFlushAllowance), Qt::Uninitialized);
    stream.next_in = const_cast<Bytef*>(BytesOf(data));
    // The cast loses nothing because callers pass at most one block.
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    // An output filled to the last byte may mean that the flush is not finished, so it counts as a
    // failure.
    if (deflate(&stream, Z_SYNC_FLUSH) != Z_OK || stream.avail_out == 0)
        throw std::bad_alloc();
    return packed.first(static_cast<qsizetype>(stream.total_out));
}

} // namespace

// The division rounds down, so the limit is slightly generous: for 10 packed bytes a size of 11351
// passes (11351 / 1032 = 10) and 11352 is refused. Multiplying packedSize instead could overflow.
void RequirePlausibleSize(std::uint64_t packedSize, std::uint64_t size)
{
    // The best that deflate can do.
    constexpr std::uint64_t kMaxRatio = 1032;
    if (size / kMaxRatio > packedSize)
        ThrowDamaged();
}

// Cuts the device, from its start, into blocks: 600 KiB arrive as 256, 256 and 88 KiB, and an
// empty device gives no call. One buffer serves every block, so a sink must copy what it wants to
// keep beyond the call.
void ReadBlocks(QIODevice& device, const BlockSink& take)
{
    qint64 rest = device.size();
    QByteArray buffer(std::min<qint64>(kBlockSize, rest), Qt::Uninitialized);
    for (const bool rewound = device.seek(0); rest > 0; rest -= buffer.size()) {
        // Has an effect only for the last block, when less than a full buffer is left.
        buffer.truncate(rest);
        if (!rewound || device.read(buffer.data(), buffer.size()) != buffer.size())
            ThrowUnreadable(device);
        take(buffer);
    }
}

// What Pack remembers of a block: size, hash and adler describe the unpacked data, packedSize and
// packedHash the deflated bytes. The hashes use the seed of the running process and mean nothing
// outside it.
struct BlockCompressor::Block
{
    qsizetype size = 0;
    std::size_t hash = 0;
    std::uint32_t adler = 0;
    qsizetype packedSize = 0;
    std::size_t packedHash = 0;
    // Where the store holds the packed bytes; without one they are in memory.
    qint64 offset = kInMemory;
    QByteArray packed;

    static constexpr qint64 kInMemory = -1;

    static Block Of(QByteArrayView data)
    {
        // Each checksum starts afresh from 1, as adler32_combine expects of the parts it joins.
        return {.size = data.size(),
                .hash = qHash(data, QHashSeed::globalSeed()),
                .adler = static_cast<std::uint32_t>(adler32_z(1, BytesOf(data), data.size()))};
    }
    // The earlier data is not kept, so its size and two checksums stand in for a comparison of the
    // bytes.
    bool HoldsSameDataAs(const Block& other) const
    {
        return size == other.size && hash == other.hash && adler == other.adler;
    }
    bool IsPackedAs(QByteArrayView bytes) const
    {
        return bytes.size() == packedSize && qHash(bytes, QHashSeed::globalSeed()) == packedHash;
    }
};

// Packed blocks one after the other, in a private file that is gone with it.
class BlockCompressor::Store
{
public:
    // Nothing when no such file can be made.
    static std::unique_ptr<Store> Create()
    {
        auto store = std::make_unique<Store>();
        try {
            // WorkingFolder may throw; Pack then goes on with the store it has, or in memory.
            store->m_file.setFileTemplate(WorkingFolder() + u"packed-XXXXXX"_s);
        } catch (const FileError&) {
            return nullptr;
        }
        return store->m_file.open() ? std::move(store) : nullptr;
    }

    // Where the bytes went, or Block::kInMemory when they could not be written.
    qint64 Append(QByteArrayView bytes)
    {
        const qint64 offset = m_end;
        // The flush brings a write error, such as a full disk, to light here, while the caller
        // still holds the bytes. m_end moves only after success, so the next Append overwrites a
        // half-written block.
        if (!m_file.seek(offset) || m_file.write(bytes.data(), bytes.size()) != bytes.size() || !m_file.flush())
            return Block::kInMemory;
        m_end += bytes.size();
        return offset;
    }

    qint64 End() const { return m_end; }

    // Null when they cannot be read.
    QByteArray Read(qint64 offset, qsizetype size)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        if (!m_file.seek(offset) || m_file.read(bytes.data(), size) != size)
            return {};
        return bytes;
    }

private:
    QTemporaryFile m_file;
    qint64 m_end = 0;
};

BlockCompressor::BlockCompressor(KeptBlocks kept)
    : m_kept(kept)
{
}

// Defined here, where Block and Store are complete types.
BlockCompressor::~BlockCompressor() = default;

// Needs a store, which Pack checks first. With 3 MB of blocks still in use, a store of 7 MB is
// mostly left-overs, one of 6 MB not yet.
bool BlockCompressor::StoreIsMostlyLeftOvers() const
{
    qint64 kept = 0;
    for (const Block& block : m_blocks)
        kept += block.offset == Block::kInMemory ? 0 : block.packedSize;
    return m_store->End() > 2 * kept;
}

// Compares each block with the earlier one at the same index, so bytes inserted near the start
// make the later blocks count as changed. Returns the exact length of the stream that Write will
// produce; for empty data that is 2 + 0 + 2 + 4 = 8 bytes.
qsizetype BlockCompressor::Pack(QIODevice& data)
{
    // A block that changes leaves its old bytes behind in the store; once those are most of it, a new one is begun.
    const bool begin = m_kept == KeptBlocks::OnDisk && (!m_store || StoreIsMostlyLeftOvers());
    // Kept apart from m_store until the end, since unchanged blocks are still copied out of the
    // old store into the new one.
    std::unique_ptr<Store> fresh = begin ? Store::Create() : nullptr;
    Store* store = fresh ? fresh.get() : m_store.get();
    std::vector<Block> blocks;
    blocks.reserve(m_blocks.size());
    qsizetype packedSize = 0;
    // With a null pointer adler32 gives its starting value, 1.
    uLong checksum = adler32(0, nullptr, 0);
    const auto add = [&](Block block, qsizetype dataSize) {
        packedSize += block.packedSize;
        // Joins the checksums without reading the data again; this takes the unpacked length of
        // the part added, not the packed one.
        checksum = adler32_combine(checksum, block.adler, dataSize);
        blocks.push_back(std::move(block));
    };
    try {
        ReadBlocks(data, [&](QByteArrayView part) {
            Block block = Block::Of(part);
            QByteArray packed;
            if (blocks.size() < m_blocks.size()) {
                Block& old = m_blocks[blocks.size()];
                // It is read back, and checked, only when it is written.
                if (old.HoldsSameDataAs(block) && old.offset != Block::kInMemory && !fresh)
                    return add(old, part.size());
                if (old.HoldsSameDataAs(block))
                    packed = Kept(old);
                old.packed = {}; // what changed goes at once, what stays has a second owner now
            }
            // Either the data changed or its stored bytes could not be read back intact.
            if (packed.isNull())
                packed = DeflateAlone(part);
            block.packedSize = packed.size();
            block.packedHash = qHash(packed, QHashSeed::globalSeed());
            block.offset = store ? store->Append(packed) : Block::kInMemory;
            if (block.offset == Block::kInMemory)
                block.packed = std::move(packed);
            add(std::move(block), part.size());
        });
    } catch (...) {
        // Some old blocks have already given up their packed bytes, so the earlier state cannot be
        // restored; the next Pack starts from nothing.
        Clear();
        throw;
    }
    m_blocks = std::move(blocks);
    if (fresh)
        m_store = std::move(fresh);
    m_checksum = static_cast<std::uint32_t>(checksum);
    return kZlibHeader.size() + packedSize + kEmptyFinalBlock.size() + qsizetype{sizeof(quint32)};
}

// Null tells the caller to deflate the data again: the stored bytes were unreadable or no longer
// match their hash.
QByteArray BlockCompressor::Kept(const Block& block) const
{
    if (block.offset == Block::kInMemory)
        return block.packed;
    QByteArray packed = m_store ? m_store->Read(block.offset, block.packedSize) : QByteArray();
    return block.IsPackedAs(packed) ? packed : QByteArray();
}

// Stands in for stored bytes that were lost, by deflating the block again from the data: block 3
// starts at 3 * 262144 = 786432. Pack has already announced the length and checksum, so changed
// data or a different packed result is an error.
QByteArray BlockCompressor::Repacked(QIODevice& data, std::size_t index) const
{
    const Block& block = m_blocks[index];
    QByteArray part(block.size, Qt::Uninitialized);
    if (!data.seek(static_cast<qint64>(index) * kBlockSize) || data.read(part.data(), part.size()) != part.size() ||
        !Block::Of(part).HoldsSameDataAs(block))
        ThrowUnreadable(data);
    QByteArray packed = DeflateAlone(part);
    if (!block.IsPackedAs(packed))
        ThrowUnreadable(data);
    return packed;
}

// Must get the data that Pack saw. It can still throw midway, after the sink has received the
// first pieces.
void BlockCompressor::Write(QIODevice& data, const BlockSink& write) const
{
    char trailer[sizeof(quint32)];
    // The zlib format stores its checksum with the highest byte first.
    qToBigEndian(m_checksum, trailer);
    write(kZlibHeader);
    for (std::size_t index = 0; index < m_blocks.size(); ++index) {
        QByteArray packed = Kept(m_blocks[index]);
        write(packed.isNull() ? Repacked(data, index) : packed);
    }
    write(kEmptyFinalBlock);
    write(QByteArrayView(trailer, sizeof trailer));
}

void BlockCompressor::Compress(QIODevice& data, QByteArray& target)
{
    constexpr qsizetype kSpare = 64;
    // Pack runs first and gives the length, so that the target grows once; the stream is appended
    // to what it already holds.
    target.reserve(target.size() + Pack(data) + kSpare);
    Write(data, [&target](QByteArrayView piece) { target += piece; });
}

void BlockCompressor::Clear()
{
    m_blocks.clear();
    m_store.reset();
    m_checksum = 0;
}

PackingDevice::PackingDevice(std::uint64_t largest, CompressionLevel level)
    : m_largest(largest)
    , m_level(level)
{
    m_held.reserve(kBlockSize);
    open(WriteOnly);
}

PackingDevice::~PackingDevice() = default;

qint64 PackingDevice::readData(char*, qint64)
{
    return -1;
}

qint64 PackingDevice::writeData(const char* data, qint64 size)
{
    // m_dataSize never exceeds m_largest, so the subtraction cannot wrap, as a sum might. With a
    // limit of 100 and 90 bytes taken, a write of 20 is refused whole, and so is a later one of 5,
    // because data with a gap would be useless.
    if (m_overflowed || static_cast<std::uint64_t>(size) > m_largest - m_dataSize) {
        m_overflowed = true;
        return -1;
    }
    m_dataSize += static_cast<std::uint64_t>(size);
    for (QByteArrayView rest(data, size); !rest.isEmpty();) {
        const qsizetype part = std::min(rest.size(), kBlockSize - m_held.size());
        m_held += rest.first(part);
        rest = rest.sliced(part);
        if (m_held.size() == kBlockSize)
            PackHeld();
    }
    return size;
}

void PackingDevice::PackHeld()
{
    if (m_held.isEmpty())
        return;
    // Both checksums run over the unpacked data: the CRC goes out with TakeDeflated, the Adler-32
    // into the trailer of Write.
    m_crc = Crc32(m_held, m_crc);
    m_adler = static_cast<std::uint32_t>(adler32_z(m_adler, BytesOf(m_held), m_held.size()));
    m_packed.push_back(DeflateAlone(m_held, m_level));
    // Unlike a fresh array, this keeps the reserved memory for the next block.
    m_held.resize(0);
}

// Packs the last, shorter block and closes the device; before this call Write and TakeDeflated
// would lack the bytes still held. Returns the length of the stream that Write gives.
qsizetype PackingDevice::Finish()
{
    PackHeld();
    m_held = QByteArray();
    close();
    qsizetype packedSize = 0;
    for (const QByteArray& block : m_packed)
        packedSize += block.size();
    return kZlibHeader.size() + packedSize + kEmptyFinalBlock.size() + qsizetype{sizeof(quint32)};
}

// Gives bare deflate data, without zlib's header and trailer. The blocks are moved out, so Write
// has none left afterwards.
DeflatedContent PackingDevice::TakeDeflated()
{
    DeflatedContent content{.blocks = std::exchange(m_packed, {}), .unpacked = {.size = m_dataSize, .crc = m_crc}};
    content.blocks.emplace_back(kEmptyFinalBlock.toByteArray());
    return content;
}

void PackingDevice::Write(const BlockSink& write) const
{
    char trailer[sizeof(quint32)];
    qToBigEndian(m_adler, trailer);
    write(kZlibHeader);
    for (const QByteArray& block : m_packed)
        write(block);
    write(kEmptyFinalBlock);
    write(QByteArrayView(trailer, sizeof trailer));
}

QByteArray Compress(QByteArrayView data, CompressionLevel level)
{
    uLongf size = compressBound(data.size());
    QByteArray stream(static_cast<qsizetype>(size), Qt::Uninitialized);
    auto* out = reinterpret_cast<Bytef*>(stream.data());
    if (compress2(out, &size, BytesOf(data), data.size(), static_cast<int>(level)) != Z_OK)
        throw std::bad_alloc();
    // compressBound is the worst case; the unused rest is cut off and its memory released.
    stream.truncate(static_cast<qsizetype>(size));
    stream.squeeze();
    return stream;
}

QByteArray Decompress(QByteArrayView stream, std::uint64_t size)
{
    // Checked before the reservation, so that a false size cannot claim memory out of proportion
    // to the stream.
    RequirePlausibleSize(static_cast<std::uint64_t>(stream.size()), size);
    QByteArray data;
    data.reserve(static_cast<qsizetype>(size));
    Decompress(stream, size, [&data](QByteArrayView block) { data += block; });
    return data;
}

void Decompress(QByteArrayView stream, std::uint64_t size, const BlockSink& take, BlockTaking taking)
{
    RequirePlausibleSize(static_cast<std::uint64_t>(stream.size()), size);
    PieceInflater inflater(size, take, taking);
    inflater.Add(stream);
    inflater.Finish();
}

// Stays at one address on the heap, because zlib's inner state points back to the z_stream. Each
// Output is followed by one Hand, unless the stream proves damaged in between.
struct PieceInflater::State
{
    std::span<char> Output()
    {
        return relay ? relay->Claim(blockSize) : std::span(buffer.data(), static_cast<std::size_t>(buffer.size()));
    }
    void Hand(std::span<const char> output)
    {
        if (relay)
            relay->Hand(static_cast<qsizetype>(output.size()));
        else
            take(QByteArrayView(output.data(), static_cast<qsizetype>(output.size())));
    }

    z_stream stream{};
    std::uint64_t size = 0;
    qsizetype blockSize = 0;
    BlockSink take;
    QByteArray buffer;
    std::optional<BlockRelay> relay;
    bool ended = false;
};

PieceInflater::PieceInflater(std::uint64_t size, BlockSink take, BlockTaking taking)
    : m_state(std::make_unique<State>())
{
    if (inflateInit(&m_state->stream) != Z_OK)
        throw std::bad_alloc();
    m_state->size = size;
    // The spare byte reveals a stream that holds more than it should.
    m_state->blockSize = static_cast<qsizetype>(std::min<std::uint64_t>(kBlockSize, size + 1));
    if (taking == BlockTaking::Beside) {
        m_state->relay.emplace(std::move(take));
    } else {
        m_state->take = std::move(take);
        m_state->buffer = QByteArray(m_state->blockSize, Qt::Uninitialized);
    }
}

PieceInflater::~PieceInflater()
{
    inflateEnd(&m_state->stream);
}

// The stream may be cut at any point, since zlib carries its state from one piece to the next.
void PieceInflater::Add(QByteArrayView piece)
{
    if (!m_state->relay) {
        Inflate(piece);
        return;
    }
    try {
        Inflate(piece);
    } catch (...) {
        // Inline, the blocks before this one would have been taken already, and a failure there would have come first.
        m_state->relay->Drain();
        throw;
    }
}

void PieceInflater::Inflate(QByteArrayView piece)
{
    State& state = *m_state;
    z_stream& stream = state.stream;
    for (bool more = !piece.isEmpty(); more && !state.ended;) {
        const std::span<char> output = state.Output();
        stream.next_in = const_cast<Bytef*>(BytesOf(piece));
        // A piece may be longer than zlib's 32-bit count can express, so it goes in by portions.
        stream.avail_in = static_cast<uInt>(std::min(piece.size(), kBlockSize));
        stream.next_out = reinterpret_cast<Bytef*>(output.data());
        stream.avail_out = static_cast<uInt>(output.size());
        const int status = inflate(&stream, Z_NO_FLUSH);
        // No input and no progress is not damage: it happens when the round before used up the
        // piece and filled the output exactly.
        const bool awaitsPiece = status == Z_BUF_ERROR && stream.avail_in == 0;
        if ((status != Z_OK && status != Z_STREAM_END && !awaitsPiece) || stream.total_out > state.size)
            ThrowDamaged();
        state.ended = status == Z_STREAM_END;
        piece = piece.sliced(stream.next_in - BytesOf(piece));
        // May be empty, for instance when the input so far held only the header.
        state.Hand(output.first(output.size() - stream.avail_out));
        // A full buffer may leave output behind in the stream, which comes without further input.
        more = !awaitsPiece && (!piece.isEmpty() || stream.avail_out == 0);
    }
}

// Add cannot tell a stream that was cut short from one that goes on in the next piece, so the end
// and the exact size are checked here.
void PieceInflater::Finish() const
{
    if (m_state->relay)
        m_state->relay->Drain();
    if (!m_state->ended || m_state->stream.total_out != m_state->size)
        ThrowDamaged();
}

std::uint32_t Crc32(QByteArrayView data, std::uint32_t previous)
{
    // An empty view may have a null pointer, for which zlib returns the starting value and so
    // would lose the checksum carried over from earlier parts.
    return data.isEmpty() ? previous : static_cast<std::uint32_t>(crc32_z(previous, BytesOf(data), data.size()));
}

} // namespace kovalt
