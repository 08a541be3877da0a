/*
 * Packs values into records of BIFF, the older binary Excel format. PackedBytes gathers the
 * content, BiffStream puts type and size in front, and a shared string table too long for one
 * record runs on in Continue records.
 */
#include "reporting/workbook/biff_records.h"

#include <algorithm>

namespace kovalt {

namespace {

constexpr int kWideCharacters = 1;

} // namespace

PackedBytes& PackedBytes::Zeros(qsizetype count)
{
    m_bytes.append(count, '\0');
    return *this;
}

PackedBytes& PackedBytes::Utf16(QStringView text)
{
    for (const QChar character : text)
        U16(character.unicode());
    return *this;
}

PackedBytes& PackedBytes::Raw(const QByteArray& bytes)
{
    m_bytes.append(bytes);
    return *this;
}

void BiffStream::Add(BiffRecord type, const PackedBytes& content)
{
    // Callers must keep content within the limit themselves, as Q_ASSERT does nothing in release
    // builds.
    Q_ASSERT(content.Size() <= kMaxRecordSize);
    m_bytes.U16(static_cast<int>(type)).U16(static_cast<int>(content.Size())).Raw(content.Bytes());
}

void BiffStream::AddSharedStrings(const std::vector<QString>& texts, int useCount)
{
    // A text's length and flags may not be parted from its first character, which may take four bytes.
    constexpr qsizetype kSmallestStart = 7;

    BiffRecord type = BiffRecord::SharedStrings;
    PackedBytes record;
    const auto startNextRecord = [&] {
        Add(type, record);
        type = BiffRecord::Continue;
        record = {};
    };

    record.U32(useCount).U32(std::ssize(texts));
    for (QStringView rest : texts) {
        if (record.Size() + kSmallestStart > kMaxRecordSize)
            startNextRecord();
        record.U16(static_cast<int>(rest.size())).U8(kWideCharacters);
        while (rest.size() * 2 > kMaxRecordSize - record.Size()) {
            qsizetype fitting = (kMaxRecordSize - record.Size()) / 2;
            // A surrogate pair stays in one record: with 5 bytes left two units fit, but if the
            // second opens a pair only one is written.
            if (rest[fitting - 1].isHighSurrogate())
                --fitting;
            record.Utf16(rest.first(fitting));
            rest = rest.sliced(fitting);
            startNextRecord();
            // A text that goes on in a Continue record needs its flag byte again there.
            record.U8(kWideCharacters);
        }
        record.Utf16(rest);
    }
    Add(type, record);
}

QByteArray BiffShortText(QStringView text)
{
    // The length is stored in one byte, so longer text is cut to 255 units.
    text = text.left(255);
    return PackedBytes().U8(static_cast<int>(text.size())).U8(kWideCharacters).Utf16(text).Bytes();
}

} // namespace kovalt
