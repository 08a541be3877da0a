#pragma once

#include <QByteArray>
#include <QStringList>

#include <cstdint>

// The compact forms in which a package header holds lists of texts and yes/no flags.

namespace kovalt {

// The name and a zero, the size of the entries (16 bits, high byte first), then each GBK text between a length byte
// and a zero. An empty list gives no bytes. A text over 254 bytes, or entries over 65,535 in all, throw Error.
QByteArray PackStringListBlock(const QStringList& list, QStringView name);
// Fills the list and returns the size that the block states. Under another name it returns 0 and leaves the list.
// No entry that starts at or beyond maxLength is read, and nothing beyond the source.
int UnpackStringListBlock(QByteArrayView source, QStringList& list, qsizetype maxLength, QStringView name);

// Bit 0 is the most significant. A bit other than 0 or 1 makes the whole result 0.
int GetBitMSB(std::uint8_t value, int index);
std::uint8_t SetBitMSB(std::uint8_t value, int index, int bit);

} // namespace kovalt
