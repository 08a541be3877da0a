/*
 * Opens database files for the libraries and binds datasets to their tables. Older tables are
 * first widened to the dataset's fields, and a dataset either keeps its connection or is cut loose
 * once its rows are read.
 */
#include "libraries/library_files.h"

#include "data/dataset/dataset.h"
#include "data/provider/table_provider.h"
#include "foundation/messages/message_boxes.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QFileInfo>

#include <algorithm>

namespace kovalt {
namespace {

// The tests run in turn, and a type that none of them claims is stored as Float.
SqlType SqlTypeFor(FieldType type)
{
    if (IsTextType(type))
        return SqlType::Text;
    if (IsIntegerType(type))
        return SqlType::Integer;
    if (IsMoneyType(type))
        return SqlType::Currency;
    return type == FieldType::Boolean ? SqlType::Boolean : SqlType::Float;
}

void AddMissingColumns(const TlmDataSet& dataSet, SqlDatabase& database)
{
    const std::vector<SqlDatabase::Column> columns = database.Columns(dataSet.Name());
    for (int position = 0; position < dataSet.FieldCount(); ++position) {
        const TlmField& field = *dataSet.Fields().GetField(position);
        // Case is ignored because SQLite does so for column names: adding "code" beside "Code"
        // would fail as a duplicate.
        if (std::ranges::any_of(columns, [&](const auto& column) { return SameText(column.name, field.FieldName()); }))
            continue;
        database.Execute(u"ALTER TABLE %1 ADD COLUMN %2 %3"_s.arg(QuoteIdentifier(dataSet.Name()),
                                                                  QuoteIdentifier(field.FieldName()),
                                                                  SqlTypeDeclaration(SqlTypeFor(field.DataType()))));
    }
}

TlmADOProvider& OpenWithProvider(TlmDataSet& dataSet, SqlDatabase& database)
{
    // Comes before binding and opening, so that each field has its column by then.
    AddMissingColumns(dataSet, database);
    TlmADOProvider& provider = BindTable(dataSet, database, dataSet.Name());
    dataSet.Open();
    return provider;
}

} // namespace

std::unique_ptr<SqlDatabase> ReadDatabaseFile(const QString& fileName)
{
    // Read-only, and needed just for the copy; it is closed on return.
    SqlDatabase file(NormalizePath(fileName), SqlDatabase::Mode::ReadOnly);
    auto copy = std::make_unique<SqlDatabase>();
    copy->CopyFrom(file);
    return copy;
}

void OpenLibraryTable(TlmDataSet& dataSet, SqlDatabase& database)
{
    OpenWithProvider(dataSet, database);
}

void ReadLibraryTable(TlmDataSet& dataSet, SqlDatabase& database)
{
    // Without this the dataset would still refer to a database that may be destroyed before it.
    OpenWithProvider(dataSet, database).SetConnection(nullptr);
}

bool CheckLibraryFileExists(const QString& fileName, QStringView hint)
{
    if (QFileInfo::exists(NormalizePath(fileName)))
        return true;
    ShowHintMessage(hint.toString() + fileName);
    return false;
}

bool CanReplaceFile(const QString& fileName)
{
    const QFileInfo file(NormalizePath(fileName));
    // All three must hold: a writable file in a write-protected folder gives false, and so does a
    // file that does not exist.
    return file.isWritable() && file.permission(QFile::WriteOwner) && QFileInfo(file.absolutePath()).isWritable();
}

} // namespace kovalt
