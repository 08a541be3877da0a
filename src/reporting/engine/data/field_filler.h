#pragma once

#include "reporting/engine/data/report_data.h"

#include <QStringList>

namespace kovalt {

// Stores the rows of one result in report fields, each cell converted to its field's data type.
class FieldFiller
{
public:
    // Empties the fields that the columns reach; columns beyond the last field are left out, and so are unread fields.
    FieldFiller(std::span<TFieldRec* const> fields, QStringList columnNames, ReportDriver driver, int statementIndex,
                const ReportDataHooks& hooks);

    // For a source that tells its rows beforehand, so that the fields never hold room for more.
    void ReserveRows(int rows);
    // Throws, naming the field, for a cell that its data type cannot hold.
    void AddRow(const std::function<Variant(int column)>& cellAt);
    // Gives back the room that the fields grew beyond their rows, for a source that could not tell them.
    void FitToRows();
    // What the rows so far take in memory, cells and texts.
    std::int64_t HeldBytes() const { return m_heldBytes; }

private:
    static constexpr std::int64_t kBytesPerNumber = 8;

    std::optional<NumberColumn::Kind> NumberKindOf(const TFieldRec& field) const;
    ReportDataType ConvertedType(ReportDataType declared) const;
    Variant Convert(int column, const Variant& cell);
    QString SaveToFile(int column, const Variant& cell);

    std::span<TFieldRec* const> m_fields;
    QStringList m_columnNames;
    bool m_fromView;
    int m_statementIndex;
    const ReportDataHooks& m_hooks;
    std::int64_t m_bytesPerRow = 0; // what each row takes in the fields that it fills, beside its texts
    int m_row = 0;
    std::int64_t m_heldBytes = 0;
};

} // namespace kovalt
