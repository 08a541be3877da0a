#include "platform/xls_cells.h"

#include "platform/packing/compound_stream.h"
#include "platform/strings.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <freexl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kovalt {
namespace {

struct Closer
{
    void operator()(const void* handle) const { freexl_close(handle); }
};
using Handle = std::unique_ptr<const void, Closer>;

[[noreturn]] void ThrowDamaged(const QString& path)
{
    throw FileError(u"“%1”不是有效的Excel文件，或文件已损坏。"_s.arg(QFileInfo(path).fileName()));
}

[[noreturn]] void ThrowTooLarge(const QString& path)
{
    throw FileError(u"“%1”中的数据过多，无法导入。"_s.arg(QFileInfo(path).fileName()));
}

// FreeXL holds 16 bytes for every cell of a sheet's declared range, filled or not, and takes them as it opens the
// file: a few bytes that declare a sheet up to IV65536 would cost 264 MB.
constexpr qint64 kMaxDeclaredCells = 4'000'000;

constexpr quint16 kDimensionsRecord = 0x0200;
constexpr qsizetype kRecordHeaderSize = 4;
constexpr qsizetype kBiff8DimensionsSize = 14;
constexpr qsizetype kBiff5DimensionsSize = 10;

// The cells that the dimension records of all sheets declare. Workbook is the stream of Excel 97 and later, Book
// that of Excel 5 and 95.
std::optional<qint64> DeclaredCells(QByteArrayView file)
{
    auto stream = ReadCompoundStream(file, u"Workbook");
    if (!stream)
        stream = ReadCompoundStream(file, u"Book");
    if (!stream)
        return std::nullopt;
    const QByteArrayView records(*stream);
    qint64 cells = 0;
    for (qsizetype at = 0; at + kRecordHeaderSize <= records.size();) {
        const quint16 type = qFromLittleEndian<quint16>(records.data() + at);
        const qsizetype size = qFromLittleEndian<quint16>(records.data() + at + 2);
        const QByteArrayView content =
            records.sliced(at + kRecordHeaderSize).first(std::min(size, records.size() - at - kRecordHeaderSize));
        if (type == kDimensionsRecord && content.size() >= kBiff8DimensionsSize)
            cells += qint64{qFromLittleEndian<quint32>(content.data() + 4)} *
                     qFromLittleEndian<quint16>(content.data() + 10);
        else if (type == kDimensionsRecord && content.size() >= kBiff5DimensionsSize)
            cells +=
                qint64{qFromLittleEndian<quint16>(content.data() + 2)} * qFromLittleEndian<quint16>(content.data() + 6);
        at += kRecordHeaderSize + size;
    }
    return cells;
}

// Refuses, before FreeXL sees it, a file whose sheets FreeXL could not hold.
void CheckDeclaredSize(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(u"无法打开文件“%1”。"_s.arg(path));
    // Mapped, so only the sectors read cost memory.
    const uchar* mapped = file.map(0, file.size());
    if (!mapped)
        ThrowDamaged(path);
    const auto cells =
        DeclaredCells(QByteArrayView(reinterpret_cast<const char*>(mapped), static_cast<qsizetype>(file.size())));
    file.unmap(const_cast<uchar*>(mapped));
    if (!cells)
        ThrowDamaged(path);
    if (*cells > kMaxDeclaredCells)
        ThrowTooLarge(path);
}

Handle Open(const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw FileError(u"找不到文件“%1”。"_s.arg(path));
    CheckDeclaredSize(path);
    const void* handle = nullptr;
    const int result = freexl_open(QFile::encodeName(path).constData(), &handle);
    Handle owned(handle);
    if (result == FREEXL_INSUFFICIENT_MEMORY)
        ThrowTooLarge(path);
    if (result != FREEXL_OK || !handle)
        ThrowDamaged(path);
    unsigned int protection = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &protection) != FREEXL_OK)
        ThrowDamaged(path);
    if (protection == FREEXL_BIFF_OBFUSCATED)
        throw FileError(u"“%1”设有密码，请在Excel中取消密码后再导入。"_s.arg(QFileInfo(path).fileName()));
    return owned;
}

std::optional<std::variant<double, QString>> ValueOf(const FreeXL_CellValue& cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return static_cast<double>(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return cell.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        if (cell.value.text_value && *cell.value.text_value)
            return QString::fromUtf8(cell.value.text_value);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::vector<XlsSheet> ReadInThisProcess(const QString& path, const XlsLimits& limits)
{
    const Handle handle = Open(path);
    unsigned int sheetCount = 0;
    if (freexl_get_info(handle.get(), FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK)
        ThrowDamaged(path);
    std::vector<XlsSheet> sheets;
    qsizetype cellCount = 0;
    for (unsigned int index = 0; index < sheetCount && static_cast<int>(index) < limits.maxSheets; ++index) {
        XlsSheet& sheet = sheets.emplace_back();
        const char* name = nullptr;
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_get_worksheet_name(handle.get(), static_cast<unsigned short>(index), &name) != FREEXL_OK ||
            freexl_select_active_worksheet(handle.get(), static_cast<unsigned short>(index)) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle.get(), &rows, &columns) != FREEXL_OK)
            ThrowDamaged(path);
        sheet.name = QString::fromUtf8(name);
        for (unsigned int row = 0; row < rows; ++row) {
            for (unsigned short column = 0; column < columns; ++column) {
                FreeXL_CellValue cell{};
                if (freexl_get_cell_value(handle.get(), row, column, &cell) != FREEXL_OK)
                    ThrowDamaged(path);
                auto value = ValueOf(cell);
                if (!value)
                    continue;
                if (++cellCount > limits.maxCells)
                    ThrowTooLarge(path);
                sheet.cells.push_back({static_cast<int>(row), column, std::move(*value)});
            }
        }
    }
    return sheets;
}

// The library reads past its buffers on some damaged workbooks, such as one with a record longer than the stream that
// holds it, and so could corrupt the program's memory. The workbook is therefore read in a child process, which hands
// the cells back through a pipe or says why it refused the file; a child that dies leaves only a damaged file.
enum class Reply : quint8 { Sheets = 1, Refused = 2 };

QByteArray SheetsReply(const std::vector<XlsSheet>& sheets)
{
    QByteArray reply;
    QDataStream out(&reply, QIODevice::WriteOnly);
    out << static_cast<quint8>(Reply::Sheets) << static_cast<quint32>(sheets.size());
    for (const XlsSheet& sheet : sheets) {
        out << sheet.name << static_cast<quint32>(sheet.cells.size());
        for (const XlsCell& cell : sheet.cells) {
            out << qint32(cell.row) << qint32(cell.column) << quint8(cell.value.index());
            std::visit([&out](const auto& value) { out << value; }, cell.value);
        }
    }
    return reply;
}

QByteArray RefusalReply(const Error& error)
{
    QByteArray reply;
    QDataStream out(&reply, QIODevice::WriteOnly);
    out << static_cast<quint8>(Reply::Refused) << error.Message();
    return reply;
}

bool WriteAll(int descriptor, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), static_cast<size_t>(bytes.size()));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes = bytes.sliced(written);
    }
    return true;
}

QByteArray ReadAll(int descriptor)
{
    QByteArray bytes;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return bytes;
        bytes.append(buffer, count);
    }
}

[[noreturn]] void ReadInChild(int descriptor, const QString& path, const XlsLimits& limits)
{
    constexpr int kReplied = 0, kFailed = 1;
    QByteArray reply;
    try {
        reply = SheetsReply(ReadInThisProcess(path, limits));
    } catch (const Error& error) {
        reply = RefusalReply(error);
    } catch (...) {
        ::_exit(kFailed);
    }
    // No destructor or exit handler of the parent's runs here: the child leaves its files and folders alone.
    ::_exit(WriteAll(descriptor, reply) ? kReplied : kFailed);
}

std::vector<XlsSheet> ReadReply(const QByteArray& reply, const QString& path)
{
    QDataStream in(reply);
    quint8 kind = 0;
    in >> kind;
    if (kind == static_cast<quint8>(Reply::Refused)) {
        QString message;
        in >> message;
        if (in.status() != QDataStream::Ok)
            ThrowDamaged(path);
        throw FileError(message);
    }
    quint32 sheetCount = 0;
    in >> sheetCount;
    if (kind != static_cast<quint8>(Reply::Sheets))
        ThrowDamaged(path);
    std::vector<XlsSheet> sheets;
    for (quint32 index = 0; index < sheetCount && in.status() == QDataStream::Ok; ++index) {
        XlsSheet& sheet = sheets.emplace_back();
        quint32 cellCount = 0;
        in >> sheet.name >> cellCount;
        for (quint32 number = 0; number < cellCount && in.status() == QDataStream::Ok; ++number) {
            qint32 row = 0, column = 0;
            quint8 type = 0;
            in >> row >> column >> type;
            XlsCell& cell = sheet.cells.emplace_back(XlsCell{row, column, {}});
            if (type == 0) {
                double value = 0;
                in >> value;
                cell.value = value;
            } else {
                QString text;
                in >> text;
                cell.value = std::move(text);
            }
        }
    }
    if (in.status() != QDataStream::Ok || !in.atEnd())
        ThrowDamaged(path);
    return sheets;
}

[[noreturn]] void ThrowSystemError(const QString& path, int error)
{
    throw FileError(
        u"无法读取“%1”：%2"_s.arg(QFileInfo(path).fileName(), QString::fromLocal8Bit(std::strerror(error))));
}

} // namespace

std::vector<XlsSheet> ReadXlsSheets(const QString& path, const XlsLimits& limits)
{
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        ThrowSystemError(path, errno);
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(pipe[0]);
        ::close(pipe[1]);
        ThrowSystemError(path, error);
    }
    if (child == 0) {
        ::close(pipe[0]);
        ReadInChild(pipe[1], path, limits);
    }
    ::close(pipe[1]);
    const QByteArray reply = ReadAll(pipe[0]);
    ::close(pipe[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        ThrowDamaged(path);
    return ReadReply(reply, path);
}

} // namespace kovalt
