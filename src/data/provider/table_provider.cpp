#include "data/provider/table_provider.h"

#include "data/dataset/dataset.h"
#include "data/provider/table_writer.h"
#include "data/schema/schema.h"
#include "platform/sqlite.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QStringDecoder>

#include <algorithm>
#include <memory_resource>
#include <unordered_map>

namespace kovalt {

namespace {

FieldType FieldTypeFor(SqlType type)
{
    switch (type) {
    case SqlType::Boolean:
        return FieldType::Boolean;
    case SqlType::Integer:
        return FieldType::Integer;
    case SqlType::Float:
        return FieldType::Float;
    case SqlType::Currency:
        return FieldType::Currency;
    case SqlType::Decimal:
        return FieldType::FMTBcd;
    case SqlType::DateTime:
        return FieldType::DateTime;
    case SqlType::Text:
        return FieldType::WideString;
    default:
        return FieldType::Memo;
    }
}

void CopyDefinition(const SqlDatabase::Column& column, TlmField& field)
{
    constexpr int kMoneyPrecision = 19;
    constexpr int kMoneyScale = 4;
    constexpr int kDecimalPrecision = 28;
    constexpr int kDecimalScale = 14;

    const SqlType type = SqlTypeOf(column.declaredType);
    field.SetNeedProcessName(false);
    field.SetFieldName(column.name);
    field.SetDataType(FieldTypeFor(type));
    if (const int width = DeclaredWidth(column.declaredType); type == SqlType::Text && width > 0)
        field.SetDataSize(width);
    if (type == SqlType::Currency || type == SqlType::Decimal) {
        field.SetPrecision(type == SqlType::Currency ? kMoneyPrecision : kDecimalPrecision);
        field.SetSize(type == SqlType::Currency ? kMoneyScale : kDecimalScale);
    }
}

const SqlDatabase::Column* FindColumn(const std::vector<SqlDatabase::Column>& columns, QStringView name)
{
    const auto found =
        std::ranges::find_if(columns, [name](const auto& column) { return SameText(column.name, name); });
    return found == columns.end() ? nullptr : &*found;
}

// How a column's cells are read, settled once for the table.
enum class CellKind { Text, Integer, Money, Boolean, Float };

CellKind CellKindOf(FieldType type)
{
    if (IsTextType(type))
        return CellKind::Text;
    if (IsIntegerType(type))
        return CellKind::Integer;
    if (IsMoneyType(type))
        return CellKind::Money;
    return type == FieldType::Boolean ? CellKind::Boolean : CellKind::Float;
}

// Fills records from the rows of a query whose columns are the dataset's fields, followed by the row ID.
class RowReader
{
public:
    RowReader(SqlStatement& query, const TlmDataSet& dataSet, bool keepsRowIds)
        : m_query(query)
        , m_keepsRowIds(keepsRowIds)
    {
        for (int index = 0; index < dataSet.FieldCount(); ++index)
            m_kinds.push_back(CellKindOf(dataSet.Fields().GetField(index)->DataType()));
    }

    void Fill(TlmDataRecord& record)
    {
        const int count = static_cast<int>(m_kinds.size());
        for (int index = 0; index < count; ++index) {
            if (const SqlCell cell = m_query.CellAt(index); !cell.IsNull())
                FillCell(record, index, cell);
        }
        if (m_keepsRowIds)
            record.SetRowId(m_query.Int64At(count));
    }

private:
    void FillCell(TlmDataRecord& record, int index, const SqlCell& cell)
    {
        switch (m_kinds[index]) {
        case CellKind::Text:
            FillText(record, index, cell.Utf8());
            break;
        case CellKind::Integer:
            record.LoadInteger(index, cell.ToInt());
            break;
        case CellKind::Money:
            record.LoadCurrency(index, cell.ToCurrency());
            break;
        case CellKind::Boolean:
            record.LoadBoolean(index, cell.ToBool());
            break;
        case CellKind::Float:
            record.LoadFloat(index, cell.ToDouble());
            break;
        }
    }

    // Most texts of a large table repeat, and are known again without being decoded.
    void FillText(TlmDataRecord& record, int index, QByteArrayView utf8)
    {
        if (const auto known = m_texts.find(std::string_view(utf8.data(), utf8.size())); known != m_texts.end()) {
            record.LoadContent(index, known->second);
            return;
        }
        record.LoadText(index, QString(m_decoder.decode(utf8)));
        auto* copy = static_cast<char*>(m_arena.allocate(utf8.size() + 1, 1));
        std::ranges::copy(utf8, copy);
        m_texts.emplace(std::string_view(copy, utf8.size()), record.Content(index));
    }

    SqlStatement& m_query;
    bool m_keepsRowIds;
    std::vector<CellKind> m_kinds;
    QStringDecoder m_decoder{QStringDecoder::Utf8,
                             QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom};
    // Close together, they stay in the processor's cache while the records stream by.
    std::pmr::monotonic_buffer_resource m_arena;
    std::pmr::unordered_map<std::string_view, CellContent> m_texts{&m_arena};
};

} // namespace

TlmADOProvider::TlmADOProvider(QString tableName, SqlDatabase* connection)
    : TlmCustomProvider(std::move(tableName))
    , m_connection(connection)
{
}

SqlDatabase& TlmADOProvider::Database() const
{
    if (!m_connection)
        throw ElmProvider(u"No connection assigned"_s);
    return *m_connection;
}

QStringList TlmADOProvider::GetTableNames()
{
    return m_connection ? m_connection->TableNames() : QStringList();
}

QStringList TlmADOProvider::GetFieldNames()
{
    QStringList names;
    for (const SqlDatabase::Column& column : Database().Columns(TableName()))
        names << column.name;
    return names;
}

void TlmADOProvider::DefineField(const QString& fieldName)
{
    TlmField* field = DataSet().FindField(fieldName);
    if (!field)
        return;
    const std::vector<SqlDatabase::Column> columns = Database().Columns(TableName());
    const SqlDatabase::Column* column = FindColumn(columns, fieldName);
    if (!column)
        throw ElmProvider(u"Can not find field \"%1\""_s.arg(fieldName));
    CopyDefinition(*column, *field);
    field->SetIsKey(StoredKeyColumns(Database(), TableName()).contains(column->name, Qt::CaseInsensitive));
}

void TlmADOProvider::PrepareFields(const QStringList& key)
{
    const std::vector<SqlDatabase::Column> columns = Database().Columns(TableName());
    if (columns.empty())
        throw ElmProvider(u"Can not find table '%1'"_s.arg(TableName()));

    TlmFieldList& fields = DataSet().Fields();
    if (fields.Count() == 0) {
        for (const SqlDatabase::Column& column : columns) {
            if (SqlTypeOf(column.declaredType) != SqlType::Bytes)
                CopyDefinition(column, fields.AddDefault());
        }
    }
    for (int index = 0; index < fields.Count(); ++index) {
        TlmField& field = *fields.GetField(index);
        if (!FindColumn(columns, field.FieldName()))
            throw ElmProvider(u"Can not find field '%1' in table '%2'"_s.arg(field.FieldName(), TableName()));
        field.SetIsKey(key.contains(field.FieldName(), Qt::CaseInsensitive));
    }
}

bool TlmADOProvider::LoadData()
{
    TlmDataSet& dataSet = DataSet();
    try {
        const QStringList key = StoredKeyColumns(Database(), TableName());
        PrepareFields(key);
        SqlStatement query = Database().Prepare(u"SELECT %1, rowid FROM %2 WHERE %3 ORDER BY %4"_s.arg(
            QuotedList(FieldNamesOf(dataSet)), StoredTable(TableName()), m_filter.isEmpty() ? u"1"_s : m_filter,
            key.isEmpty() ? u"rowid"_s : QuotedList(key)));
        RowReader reader(query, dataSet, IsAddressedByRowId(dataSet, key));
        while (query.Step())
            reader.Fill(dataSet.AppendStoredRecord());
    } catch (const SqlError& error) {
        throw ElmProvider(error.Message());
    }
    return true;
}

bool TlmADOProvider::SaveData()
{
    WriteChanges(DataSet(), Database(), TableName(), OnUpdateError);
    return true;
}

TlmADOProvider& BindTable(TlmDataSet& dataSet, SqlDatabase& database, const QString& tableName)
{
    auto provider = std::make_unique<TlmADOProvider>(tableName, &database);
    TlmADOProvider& bound = *provider;
    dataSet.Close();
    dataSet.SetProvider(std::move(provider));
    return bound;
}

void OpenTable(TlmDataSet& dataSet, SqlDatabase& database, const QString& tableName)
{
    BindTable(dataSet, database, tableName);
    dataSet.Open();
}

} // namespace kovalt
