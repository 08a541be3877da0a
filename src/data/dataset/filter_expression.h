#pragma once

#include "data/dataset/record.h"

#include <QString>

#include <vector>

namespace kovalt {

/// A condition on the fields of a record, such as `Kind = 'A' and Qty >= 10`: a field on the left of =, <>, <, <=, >,
/// >= or like, a constant or null on the right. `or` binds tighter than `and`. Quoted text is literal, with '' for an
/// apostrophe. Every failure is an ElmLogicalExprs.
class TlmLogicalExprs
{
public:
    explicit TlmLogicalExprs(const TlmDataSet& dataSet);
    ~TlmLogicalExprs();
    Q_DISABLE_COPY_MOVE(TlmLogicalExprs)

    void SetExpression(const QString& text);
    /// False for no record and for an empty expression.
    bool Evaluate(const TlmDataRecord* record);
    void Reset();

private:
    struct Program;

    const TlmDataSet& m_dataSet;
    std::unique_ptr<Program> m_program;
};

} // namespace kovalt
