#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <vector>

namespace kovalt {

/// Bytes under construction; numbers are appended little-endian.
class PackedBytes
{
public:
    PackedBytes& U8(int value) { return Append(static_cast<quint8>(value)); }
    PackedBytes& U16(int value) { return Append(static_cast<quint16>(value)); }
    PackedBytes& U32(qint64 value) { return Append(static_cast<quint32>(value)); }
    PackedBytes& Real(double value) { return Append(value); }
    PackedBytes& Zeros(qsizetype count);
    PackedBytes& Utf16(QStringView text);
    PackedBytes& Raw(const QByteArray& bytes);

    qsizetype Size() const { return m_bytes.size(); }
    const QByteArray& Bytes() const { return m_bytes; }

private:
    template <typename T>
    PackedBytes& Append(T value)
    {
        char bytes[sizeof(T)];
        qToLittleEndian(value, bytes);
        m_bytes.append(bytes, sizeof(T));
        return *this;
    }

    QByteArray m_bytes;
};

enum class BiffRecord : quint16 {
    Formula = 0x0006,
    EndOfFile = 0x000A,
    HorizontalPageBreaks = 0x001B,
    DateMode = 0x0022,
    LeftMargin = 0x0026,
    RightMargin = 0x0027,
    TopMargin = 0x0028,
    BottomMargin = 0x0029,
    Font = 0x0031,
    Continue = 0x003C,
    WorkbookWindow = 0x003D,
    CodePage = 0x0042,
    DefaultColumnWidth = 0x0055,
    ColumnInfo = 0x007D,
    SheetOptions = 0x0081,
    BoundSheet = 0x0085,
    PageSetup = 0x00A1,
    Format = 0x00E0,
    MergedCells = 0x00E5,
    SharedStrings = 0x00FC,
    SharedStringCell = 0x00FD,
    Dimensions = 0x0200,
    BlankCell = 0x0201,
    NumberCell = 0x0203,
    Row = 0x0208,
    DefaultRowHeight = 0x0225,
    SheetWindow = 0x023E,
    Style = 0x0293,
    NumberFormat = 0x041E,
    BeginOfFile = 0x0809,
};

/// A run of BIFF8 records, the content of an .xls workbook.
class BiffStream
{
public:
    static constexpr qsizetype kMaxRecordSize = 8224;

    void Add(BiffRecord type, const PackedBytes& content = {});
    /// The table of all cell texts, continued over as many records as it needs.
    void AddSharedStrings(const std::vector<QString>& texts, int useCount);

    const QByteArray& Bytes() const { return m_bytes.Bytes(); }

private:
    PackedBytes m_bytes;
};

/// A text of at most 255 characters, as font and sheet names are stored.
QByteArray BiffShortText(QStringView text);

} // namespace kovalt
