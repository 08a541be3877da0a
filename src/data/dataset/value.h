#pragma once

#include "data/dataset/detail/cell.h"

namespace kovalt {

class TlmDataRecord;

/// A handle to one cell of a record, passed by value, for code that picks its columns at run time.
/// An empty handle stands for "no such value": it tests false, and using it throws ElmDataSet.
/// Getters and setters convert where the field's type allows it and otherwise throw ElmDataSet.
class TlmValue
{
public:
    TlmValue() = default;
    TlmValue(TlmDataRecord& record, int fieldIndex)
        : m_record(&record)
        , m_index(fieldIndex)
    {
    }

    explicit operator bool() const { return m_record != nullptr; }
    friend bool operator==(const TlmValue&, const TlmValue&) = default;

    TlmDataRecord& GetRecord() const;
    const TlmField& GetField() const;
    /// Compares with, and switches over, the Col constants of a record class; -1 for an empty handle.
    int GetFieldIndex() const { return m_index; }
    const QString& GetFieldName() const { return GetField().FieldName(); }
    FieldType GetDataType() const { return GetField().DataType(); }
    int GetDataSize() const { return GetField().DataSize(); }

    bool GetIsNull() const;
    QString GetAsString() const;
    int GetAsInteger() const;
    double GetAsFloat() const;
    Extended GetAsExtended() const;
    Currency GetAsCurrency() const;
    bool GetAsBoolean() const;
    DateTime GetAsDateTime() const;
    Variant GetAsVariant() const;
    int GetTextLength() const;

    /// The empty text stores null in a field of any type.
    void SetAsString(const QString& text) const;
    void SetAsInteger(int value) const;
    void SetAsFloat(Extended value) const;
    void SetAsCurrency(Currency value) const;
    void SetAsBoolean(bool value) const;
    void SetAsDateTime(DateTime value) const;
    void SetAsVariant(const Variant& value) const;
    void Clear() const;
    /// Copies a value of the same data type, from any dataset.
    void Assign(TlmValue source) const;

    /// Whether it was written since the record was last saved, and what it held then.
    bool IsModified() const;
    Variant GetOldValue() const;

    /// A mark for the owner of the dataset, which the dataset itself neither sets nor reads.
    bool Changed() const;
    void SetChanged(bool changed) const;
    /// While set, stores into this cell do not ask BeforeValueChange.
    void SetSkipsBeforeChange(bool skips) const;

private:
    CellContent Content() const;
    CellContent Parse(const QString& text) const;
    void Store(CellContent content) const;
    [[noreturn]] void ThrowMismatch(const QString& text) const;

    TlmDataRecord* m_record = nullptr;
    int m_index = -1;
};

} // namespace kovalt
