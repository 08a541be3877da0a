/*
 * Holds the definitions of a dataset's columns and the list that shares them with records. The
 * list adds fields only while the dataset is closed and without a store, and detaches them from
 * the dataset before it lets go. A field marked for it turns a change of name into a request to
 * the provider, which fills in the definition. Lists of names are split into views and looked up
 * in order, ignoring case.
 */
#include "data/dataset/field.h"

#include "data/dataset/dataset.h"
#include "data/dataset/detail/element_at.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

namespace kovalt {

namespace {

constexpr int kUsualTextSize = 255;
constexpr int kUsualMemoSize = 4000;
constexpr int kDecimalSize = 34;
constexpr QStringView kDefaultNamePrefix = u"Field";

// Empty for a type that takes any character.
QStringView NumberCharsOf(FieldType type)
{
    if (IsIntegerType(type))
        return u"+-0123456789";
    if (IsMoneyType(type) || type == FieldType::FMTBcd)
        return u"+-0123456789.";
    // Text, Boolean and DateTime end with the empty view, which IsValidChar takes as no
    // restriction.
    return type == FieldType::Float ? QStringView(u"+-0123456789.Ee") : QStringView();
}

} // namespace

TlmField::TlmField(TlmDataSet& dataSet, int index, QString name, FieldType type)
    : m_dataSet(&dataSet)
    , m_index(index)
    , m_name(std::move(name))
{
    SetDataType(type);
}

void TlmField::SetFieldName(const QString& name)
{
    if (m_needProcessName)
        RequestDefinition(name);
    else
        m_name = name;
}

void TlmField::SetDataType(FieldType type)
{
    // The check comes before any assignment, so a refused type leaves the field as it was.
    if (!IsTextType(type) && !IsIntegerType(type) && !IsMoneyType(type) && !IsFloatType(type) &&
        type != FieldType::Boolean)
        throw ElmDataSet(u"Do not support data type '%1'"_s.arg(static_cast<int>(type)));
    m_type = type;
    if (IsText())
        m_dataSize = IsMemo() ? kUsualMemoSize : kUsualTextSize;
}

int TlmField::DataSize() const
{
    switch (m_type) {
    case FieldType::Boolean:
        return 1;
    case FieldType::Smallint:
    case FieldType::Word:
        return 2;
    case FieldType::Integer:
        return 4;
    case FieldType::FMTBcd:
        return kDecimalSize;
    default:
        // Only texts use the stored size. The 8 is for the types held as doubles and for money.
        return IsText() ? m_dataSize : 8;
    }
}

void TlmField::RequestDefinition(const QString& name)
{
    if (!m_needProcessName || !m_dataSet || !m_dataSet->Provider())
        return;
    // Cleared before the call: the provider's own SetFieldName must now set the name, where it
    // would otherwise come back here without end.
    m_needProcessName = false;
    m_dataSet->Provider()->DefineField(QString(name)); // a copy, since the provider renames this field
}

bool TlmField::IsValidChar(QChar character) const
{
    const QStringView own = NumberCharsOf(m_type);
    return own.isEmpty() || own.contains(character) || m_extraChars.contains(character);
}

bool TlmField::TakesFigure() const
{
    // Whole numbers are as often the stored codes of a choice, typed and shown by its name.
    return !NumberCharsOf(m_type).isEmpty() && !IsIntegerType(m_type) && m_extraChars.isEmpty();
}

TlmFieldList::TlmFieldList(TlmDataSet& dataSet)
    : m_dataSet(dataSet)
{
}

TlmFieldList::~TlmFieldList()
{
    Drop();
}

TlmField& TlmFieldList::Add(QStringView name, FieldType type, int size)
{
    // A dataset that is closed but still has its store is refused too.
    if (m_dataSet.m_active || m_dataSet.m_store)
        throw ElmDataSet(u"Can not add a field on a active dataset"_s);
    // Count is read before the list grows, so a field's index equals its position.
    TlmField& field = *m_fields.emplace_back(std::make_shared<TlmField>(m_dataSet, Count(), name.toString(), type));
    // Set after construction, since SetDataType has just put in the usual size of a text.
    if (size > 0)
        field.SetDataSize(size);
    return field;
}

void TlmFieldList::Add(std::span<const FieldSpec> fields)
{
    for (const FieldSpec& spec : fields)
        Add(spec.name, spec.type, spec.size).SetIsKey(spec.key);
}

TlmField& TlmFieldList::AddDefault()
{
    return Add(NextDefaultName(), FieldType::String);
}

QString TlmFieldList::NextDefaultName() const
{
    qint64 highest = 0;
    // A name whose rest after the first five characters is no number counts as 0. "Field1",
    // "Field7" and "Code" give "Field8"; going by the highest, not by the count, avoids a name
    // still in use after a gap.
    for (const auto& field : m_fields)
        highest = std::max<qint64>(highest, StrToIntDef(field->FieldName().mid(kDefaultNamePrefix.size()), 0));
    return kDefaultNamePrefix.toString() + QString::number(highest + 1);
}

void TlmFieldList::Clear()
{
    m_dataSet.Close();
    m_dataSet.ClearRecords();
    Drop();
}

void TlmFieldList::Drop()
{
    // Records may keep these fields alive beyond the list, so the pointer back must be null by
    // then. RequestDefinition tests for it.
    for (const auto& field : m_fields)
        field->m_dataSet = nullptr;
    m_fields.clear();
}

TlmField* TlmFieldList::GetField(int position) const
{
    return ElementAt(m_fields, position);
}

TlmField* TlmFieldList::FindField(QStringView name) const
{
    for (const auto& field : m_fields) {
        // An empty name finds nothing, even if a field has no name.
        if (!name.isEmpty() && SameText(field->FieldName(), name))
            return field.get();
    }
    return nullptr;
}

std::vector<int> TlmFieldList::PositionsOf(QStringView names) const
{
    std::vector<int> positions;
    for (const QStringView name : SplitFieldNames(names)) {
        const TlmField* field = FindField(name);
        if (!field)
            throw ElmDataSet(u"Can not find field '%1'"_s.arg(name));
        // Positions follow the order of the names given, and a name given twice appears twice.
        positions.push_back(field->GetIndex());
    }
    return positions;
}

QList<QStringView> SplitFieldNames(QStringView names)
{
    QList<QStringView> parts;
    qsizetype start = 0;
    // Runs one step past the last character to close the last name. "Code; Name" is cut at 4, 5
    // and 10; the cut at 5 finds nothing since the one before, so no empty part is added. The
    // parts point into the caller's text, which must outlive them.
    for (qsizetype end = 0; end <= names.size(); ++end) {
        if (end < names.size() && names[end] != u';' && !names[end].isSpace())
            continue;
        if (end > start)
            parts.append(names.sliced(start, end - start));
        start = end + 1;
    }
    return parts;
}

} // namespace kovalt
