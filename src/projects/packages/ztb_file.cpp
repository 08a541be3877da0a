/*
 * Writes and reads the package: a header of fixed size that starts with the format number, then
 * for each file a record header followed by the file's bytes. No count of records is stored, so
 * the reader goes on until the end of the file and relies on each record's size to find the next.
 * Writer and reader share the constants below, and a change to one of them makes existing packages
 * unreadable.
 */
#include "projects/packages/ztb_file.h"

#include "foundation/messages/progress.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"
#include "projects/packages/unpack_names.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

namespace kovalt {

namespace {

constexpr qint32 kFormatNumber = 2;
// Four bytes of format number and 2049 zero bytes, which the reader does not look at.
constexpr int kHeaderSize = 2053;
constexpr int kNameCapacity = 255;
// A length byte comes before the characters.
constexpr int kNameFieldSize = kNameCapacity + 1;
constexpr int kReservedSize = 256;
// 520 bytes: the name at 0, the reserved zeros at 256, the kind index at 512 and the size at 516.
constexpr int kRecordHeaderSize = kNameFieldSize + kReservedSize + 8;
constexpr qint64 kCopyChunk = 1 << 20;

// Of the progress window's hundred, unpacking takes this much.
constexpr int kUnpackedAt = 50;

const QString kBadPackage = u"固化清单文件已损坏，无法导入！"_s;

// Little-endian whatever the machine, to match the reader.
QByteArray Int32Bytes(qint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

void WriteAll(QFile& file, QByteArrayView bytes)
{
    if (file.write(bytes.data(), bytes.size()) != bytes.size())
        throw FileError(file.errorString());
}

void AppendRecord(QFile& package, const StaticBillsRecord& record)
{
    QFile source(record.fileName);
    if (!source.open(QIODevice::ReadOnly))
        throw FileError(u"无法读取文件：%1"_s.arg(record.fileName));
    const qint64 size = source.size();
    // The size field is a signed 32-bit number, so a larger file is refused before any of its
    // record is written.
    if (size > std::numeric_limits<qint32>::max())
        throw FileError(u"文件过大：%1"_s.arg(record.fileName));
    WriteAll(package, ToShortString(record.name, kNameCapacity));
    WriteAll(package, QByteArray(kReservedSize, '\0'));
    WriteAll(package, Int32Bytes(record.kindIndex));
    WriteAll(package, Int32Bytes(static_cast<qint32>(size)));
    qint64 copied = 0;
    while (copied < size) {
        const QByteArray chunk = source.read(kCopyChunk);
        // The size is already in the package, so a source that ends early must fail; otherwise the
        // next record would start in the wrong place.
        if (chunk.isEmpty())
            throw FileError(u"无法读取文件：%1"_s.arg(record.fileName));
        WriteAll(package, chunk);
        copied += chunk.size();
    }
}

} // namespace

void WriteStaticBillsPackage(const QString& target, const std::vector<StaticBillsRecord>& records)
{
    ReplaceFileWith(target, [&](const QString& sibling) {
        QFile package(sibling);
        if (!package.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw FileError(package.errorString());
        WriteAll(package, Int32Bytes(kFormatNumber));
        WriteAll(package, QByteArray(kHeaderSize - 4, '\0'));
        for (const StaticBillsRecord& record : records)
            AppendRecord(package, record);
        // QFile buffers its writes, so a full disk may show only here. The check has to be made
        // inside the callback, while a failure can still spare the older package.
        if (!package.flush())
            throw FileError(package.errorString());
    });
}

std::vector<StaticBillsRecord> ReadStaticBillsPackage(const QString& package, const QString& folder,
                                                      const QString& firstName)
{
    QFile file(package);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(file.errorString());
    const qint64 fileSize = file.size();
    const QByteArray header = file.read(kHeaderSize);
    if (header.size() < kHeaderSize || qFromLittleEndian<qint32>(header.constData()) != kFormatNumber)
        throw Error(kBadPackage);

    std::vector<StaticBillsRecord> records;
    UnpackNames names(folder);
    while (file.pos() < fileSize) {
        if (IsProgressCancelled())
            throw Abort();
        // Halfway through the package this gives 25. The loop runs only when fileSize exceeds the
        // position, so the divisor is not zero.
        SetProgress(int(kUnpackedAt * file.pos() / fileSize), {});
        const QByteArray recordHeader = file.read(kRecordHeaderSize);
        if (recordHeader.size() < kRecordHeaderSize)
            throw Error(kBadPackage);
        StaticBillsRecord record;
        record.name = FromShortString(QByteArrayView(recordHeader).first(kNameFieldSize));
        record.kindIndex = qFromLittleEndian<qint32>(recordHeader.constData() + kNameFieldSize + kReservedSize);
        const qint32 size = qFromLittleEndian<qint32>(recordHeader.constData() + kRecordHeaderSize - 4);
        // With 100 bytes left a size of 101 is refused, 100 makes this the last record, and 0
        // gives an empty file.
        if (size < 0 || size > fileSize - file.pos())
            throw Error(kBadPackage);

        record.fileName = names.Claim(records.empty() ? firstName : record.name);
        QFile out(record.fileName);
        // NewOnly makes opening fail if the file exists, so unpacking never overwrites one.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw FileError(out.errorString());
        for (qint64 left = size; left > 0;) {
            const QByteArray chunk = file.read(std::min(left, kCopyChunk));
            if (chunk.isEmpty())
                throw Error(kBadPackage);
            WriteAll(out, chunk);
            left -= chunk.size();
        }
        records.push_back(std::move(record));
    }
    if (records.empty())
        throw Error(kBadPackage);
    return records;
}

} // namespace kovalt
