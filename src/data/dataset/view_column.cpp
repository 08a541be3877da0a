/*
 * Finds the dataset field behind a view column, or behind its lookup, by name, and turns a cell
 * into text for display or editing. Fields are looked up afresh on each use, with the last
 * position kept as a hint. A lookup column also enters itself in the lookup dataset's
 * m_lookupColumns, and SetLookup and the destructor keep that entry in step.
 */
#include "data/dataset/view_column.h"

#include "data/dataset/data_view.h"
#include "platform/number_format.h"
#include "platform/text_encoding.h"

namespace kovalt {

namespace {

// The hint only saves the search by name, since the name at that position is compared again. If
// the field moved from 3 to 5, position 3 no longer matches, the search finds it and the hint
// becomes 5.
TlmField* FindFieldNear(const TlmDataSet* dataSet, const QString& name, int& hint)
{
    if (!dataSet)
        return nullptr;
    TlmField* field = dataSet->Fields().GetField(hint);
    if (!field || !SameText(field->FieldName(), name))
        field = dataSet->FindField(name);
    hint = field ? field->GetIndex() : -1;
    return field;
}

} // namespace

TlmViewColumn::TlmViewColumn(TlmDataView& view, QString fieldName)
    : m_view(view)
    , m_fieldName(std::move(fieldName))
{
}

TlmViewColumn::~TlmViewColumn()
{
    // The list holds a pointer to this column, which has to be gone before the column is.
    if (m_lookupDataSet)
        std::erase(m_lookupDataSet->m_lookupColumns, this);
}

int TlmViewColumn::Index() const
{
    for (int position = 0; position < m_view.ColumnCount(); ++position) {
        if (m_view.GetColumn(position) == this)
            return position;
    }
    return -1;
}

void TlmViewColumn::SetFieldName(const QString& name)
{
    m_fieldName = name;
}

TlmField* TlmViewColumn::Field() const
{
    return FindFieldNear(m_view.DataSet(), m_fieldName, m_fieldHint);
}

void TlmViewColumn::SetLookup(TlmDataSet* dataSet, const QString& keyFields, const QString& lookupKeyFields,
                              const QString& resultField)
{
    if (m_lookupDataSet)
        std::erase(m_lookupDataSet->m_lookupColumns, this);
    m_lookupDataSet = dataSet;
    m_keyFields = keyFields;
    m_lookupKeyFields = lookupKeyFields;
    m_lookupResultField = resultField;
    if (m_lookupDataSet)
        m_lookupDataSet->m_lookupColumns.push_back(this);
}

TlmField* TlmViewColumn::LookupField() const
{
    if (m_keyFields.isEmpty() || m_lookupKeyFields.isEmpty())
        return nullptr;
    return FindFieldNear(m_lookupDataSet, m_lookupResultField, m_lookupFieldHint);
}

QString TlmViewColumn::FormatValue(TlmValue value, TextPurpose purpose) const
{
    if (!value || value.GetIsNull())
        return {};
    const QString& format = purpose == TextPurpose::Display ? m_displayFormat : m_editFormat;
    const FieldType type = value.GetDataType();
    // For text and booleans a format is ignored.
    if (format.isEmpty() || IsTextType(type) || type == FieldType::Boolean)
        return value.GetAsString();
    if (type == FieldType::DateTime)
        return value.GetAsDateTime().Format(format);
    return IsMoneyType(type) ? FormatFloat(format, value.GetAsCurrency()) : FormatFloat(format, value.GetAsExtended());
}

} // namespace kovalt
