#pragma once

#include "data/dataset/record_table.h"
#include "model/rations/glj_record.h"

namespace kovalt {

class TKvProjectGLJRecord;
class TKvRAdjustData;
class TProjectGLJ;

/// What typing into the resource lines of a ration does. It hooks itself into their view.
class LineRules
{
public:
    LineRules(TKvRAdjustData& adjust, RecordView<TKvGLJRecord>& view);
    Q_DISABLE_COPY_MOVE(LineRules)

private:
    bool AllowsChange(TlmValue value, const Variant& newValue);
    bool AllowsCode(const TKvGLJRecord& line, const QString& code) const;
    bool AllowsPrice(const TKvGLJRecord& line) const;
    bool AllowsDeletion(const TKvGLJRecord& line) const;
    void LineChanged(TKvGLJRecord& line);
    void LineDeleted(TKvGLJRecord& line);
    void CodeChanged(TKvGLJRecord& line);
    void DescriptionChanged(TKvGLJRecord& line);
    void PriceChanged(const TKvGLJRecord& line);
    void CustomQuantityChanged(TKvGLJRecord& line);
    void TakeResource(TKvGLJRecord& line, const TKvProjectGLJRecord* resource);
    void Adjust(const TKvGLJRecord& line, const QString& entry);
    TProjectGLJ& Resources() const;

    TKvRAdjustData& m_adjust;
    // The line whose renaming last made a resource of its own, which further renaming changes in place.
    RecordPtr m_splitLine;
    int m_splitResourceId = -1;
};

} // namespace kovalt
