#pragma once

#include "data/dataset/record_table.h"
#include "data/provider/row_refill.h"

#include <array>
#include <optional>

// The tables that a fee-rate file and a project have alike.

namespace kovalt {

// clang-format off
#define KOVALT_FEE_RATE_COLUMNS(COLUMN, Prefix) \
    COLUMN(Prefix##Value101, Float) COLUMN(Prefix##Value102, Float) COLUMN(Prefix##Value103, Float) \
    COLUMN(Prefix##Value104, Float) COLUMN(Prefix##Value105, Float) COLUMN(Prefix##Value106, Float) \
    COLUMN(Prefix##Value107, Float) COLUMN(Prefix##Value108, Float) COLUMN(Prefix##Value109, Float) \
    COLUMN(Prefix##Value110, Float) COLUMN(Prefix##Value111, Float) \
    COLUMN(Prefix##Sum1, Float) COLUMN(Prefix##Sum2, Float) \
    COLUMN(Prefix##Value201, Float) COLUMN(Prefix##Value202, Float) COLUMN(Prefix##Value203, Float) \
    COLUMN(Prefix##Value204, Float) COLUMN(Prefix##Value205, Float) COLUMN(Prefix##Sum3, Float) \
    COLUMN(Prefix##Value301, Float) COLUMN(Prefix##Value302, Float) COLUMN(Prefix##Value303, Float) \
    COLUMN(Prefix##Value304, Float) COLUMN(Prefix##Value305, Float) COLUMN(Prefix##Sum4, Float)
#define KOVALT_FEE_COLUMNS(COLUMN, TWINS) \
    COLUMN(Code, Smallint, .key = true) COLUMN(Name, WideString, .size = 255) KOVALT_FEE_RATE_COLUMNS(COLUMN, )
#define KOVALT_FEE_PARAM_COLUMNS(COLUMN, TWINS) \
    COLUMN(ID, Integer, .key = true) COLUMN(MinorID, Integer, .key = true) COLUMN(Name, WideString, .size = 20) \
    COLUMN(Param, Float) COLUMN(Caption, WideString, .size = 40) COLUMN(SerialNo, Integer)
#define KOVALT_CROSS_BLOCK_COLUMNS(COLUMN, TWINS) \
    COLUMN(ParamID, Integer, .key = true) COLUMN(BlockID, Integer, .key = true) \
    COLUMN(BlockName, WideString, .size = 50) COLUMN(Length, Float)
// clang-format on

/// The rates of one fee kind, as percentages.
class FeeRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_FEE_COLUMNS)

    static constexpr int kRateCount = Col::Sum4 - Col::Value101 + 1;
    /// Those of the fee items, and the four sums.
    static constexpr std::array<FloatColumn, kRateCount> RateColumns()
    {
        std::array<FloatColumn, kRateCount> columns;
        for (int index = Col::Value101; FloatColumn & column : columns)
            column.index = index++;
        return columns;
    }
    static constexpr bool IsRateColumn(int index) { return index >= Col::Value101 && index <= Col::Sum4; }
    static constexpr bool IsSumColumn(int index)
    {
        return index == Col::Sum1 || index == Col::Sum2 || index == Col::Sum3 || index == Col::Sum4;
    }
    /// The column that a fee item fills.
    static std::optional<FloatColumn> ItemColumn(int itemId);

    void UpdateSums();
    void CopyRates(const FeeRecord& source);
    /// Recovers the typed figures from rates that were once kept in single precision.
    void RoundLegacyRates();
};

/// What the estimator has chosen or entered for one fee item.
class FeeParamRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_FEE_PARAM_COLUMNS)
};

/// The kilometres of road that lie in one zone of a fee item.
class CrossBlockRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_CROSS_BLOCK_COLUMNS)
};

/// The source is of the target's class, or of one derived from it.
void CopyFeeRow(TlmDataRecord& target, const TlmDataRecord& source);

/// Gives the target copies of the source's rows in place of its own, unless it holds them already.
template <typename Record>
void ReplaceFeeRows(RecordTable<Record>& target, const RecordRange<Record>& source)
{
    RefillRows(target, [&](RecordTable<Record>& rows) {
        for (const Record& row : source)
            rows.AddRecord([&](Record& copy) { CopyFeeRow(copy, row); });
    });
}

/// Edits the row that has the source's code; a missing one is added with that code and name.
template <typename Record, typename Editor>
void EditFeeKind(RecordTable<Record>& table, const FeeRecord& source, Editor edit)
{
    if (Record* row = table.Locate(u"Code", source.Code())) {
        const RecordEdit scope(*row);
        edit(*row);
        return;
    }
    table.AddRecord([&](Record& row) {
        row.SetCode(source.Code());
        row.SetName(source.Name());
        edit(row);
    });
}

template <typename Record>
void StoreFeeKind(RecordTable<Record>& table, const FeeRecord& source)
{
    EditFeeKind(table, source, [&](Record& row) {
        row.SetName(source.Name());
        row.CopyRates(source);
    });
}

} // namespace kovalt
