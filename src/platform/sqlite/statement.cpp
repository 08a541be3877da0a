/*
 * Wraps one compiled statement: values are bound, rows are stepped through and columns are
 * converted to the program's types. Parameters and columns both count from 0 here. Step resets the
 * statement after the last row or a failure, so the same statement can be bound and run again.
 * Columns may be read only after Step has returned true and before the next Step or Reset. ValueAt
 * converts by the column's declared type, while SqlCell and the other readers go by what is
 * stored.
 */
#include "platform/sqlite.h"

#include "platform/number_format.h"
#include "platform/sqlite/status.h"
#include "platform/text_encoding.h"

#include <QScopeGuard>

#include <cmath>

#include <sqlite3.h>

namespace kovalt {
namespace {

// Whole numbers stored in a column of that type.
Variant TypedInteger(std::int64_t value, SqlType type)
{
    // SQLite may store a whole number as an integer even if it was bound as a double: 12.0 put
    // into a DECIMAL column comes back as the integer 12. The declared type restores the kind of
    // value that was meant.
    switch (type) {
    case SqlType::Boolean:
        return value != 0;
    case SqlType::Currency:
        return Currency::FromInteger(value);
    case SqlType::DateTime:
        return DateTime(static_cast<double>(value));
    case SqlType::Float:
    case SqlType::Decimal:
        return static_cast<double>(value);
    default:
        return value;
    }
}

Variant TypedFloat(double value, SqlType type)
{
    switch (type) {
    case SqlType::Boolean:
        return value != 0;
    case SqlType::Currency:
        return Currency::FromFloat(value);
    case SqlType::DateTime:
        return DateTime(value);
    default:
        return std::isfinite(value) ? Variant(value) : Variant();
    }
}

} // namespace

void SqlStatement::Finalizer::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

SqlStatement::SqlStatement(sqlite3_stmt* statement)
    : m_statement(statement)
{
}

void SqlStatement::Check(int status) const
{
    // SQLite keeps the error on the connection, which is reached through the statement, so no
    // reference to the SqlDatabase is needed.
    if (status != SQLITE_OK)
        ThrowSqlFailure(sqlite3_db_handle(m_statement.get()));
}

void SqlStatement::BindNull(int index)
{
    Check(sqlite3_bind_null(m_statement.get(), index + 1));
}

void SqlStatement::BindInteger(int index, std::int64_t value)
{
    Check(sqlite3_bind_int64(m_statement.get(), index + 1, value));
}

void SqlStatement::BindDouble(int index, double value)
{
    // SQLite would silently store a NaN as NULL, so a value that is not finite is refused before
    // it gets there.
    if (!std::isfinite(value))
        ThrowOverflow();
    Check(sqlite3_bind_double(m_statement.get(), index + 1, value));
}

void SqlStatement::BindText(int index, QStringView value)
{
    // The converted text is local, hence SQLITE_TRANSIENT below, which makes SQLite copy it. An
    // empty or null view is bound as empty text, not as NULL.
    const QByteArray utf8 = value.toUtf8();
    Check(sqlite3_bind_text64(m_statement.get(), index + 1, utf8.constData(), utf8.size(), SQLITE_TRANSIENT,
                              SQLITE_UTF8));
}

void SqlStatement::BindBytes(int index, QByteArrayView value)
{
    // SQLite binds NULL for a null pointer whatever the size, so empty bytes need a real address
    // to be stored as a blob of length 0.
    const char* data = value.isEmpty() ? "" : value.data();
    Check(sqlite3_bind_blob64(m_statement.get(), index + 1, data, value.size(), SQLITE_TRANSIENT));
}

void SqlStatement::Bind(int index, const Variant& value)
{
    // Currency and DateTime are stored as plain doubles. ValueAt can turn them back only through
    // the declared type of the column, so a computed column yields a bare number.
    switch (value.GetType()) {
    case Variant::Type::Null:
        return BindNull(index);
    case Variant::Type::Boolean:
    case Variant::Type::Integer:
        return BindInteger(index, value.ToInt64());
    case Variant::Type::Float:
    case Variant::Type::Currency:
    case Variant::Type::DateTime:
        return BindDouble(index, value.ToDouble());
    case Variant::Type::Text:
        return BindText(index, *value.GetIf<QString>());
    case Variant::Type::Bytes:
        return BindBytes(index, *value.GetIf<QByteArray>());
    }
}

void SqlStatement::BindAll(std::span<const Variant> values)
{
    // SQLite refuses to bind to a statement that is in the middle of its rows. Resetting keeps the
    // earlier bindings: with fewer values than parameters, the rest hold what they held before.
    // One value too many makes Bind throw.
    Reset();
    int index = 0;
    for (const Variant& value : values)
        Bind(index++, value);
}

int SqlStatement::ParameterCount() const
{
    return sqlite3_bind_parameter_count(m_statement.get());
}

bool SqlStatement::Step()
{
    const int status = sqlite3_step(m_statement.get());
    if (status == SQLITE_ROW)
        return true;
    // The guard runs after Check, also when Check throws, so the error is read before the reset.
    // Resetting at once ends the statement's read and its locks, which could otherwise hold up a
    // commit. A further Step after false starts the statement anew.
    const auto reset = qScopeGuard([this] { Reset(); });
    Check(status == SQLITE_DONE ? SQLITE_OK : status);
    return false;
}

void SqlStatement::Run()
{
    while (Step()) {
    }
}

void SqlStatement::Run(std::initializer_list<Variant> values)
{
    BindAll(values);
    Run();
}

void SqlStatement::Reset()
{
    sqlite3_reset(m_statement.get());
}

int SqlStatement::ColumnCount() const
{
    return sqlite3_column_count(m_statement.get());
}

QString SqlStatement::ColumnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_statement.get(), column));
}

int SqlStatement::ColumnIndex(QStringView name) const
{
    for (int column = 0; column < ColumnCount(); ++column) {
        // If several columns share a name, the first one wins.
        if (SameText(ColumnName(column), name))
            return column;
    }
    return -1;
}

QString SqlStatement::DeclaredType(int column) const
{
    // SQLite gives a null pointer for a column that is an expression, and that becomes an empty
    // string.
    return QString::fromUtf8(sqlite3_column_decltype(m_statement.get(), column));
}

SqlType SqlStatement::ColumnType(int column) const
{
    // Types are looked up once for a statement and kept, since ValueAt asks for them at each row.
    // Asking first for column 3 fills entries 0 to 3. The signed size lets the -1 of a failed
    // ColumnIndex skip the loop and come out as Unknown.
    while (std::ssize(m_types) <= column)
        m_types.push_back(SqlTypeOf(DeclaredType(static_cast<int>(m_types.size()))));
    return column >= 0 ? m_types[column] : SqlType::Unknown;
}

SqlStorage SqlStatement::StorageAt(int column) const
{
    switch (sqlite3_column_type(m_statement.get(), column)) {
    case SQLITE_INTEGER:
        return SqlStorage::Integer;
    case SQLITE_FLOAT:
        return SqlStorage::Float;
    case SQLITE_TEXT:
        return SqlStorage::Text;
    case SQLITE_BLOB:
        return SqlStorage::Bytes;
    default:
        return SqlStorage::Null;
    }
}

// The connection is opened without a mutex and used by one thread, so a column's value is read directly.
SqlCell SqlStatement::CellAt(int column) const
{
    // The cell borrows SQLite's value and must not be kept beyond the next Step, Reset or the end
    // of the statement.
    return SqlCell(sqlite3_column_value(m_statement.get(), column));
}

bool SqlCell::IsNull() const
{
    return sqlite3_value_type(m_value) == SQLITE_NULL;
}

bool SqlCell::ToBool() const
{
    // Going through the double keeps fractions true: 0.5 is true, though as an integer it could
    // become 0. NULL counts as 0 and so is false.
    return ToDouble() != 0;
}

int SqlCell::ToInt() const
{
    const std::int64_t value = ToInt64();
    // A value that fits takes the short way; one outside the range of int is left to Variant's
    // conversion.
    return std::in_range<int>(value) ? static_cast<int>(value) : Variant(value).ToInt();
}

std::int64_t SqlCell::ToInt64() const
{
    // SQLite would cut off the fraction of a stored float, so it is rounded here instead. Text
    // still goes to SQLite: the text '2.7' gives 2.
    if (sqlite3_value_type(m_value) == SQLITE_FLOAT)
        return Round(ToDouble());
    return sqlite3_value_int64(m_value);
}

double SqlCell::ToDouble() const
{
    const double value = sqlite3_value_double(m_value);
    if (!std::isfinite(value))
        ThrowOverflow();
    return value;
}

QByteArrayView SqlCell::Utf8() const
{
    // The text is asked for before its length, because that call may convert the value and the
    // length must be that of the converted form. The view points into SQLite's memory and lasts no
    // longer than the cell's value; NULL gives an empty view.
    const unsigned char* text = sqlite3_value_text(m_value);
    return text ? QByteArrayView(text, sqlite3_value_bytes(m_value)) : QByteArrayView();
}

QString SqlStatement::TextAt(int column) const
{
    // SQLite would write a whole amount as "12.0".
    if (sqlite3_column_type(m_statement.get(), column) == SQLITE_FLOAT)
        return FloatToStr(DoubleAt(column));
    // Integers are written out as text by SQLite, and NULL becomes an empty string.
    return QString::fromUtf8(Utf8At(column));
}

std::int64_t SqlStatement::SizeAt(int column) const
{
    switch (sqlite3_column_type(m_statement.get(), column)) {
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        // Counts the zeros of a zeroblob() without making them.
        return sqlite3_column_bytes(m_statement.get(), column);
    default:
        return 0;
    }
}

QByteArray SqlStatement::BytesAt(int column) const
{
    // Pointer first, then size, as fetching the pointer may convert or expand the value. An empty
    // blob comes as a null pointer with size 0, which makes an empty array. The bytes are copied,
    // so the result outlives the row.
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_statement.get(), column));
    return {bytes, sqlite3_column_bytes(m_statement.get(), column)};
}

Variant SqlStatement::ValueAt(int column) const
{
    // The storage type is asked for before any value is fetched, because it is no longer defined
    // once SQLite has converted the column. The declared type matters only for numbers; text and
    // blobs are returned as they are stored, whatever the column was declared as.
    switch (sqlite3_column_type(m_statement.get(), column)) {
    case SQLITE_INTEGER:
        return TypedInteger(sqlite3_column_int64(m_statement.get(), column), ColumnType(column));
    case SQLITE_FLOAT:
        return TypedFloat(sqlite3_column_double(m_statement.get(), column), ColumnType(column));
    case SQLITE_TEXT:
        return QString::fromUtf8(Utf8At(column));
    case SQLITE_BLOB:
        return BytesAt(column);
    default:
        return {};
    }
}

} // namespace kovalt
