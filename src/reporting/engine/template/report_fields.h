#pragma once

#include "platform/strings.h"
#include "platform/variant.h"

#include <memory>
#include <optional>
#include <vector>

class QTemporaryDir;

namespace kovalt {

// 数据类型 of a field or parameter. Templates may hold numbers that are not listed.
enum class ReportDataType {
    Unknown = -1,
    Byte = 0,
    Short = 1,
    Int = 2,
    LongInt = 3,
    Float = 4,
    Double = 5,
    Bool = 6,
    Char = 7,
    String = 8,
    Date = 9,
    DateTime = 10,
    Blob = 11,          // the value is the name of a file
    Decimal = 15,       // a real number whose zero is always shown
    ContinuedText = 97, // gets "(1)", "(2)", … on the later pages of its master record
    TextPerPage = 98,   // one piece per page of its master record, cut at "`"
    ValuePerPage = 99   // value n belongs to page n
};

constexpr bool IsWholeType(ReportDataType type)
{
    return type >= ReportDataType::Byte && type <= ReportDataType::LongInt;
}

constexpr bool IsRealType(ReportDataType type)
{
    return type == ReportDataType::Float || type == ReportDataType::Double;
}

constexpr bool IsNumericType(ReportDataType type)
{
    return IsWholeType(type) || IsRealType(type);
}

constexpr bool IsTextType(ReportDataType type)
{
    return type == ReportDataType::Char || type == ReportDataType::String;
}

constexpr bool IsDateType(ReportDataType type)
{
    return type == ReportDataType::Date || type == ReportDataType::DateTime;
}

// Lets a rewritten item find the element of the template document that it came from.
struct TemplateItem
{
    static constexpr int kNoElement = -1;
    int Element = kNoElement;
};

// Numbers in eight bytes each, a quarter of what a Variant takes: whole numbers or doubles, as the column was made for.
class NumberColumn
{
public:
    enum class Kind { Real, Whole };

    explicit NumberColumn(Kind kind = Kind::Real)
        : m_kind(kind)
    {
    }

    int Count() const { return static_cast<int>(m_bits.size()); }
    // A whole number for a whole column, else a double.
    Variant At(int row) const;
    // Takes a number of the column's kind; throws for anything else.
    void Append(const Variant& number);
    void Reserve(int rows) { m_bits.reserve(rows); }
    void FitToCount() { m_bits.shrink_to_fit(); }

private:
    Kind m_kind;
    std::vector<std::int64_t> m_bits;
};

// A column of report data (指标): one value per row.
struct TFieldRec
{
    QString Name;
    int ID = -1;
    ReportDataType DataType = ReportDataType::String;
    bool IsMaster = false;
    bool IsIDField = false;
    bool Unread = false; // nothing in the report reads its values, so opening the data leaves it empty
    // Read row by row alone, by At: opening the data may keep its numbers in Numbers rather than in Values.
    bool Compact = false;
    std::vector<Variant> Values;
    std::optional<NumberColumn> Numbers;  // in place of Values, which is then empty
    std::shared_ptr<QTemporaryDir> Files; // holds the files that the values of a binary field name

    int Count() const { return Numbers ? Numbers->Count() : static_cast<int>(Values.size()); }
    // Null for a row that the field does not have.
    Variant At(int row) const;
    // Drops the values and the room they took.
    void ClearValues();
};

// Sets the number of values; nothing for a count below 1.
void GrowFieldValues(TFieldRec& field, int count);

// A single value (参数).
struct TParamRec : TemplateItem
{
    QString Name;
    int ID = -1;
    int ConditionType = -1;
    ReportDataType DataType = ReportDataType::String;
    Variant Value = Variant(u""_s);
};

struct TSQLRec
{
    int OpenMode = 0; // 0 fetches rows; anything else only executes
    QString SQL;
};

// A request for one of the host's datasets or data views, which the host knows by ID.
struct TDatasetInfoRec
{
    int ID = -1;
    QString Name;
    int DatasetType = 0;
};

// 驱动. The numbers 0 to 3 name external database aliases, which cannot be opened.
enum class ReportDriver { FirstAlias = 0, LastAlias = 3, Sql = 4, HostDatasets = 5, HostDataViews = 6 };

// 数据库信息. SQL runs on the host's connection alone, so the connection that a template describes, and its password,
// are not even kept.
struct TDBInfoRec
{
    ReportDriver Driver = ReportDriver::FirstAlias;
};

// One of a report's two streams of data: the bill part (帐单, a record per document) or the flow part (流水).
struct ReportStream
{
    std::vector<TSQLRec> Queries;
    std::vector<TDatasetInfoRec> Datasets;
    std::vector<TParamRec*> Params;
    std::vector<TFieldRec*> Fields; // field n receives column n
};

} // namespace kovalt
