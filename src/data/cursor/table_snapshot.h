#pragma once

#include "data/dataset/dataset.h"

namespace kovalt {

/// The contents of a small table at one moment, for a dialog that can be cancelled. It outlasts saves in between.
class TableSnapshot
{
public:
    explicit TableSnapshot(TlmDataSet& dataSet);

    /// Brings the contents back as ordinary changes, which the next save writes. No cursor's rules run.
    void Restore();

private:
    struct Row
    {
        RecordPtr record;
        std::vector<Variant> values;
    };

    TlmDataSet& m_dataSet;
    std::vector<Row> m_rows;
};

} // namespace kovalt
