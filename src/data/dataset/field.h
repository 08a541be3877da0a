#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace kovalt {

class TlmDataSet;

enum class FieldType : std::uint8_t {
    String = 1, // its size counts GBK bytes
    Smallint = 2,
    Integer = 3,
    Word = 4,
    Boolean = 5,
    Float = 6,
    Currency = 7,
    BCD = 8, // held exactly like Currency
    DateTime = 11,
    Memo = 16,
    WideString = 24, // its size counts characters
    FMTBcd = 37,     // a decimal column: a double of 15 significant digits
};

constexpr bool IsTextType(FieldType type)
{
    return type == FieldType::String || type == FieldType::WideString || type == FieldType::Memo;
}

constexpr bool IsIntegerType(FieldType type)
{
    return type == FieldType::Smallint || type == FieldType::Integer || type == FieldType::Word;
}

constexpr bool IsMoneyType(FieldType type)
{
    return type == FieldType::Currency || type == FieldType::BCD;
}

/// Held as a double.
constexpr bool IsFloatType(FieldType type)
{
    return type == FieldType::Float || type == FieldType::FMTBcd || type == FieldType::DateTime;
}

/// One row of a table declaration.
struct FieldSpec
{
    QStringView name;
    FieldType type = FieldType::Integer;
    int size = 0;     // of a text; 0 for the usual size of the type
    bool key = false; // part of the key by which the stored row is found
};

/// The definition of one column. Type and size may be changed only while the dataset holds no records.
class TlmField
{
public:
    static constexpr int kMaxMemoBytes = 65535;

    TlmField(TlmDataSet& dataSet, int index, QString name, FieldType type);

    /// Null once the dataset has dropped its fields.
    TlmDataSet* GetDataSet() const { return m_dataSet; }
    int GetIndex() const { return m_index; }

    const QString& FieldName() const { return m_name; }
    /// While NeedProcessName is set, this asks the provider for the stored definition instead.
    void SetFieldName(const QString& name);
    FieldType DataType() const { return m_type; }
    /// Also resets the size of a text to the usual one.
    void SetDataType(FieldType type);
    int DataSize() const;
    void SetDataSize(int size) { m_dataSize = size; }
    bool IsText() const { return IsTextType(m_type); }
    bool IsMemo() const { return m_type == FieldType::Memo; }

    bool IsKey() const { return m_isKey; }
    void SetIsKey(bool isKey) { m_isKey = isKey; }
    /// Precision and scale of a decimal column, as the storage gives them.
    int Precision() const { return m_precision; }
    void SetPrecision(int precision) { m_precision = precision; }
    int Size() const { return m_scale; }
    void SetSize(int scale) { m_scale = scale; }

    /// The provider is to supply the definition when the dataset opens.
    bool NeedProcessName() const { return m_needProcessName; }
    void SetNeedProcessName(bool need) { m_needProcessName = need; }
    void RequestDefinition(const QString& name);

    /// Whether the character may be typed into a cell of this field.
    bool IsValidChar(QChar character) const;
    /// Lets a number field take further characters, such as those of an expression.
    void AddValidChars(QStringView characters) { m_extraChars += characters; }
    /// Whether a cell of this field takes a figure with decimals, typed as a number or as a formula that is worked out
    /// before it is stored. A number field given further characters reads its texts itself.
    bool TakesFigure() const;

private:
    friend class TlmFieldList;
    friend class TlmDataSet;
    friend class TlmIndexList;
    friend class TlmDataRecord;
    friend class TlmDataView;

    TlmDataSet* m_dataSet;
    int m_index;
    QString m_name;
    FieldType m_type = FieldType::Integer;
    bool m_isKey = false;
    bool m_needProcessName = false;
    int m_dataSize = 0;
    int m_precision = 0;
    int m_scale = 0;
    QString m_extraChars;
    std::uint64_t m_indexes = 0; // a bit for each index that has this field in its key
};

/// The columns of a dataset, in order. Names match ignoring case.
class TlmFieldList
{
public:
    explicit TlmFieldList(TlmDataSet& dataSet);
    ~TlmFieldList();
    Q_DISABLE_COPY_MOVE(TlmFieldList)

    /// A size of 0 stands for the usual size of the type. Fields are added while the dataset is closed.
    TlmField& Add(QStringView name, FieldType type, int size = 0);
    void Add(std::span<const FieldSpec> fields);
    void Add(std::initializer_list<FieldSpec> fields) { Add(std::span(fields.begin(), fields.size())); }
    TlmField& AddDefault();
    QString NextDefaultName() const;
    /// Closes the dataset if it is open.
    void Clear();

    int Count() const { return static_cast<int>(m_fields.size()); }
    TlmField* GetField(int position) const;
    TlmField* FindField(QStringView name) const;
    /// The positions of the fields in a list such as "Code;Name". Throws ElmDataSet for an unknown name.
    std::vector<int> PositionsOf(QStringView names) const;

private:
    friend class TlmDataSet;

    void Drop();

    TlmDataSet& m_dataSet;
    std::vector<std::shared_ptr<TlmField>> m_fields; // shared with records that outlive the dataset
};

/// The names in a list divided by ";" or blanks.
QList<QStringView> SplitFieldNames(QStringView names);

} // namespace kovalt
