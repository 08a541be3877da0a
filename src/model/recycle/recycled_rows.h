#pragma once

#include "data/dataset/record_table.h"
#include "model/adjustments/adjust_records.h"
#include "model/apportionment/ft_records.h"
#include "model/bills/bills_record.h"
#include "model/bills/drawing_quantities.h"
#include "model/formulas/exprs_data.h"
#include "model/rations/glj_record.h"
#include "model/rations/ration_record.h"

#include <array>

namespace kovalt {

/// Whole copies of a deleted bill, the bills below it in tree order, and every row that hung on them.
struct RecycledRows
{
    RecycledRows();

    std::array<TlmDataSet*, 12> Tables();
    /// The record is one of a table with the same record class.
    static void Keep(TlmDataSet& table, const TlmDataRecord& record);

    // Both throw FileError. Reading needs empty tables.
    void Write(const QString& fileName);
    void Read(const QString& fileName);

    DateTime deleteTime;
    RecordTable<TKvBillsRecord> bills;
    RecordTable<TKvRationRecord> rations;
    RecordTable<TKvGLJRecord> lines;
    RecordTable<TKvFZAdjustRecord> parameters;
    RecordTable<TKvPBAdjustRecord> proportions;
    RecordTable<TKvXSAdjustRecord> coefficients;
    RecordTable<TKvYSRateRecord> rates;
    RecordTable<TKvMultiMinorRationRecord> variants;
    RecordTable<TKvMultiMinorGLJRecord> variantLines;
    RecordTable<TKvExprsRecord> exprs;
    RecordTable<TKvDrawingQuantityRecord> drawingLines;
    RecordTable<TKvFTDetailRecord> shares;
};

} // namespace kovalt
