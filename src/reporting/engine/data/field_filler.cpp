/*
 * Turns the cells of one result into values held column by column in the report fields. The
 * constructor pairs fields with columns by position and picks packed numbers or Variants for each;
 * AddRow then converts and appends one cell per field, while blobs go to disk and leave only their
 * path. ReserveRows belongs before the first row and FitToRows after the last. A running byte
 * count lets the caller hold the rows to a memory limit.
 */
#include "reporting/engine/data/field_filler.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "reporting/engine/data/value_text.h"

#include <QTemporaryDir>

namespace kovalt {
namespace {

// A kind outside the table gives an empty extension, and the file is then named without one.
QString ExtensionOf(StreamKind kind)
{
    static const std::map<StreamKind, QString> kExtensions = {
        {StreamKind::Bmp, u".bmp"_s}, {StreamKind::Jpg, u".jpg"_s}, {StreamKind::Jpeg, u".jpeg"_s},
        {StreamKind::Ico, u".ico"_s}, {StreamKind::Wmf, u".wmf"_s}, {StreamKind::Emf, u".emf"_s},
        {StreamKind::Ole, u".ole"_s}};
    const auto found = kExtensions.find(kind);
    return found == kExtensions.end() ? QString() : found->second;
}

// Data views give LongInt as text, and nothing for the types after DateTime.
ReportDataType TypeReadFromView(ReportDataType type)
{
    if (type == ReportDataType::LongInt)
        return ReportDataType::String;
    return type > ReportDataType::DateTime ? ReportDataType::Unknown : type;
}

// Sorted rows repeat their headings many times over. Returns what a text of its own takes beside its cell.
std::int64_t AppendSharingText(std::vector<Variant>& values, Variant value)
{
    // What the heap keeps with each block it hands out.
    constexpr std::int64_t kBlockOverhead = 32;
    // Copying the value above makes both cells share one QString buffer, so a repeat costs no text
    // memory and returns 0. Only the row directly above is compared: A, A, B, A keeps three
    // buffers.
    const QString* text = value.GetIf<QString>();
    const QString* above = values.empty() ? nullptr : values.back().GetIf<QString>();
    std::int64_t textBytes = 0;
    if (text && above && *text == *above)
        value = values.back();
    else if (text && !text->isEmpty())
        textBytes = text->capacity() * std::int64_t{sizeof(QChar)} + kBlockOverhead;
    values.push_back(std::move(value));
    return textBytes;
}

} // namespace

// m_fields is declared ahead of m_columnNames, so the size of columnNames is read before it is
// moved from. The field pointers and the hooks are only referred to and must outlive the filler.
FieldFiller::FieldFiller(std::span<TFieldRec* const> fields, QStringList columnNames, ReportDriver driver,
                         int statementIndex, const ReportDataHooks& hooks)
    : m_fields(fields.first(std::min<size_t>(fields.size(), columnNames.size())))
    , m_columnNames(std::move(columnNames))
    , m_fromView(driver == ReportDriver::HostDataViews)
    , m_statementIndex(statementIndex)
    , m_hooks(hooks)
{
    // Room kept from an earlier reading would stay beside the rows of this one.
    for (TFieldRec* field : m_fields) {
        field->ClearValues();
        if (const auto kind = NumberKindOf(*field))
            field->Numbers.emplace(*kind);
        // A fixed cost per row: two packed numbers and one Variant make 16 bytes plus
        // sizeof(Variant).
        if (!field->Unread)
            m_bytesPerRow += field->Numbers ? kBytesPerNumber : std::int64_t{sizeof(Variant)};
    }
}

void FieldFiller::ReserveRows(int rows)
{
    for (TFieldRec* field : m_fields) {
        if (field->Numbers)
            field->Numbers->Reserve(rows);
        else if (!field->Unread)
            field->Values.reserve(rows);
    }
}

void FieldFiller::FitToRows()
{
    for (TFieldRec* field : m_fields) {
        if (field->Numbers)
            field->Numbers->FitToCount();
        else
            field->Values.shrink_to_fit();
    }
}

// If a cell throws, the fields before it already hold a value for this row and m_row has not moved
// on. The fields are then of uneven length, so the filling cannot simply go on with the next row.
void FieldFiller::AddRow(const std::function<Variant(int column)>& cellAt)
{
    for (int column = 0; column < std::ssize(m_fields); ++column) {
        TFieldRec& field = *m_fields[column];
        if (field.Unread)
            continue;
        try {
            if (field.Numbers)
                field.Numbers->Append(Convert(column, cellAt(column)));
            else
                m_heldBytes += AppendSharingText(field.Values, Convert(column, cellAt(column)));
        } catch (const Error& error) {
            throw Error(u"数据有错误,请检查是否被0除或其他问题。\n指标“%1”第%2行：%3"_s.arg(
                field.Name, QString::number(m_row + 1), error.Message()));
        }
    }
    ++m_row;
    m_heldBytes += m_bytesPerRow;
}

// Only the numbers of a field that is read row by row can do without a Variant each.
std::optional<NumberColumn::Kind> FieldFiller::NumberKindOf(const TFieldRec& field) const
{
    if (!field.Compact || field.Unread)
        return std::nullopt;
    const ReportDataType type = ConvertedType(field.DataType);
    if (IsRealType(type) || type == ReportDataType::Decimal)
        return NumberColumn::Kind::Real;
    if (IsWholeType(type))
        return NumberColumn::Kind::Whole;
    return std::nullopt;
}

ReportDataType FieldFiller::ConvertedType(ReportDataType declared) const
{
    return m_fromView ? TypeReadFromView(declared) : declared;
}

// Blank whole numbers, booleans and dates become 0, false and an empty DateTime instead of being
// left out, so each field that is read gains exactly one value per row.
Variant FieldFiller::Convert(int column, const Variant& cell)
{
    const ReportDataType type = ConvertedType(m_fields[column]->DataType);
    if (IsTextType(type) || type >= ReportDataType::ContinuedText)
        return cell.ToString();
    if (IsRealType(type) || type == ReportDataType::Decimal)
        return ReportNumber(cell);
    if (IsWholeType(type))
        return IsBlankValue(cell) ? 0 : cell.ToInt64();
    if (type == ReportDataType::Bool)
        return !IsBlankValue(cell) && cell.ToBool();
    if (IsDateType(type))
        return IsBlankValue(cell) ? DateTime() : cell.ToDateTime();
    if (type == ReportDataType::Blob)
        return cell.IsNull() ? QString() : SaveToFile(column, cell);
    return {};
}

// Each field has a folder of its own, so that no other column or report overwrites its pictures.
QString FieldFiller::SaveToFile(int column, const Variant& cell)
{
    // The folder is made for the field's first blob. QTemporaryDir deletes it with its files once
    // the last shared pointer goes, so the paths stored as values hold good only while Files does.
    std::shared_ptr<QTemporaryDir>& folder = m_fields[column]->Files;
    if (!folder)
        folder = std::make_shared<QTemporaryDir>(WorkingFolder() + u"report-XXXXXX"_s);
    if (!folder->isValid())
        throw FileError(u"无法创建临时文件夹：%1"_s.arg(folder->errorString()));
    const StreamKind kind =
        m_hooks.OnSetStreamTypeEvent ? m_hooks.OnSetStreamTypeEvent(m_columnNames[column]) : StreamKind::Bmp;
    // Statement index and zero-based row keep the names apart: the fourth row of the first
    // statement ends in 0_3.
    const QString path = folder->filePath(u"帐单式流数据%1_%2"_s.arg(m_statementIndex).arg(m_row) + ExtensionOf(kind));
    WriteScratchFile(path, cell.ToBytes());
    return path;
}

} // namespace kovalt
