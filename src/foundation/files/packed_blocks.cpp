#include "foundation/files/packed_blocks.h"

#include "platform/errors.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QtEndian>

#include <algorithm>

namespace kovalt {
namespace {

constexpr qsizetype kMaxEntryLength = 0xFF;
constexpr qsizetype kMaxEntriesSize = 0xFFFF;
// The name's terminator and the size.
constexpr qsizetype kHeadSize = 3;

QByteArrayView UpToZero(QByteArrayView bytes)
{
    return {bytes.begin(), std::find(bytes.begin(), bytes.end(), '\0')};
}

int BitMask(int index)
{
    return index >= 0 && index < 8 ? 0x80 >> index : 0;
}

} // namespace

QByteArray PackStringListBlock(const QStringList& list, QStringView name)
{
    if (list.isEmpty())
        return {};

    QByteArray entries;
    for (const QString& text : list) {
        const QByteArray bytes = ToGbk(text) + '\0';
        entries += static_cast<char>(bytes.size()) + bytes;
        if (bytes.size() > kMaxEntryLength || entries.size() > kMaxEntriesSize)
            throw Error(u"内容过长，无法写入：%1"_s.arg(text));
    }
    return ToGbk(name) + '\0' + static_cast<char>(entries.size() >> 8) + static_cast<char>(entries.size()) + entries;
}

int UnpackStringListBlock(QByteArrayView source, QStringList& list, qsizetype maxLength, QStringView name)
{
    const QByteArrayView storedName = UpToZero(source);
    qsizetype position = storedName.size() + kHeadSize;
    if (position > source.size() || !SameText(FromGbk(storedName), name))
        return 0;

    list.clear();
    const int size = qFromBigEndian<quint16>(source.data() + storedName.size() + 1);
    const qsizetype end = std::min({position + size, maxLength, source.size()});
    while (position < end) {
        const qsizetype length = static_cast<quint8>(source[position++]);
        list += FromGbk(UpToZero(source.sliced(position, std::min(length, source.size() - position))));
        if (length == 0)
            break;
        position += length;
    }
    return size;
}

int GetBitMSB(std::uint8_t value, int index)
{
    return (value & BitMask(index)) != 0 ? 1 : 0;
}

std::uint8_t SetBitMSB(std::uint8_t value, int index, int bit)
{
    if (bit != 0 && bit != 1)
        return 0;
    return static_cast<std::uint8_t>(bit == 1 ? value | BitMask(index) : value & ~BitMask(index));
}

} // namespace kovalt
