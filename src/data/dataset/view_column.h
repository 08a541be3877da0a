#pragma once

#include "data/dataset/value.h"

#include <QString>

namespace kovalt {

class TlmDataView;

/// Whether a cell's text is wanted to be shown or to be edited.
enum class TextPurpose { Display, Edit };

/// A column of a view: a field with its formats, or a lookup. A lookup column shows LookupResultField of the record of
/// LookupDataSet whose LookupKeyFields equal the row's KeyFields.
class TlmViewColumn
{
public:
    TlmViewColumn(TlmDataView& view, QString fieldName);
    ~TlmViewColumn();
    Q_DISABLE_COPY_MOVE(TlmViewColumn)

    TlmDataView& GetView() const { return m_view; }
    int Index() const;
    const QString& FieldName() const { return m_fieldName; }
    void SetFieldName(const QString& name);
    /// Null when the view's dataset has no such field, as is usual for a lookup column.
    TlmField* Field() const;

    const QString& DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const QString& format) { m_displayFormat = format; }
    const QString& EditFormat() const { return m_editFormat; }
    void SetEditFormat(const QString& format) { m_editFormat = format; }
    QString FormatValue(TlmValue value, TextPurpose purpose) const;

    void SetLookup(TlmDataSet* dataSet, const QString& keyFields, const QString& lookupKeyFields,
                   const QString& resultField);
    bool IsLookup() const { return !m_lookupResultField.isEmpty(); }
    TlmDataSet* LookupDataSet() const { return m_lookupDataSet; }
    const QString& KeyFields() const { return m_keyFields; }
    const QString& LookupKeyFields() const { return m_lookupKeyFields; }
    const QString& LookupResultField() const { return m_lookupResultField; }
    /// Null until all four are given.
    TlmField* LookupField() const;

private:
    friend class TlmDataSet;

    TlmDataView& m_view;
    QString m_fieldName;
    QString m_displayFormat;
    QString m_editFormat;
    TlmDataSet* m_lookupDataSet = nullptr;
    QString m_keyFields;
    QString m_lookupKeyFields;
    QString m_lookupResultField;
    // Where the fields were last found; checked on each use, since fields come and go with their provider.
    mutable int m_fieldHint = -1;
    mutable int m_lookupFieldHint = -1;
};

} // namespace kovalt
