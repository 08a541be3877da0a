#include "platform/xls_cells.h"

#include "platform/packing/compound_stream.h"
#include "platform/strings.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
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
constexpr quint16 kBofRecord = 0x0809;
constexpr quint16 kEofRecord = 0x000A;
constexpr quint16 kSheetRecord = 0x0085;
constexpr quint16 kFormulaRecord = 0x0006;
constexpr quint16 kStringRecord = 0x0207;
constexpr quint16 kBoolErrRecord = 0x0205;
constexpr quint16 kBiff8Version = 0x0600;
constexpr qsizetype kRecordHeaderSize = 4;
constexpr qsizetype kBiff8DimensionsSize = 14;
constexpr qsizetype kBiff5DimensionsSize = 10;
constexpr qsizetype kFormulaResultSize = 20; // up to the formula's options
constexpr qsizetype kBoolErrSize = 8;

struct BiffRecord
{
    quint16 type;
    QByteArrayView content;

    quint16 U16(qsizetype at) const { return qFromLittleEndian<quint16>(content.data() + at); }
    quint32 U32(qsizetype at) const { return qFromLittleEndian<quint32>(content.data() + at); }
    quint8 U8(qsizetype at) const { return static_cast<quint8>(content[at]); }
};

/// Hands the records of a workbook stream from `position` on to `take` while it returns true; a record that runs past
/// the stream ends at its end.
template <typename Take>
void ForEachRecord(QByteArrayView records, qsizetype position, Take take)
{
    for (qsizetype at = position; at >= 0 && at + kRecordHeaderSize <= records.size();) {
        const quint16 type = qFromLittleEndian<quint16>(records.data() + at);
        const qsizetype size = qFromLittleEndian<quint16>(records.data() + at + 2);
        const QByteArrayView content =
            records.sliced(at + kRecordHeaderSize).first(std::min(size, records.size() - at - kRecordHeaderSize));
        if (!take(BiffRecord{type, content}))
            return;
        at += kRecordHeaderSize + size;
    }
}

// Workbook is the stream of Excel 97 and later, Book that of Excel 5 and 95.
std::optional<QByteArray> WorkbookStream(QByteArrayView file)
{
    auto stream = ReadCompoundStream(file, u"Workbook");
    return stream ? stream : ReadCompoundStream(file, u"Book");
}

// The cells that the dimension records of all sheets declare.
qint64 DeclaredCells(QByteArrayView stream)
{
    qint64 cells = 0;
    ForEachRecord(stream, 0, [&cells](const BiffRecord& record) {
        if (record.type == kDimensionsRecord && record.content.size() >= kBiff8DimensionsSize)
            cells += qint64{record.U32(4)} * record.U16(10);
        else if (record.type == kDimensionsRecord && record.content.size() >= kBiff5DimensionsSize)
            cells += qint64{record.U16(2)} * record.U16(6);
        return true;
    });
    return cells;
}

QString ErrorText(quint8 code)
{
    switch (code) {
    case 0x00:
        return u"#NULL!"_s;
    case 0x07:
        return u"#DIV/0!"_s;
    case 0x0F:
        return u"#VALUE!"_s;
    case 0x17:
        return u"#REF!"_s;
    case 0x1D:
        return u"#NAME?"_s;
    case 0x24:
        return u"#NUM!"_s;
    default:
        return u"#N/A"_s;
    }
}

QString BoolOrErrorText(quint8 value, bool isError)
{
    if (isError)
        return ErrorText(value);
    return value != 0 ? u"TRUE"_s : u"FALSE"_s;
}

/// A text of the workbook: its count of characters, a byte of options and the characters, of one or two bytes each.
QString UnicodeText(QByteArrayView bytes, qsizetype count)
{
    if (bytes.isEmpty())
        return {};
    const bool wide = (static_cast<quint8>(bytes[0]) & 1) != 0;
    const QByteArrayView characters = bytes.sliced(1);
    if (wide) {
        count = std::min(count, characters.size() / 2);
        QString text(count, Qt::Uninitialized);
        for (qsizetype index = 0; index < count; ++index)
            text[index] = QChar(qFromLittleEndian<quint16>(characters.data() + 2 * index));
        return text;
    }
    return QString::fromLatin1(characters.first(std::min(count, characters.size())));
}

/// The cells that the library leaves out or misreads: the last results of formulas, and Boolean and error values,
/// which it gives as 1 or 0. By the sheets' names; only workbooks of Excel 97 and later have them.
class FormulaResults
{
public:
    /// Reads the first `maxSheets` sheets, as the library does.
    FormulaResults(QByteArrayView stream, int maxSheets)
    {
        std::map<qsizetype, QString> sheets; // each place read once, however many sheets name it
        bool first = true;
        bool biff8 = false;
        int sheetCount = 0;
        ForEachRecord(stream, 0, [&](const BiffRecord& record) {
            if (std::exchange(first, false))
                return biff8 = IsBiff8Start(record);
            if (record.type == kSheetRecord && record.content.size() >= 8 && sheetCount++ < maxSheets)
                sheets.try_emplace(record.U32(0), UnicodeText(record.content.sliced(7), record.U8(6)));
            return record.type != kEofRecord;
        });
        if (!biff8)
            return;
        for (const auto& [position, name] : sheets)
            ReadSheet(stream, position, name);
    }

    /// Null for a sheet that has none.
    const std::vector<XlsCell>* Of(const QString& sheet) const
    {
        const auto found = m_sheets.constFind(sheet);
        return found == m_sheets.cend() || found->empty() ? nullptr : &*found;
    }

private:
    void ReadSheet(QByteArrayView stream, qsizetype position, const QString& name)
    {
        std::vector<XlsCell>& cells = m_sheets[name];
        std::optional<XlsCell> awaitingText;
        bool first = true;
        ForEachRecord(stream, position, [&](const BiffRecord& record) {
            if (std::exchange(first, false))
                return IsBiff8Start(record);
            if (record.type == kFormulaRecord && record.content.size() >= kFormulaResultSize) {
                awaitingText = ReadFormula(record, cells);
            } else if (record.type == kStringRecord && awaitingText && record.content.size() >= 3) {
                awaitingText->value = UnicodeText(record.content.sliced(2), record.U16(0));
                cells.push_back(*std::exchange(awaitingText, std::nullopt));
            } else if (record.type == kBoolErrRecord && record.content.size() >= kBoolErrSize) {
                cells.push_back({record.U16(0), record.U16(2), BoolOrErrorText(record.U8(6), record.U8(7) != 0)});
            }
            return record.type != kEofRecord;
        });
    }

    static bool IsBiff8Start(const BiffRecord& record)
    {
        return record.type == kBofRecord && record.content.size() >= 2 && record.U16(0) == kBiff8Version;
    }

    /// Adds the formula's result to the cells, or gives the cell when the result is a text, which the next record
    /// holds.
    static std::optional<XlsCell> ReadFormula(const BiffRecord& record, std::vector<XlsCell>& cells)
    {
        constexpr qsizetype kResult = 6;
        constexpr quint16 kNoNumber = 0xFFFF;
        constexpr quint8 kText = 0, kBoolean = 1, kError = 2;
        XlsCell cell{record.U16(0), record.U16(2), {}};
        if (record.U16(kResult + 6) != kNoNumber) {
            cell.value = qFromLittleEndian<double>(record.content.data() + kResult);
        } else if (const quint8 kind = record.U8(kResult); kind == kText) {
            return cell;
        } else if (kind == kBoolean || kind == kError) {
            cell.value = BoolOrErrorText(record.U8(kResult + 2), kind == kError);
        } else {
            return std::nullopt; // an empty text
        }
        cells.push_back(std::move(cell));
        return std::nullopt;
    }

    QHash<QString, std::vector<XlsCell>> m_sheets;
};

/// The file's workbook stream, read through a mapping so that only the sectors read cost memory.
std::optional<QByteArray> ReadWorkbookStream(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(u"无法打开文件“%1”。"_s.arg(path));
    const uchar* mapped = file.map(0, file.size());
    if (!mapped)
        ThrowDamaged(path);
    auto stream = WorkbookStream(QByteArrayView(reinterpret_cast<const char*>(mapped), file.size()));
    file.unmap(const_cast<uchar*>(mapped));
    return stream;
}

/// The library's cells with the formula results and the Boolean and error values in their places, by row and column.
void PutInPlace(std::vector<XlsCell>& cells, const std::vector<XlsCell>& results)
{
    std::map<std::pair<int, int>, std::variant<double, QString>> byPlace;
    for (XlsCell& cell : cells)
        byPlace[{cell.row, cell.column}] = std::move(cell.value);
    for (const XlsCell& result : results)
        byPlace[{result.row, result.column}] = result.value;
    cells.clear();
    for (auto& [place, value] : byPlace)
        cells.push_back({place.first, place.second, std::move(value)});
}

Handle Open(const QString& path)
{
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

/// What the library does not read of the workbook. Refuses, before the library sees it, a file whose sheets the
/// library could not hold.
FormulaResults ReadWhatTheLibraryLeaves(const QString& path, int maxSheets)
{
    if (!QFileInfo(path).isFile())
        throw FileError(u"找不到文件“%1”。"_s.arg(path));
    const std::optional<QByteArray> stream = ReadWorkbookStream(path);
    if (!stream)
        ThrowDamaged(path);
    // FreeXL would hold them all.
    if (DeclaredCells(*stream) > kMaxDeclaredCells)
        ThrowTooLarge(path);
    return FormulaResults(*stream, maxSheets);
}

std::vector<XlsSheet> ReadInThisProcess(const QString& path, const XlsLimits& limits)
{
    const FormulaResults results = ReadWhatTheLibraryLeaves(path, limits.maxSheets);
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
        if (const std::vector<XlsCell>* placed = results.Of(sheet.name)) {
            cellCount -= std::ssize(sheet.cells);
            PutInPlace(sheet.cells, *placed);
            cellCount += std::ssize(sheet.cells);
            if (cellCount > limits.maxCells)
                ThrowTooLarge(path);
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
