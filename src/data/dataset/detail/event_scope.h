#pragma once

#include "data/dataset/record.h"

namespace kovalt {

/// Marks a record as being inside one of its events, and keeps it alive whatever the handler does.
class TlmDataRecord::EventScope
{
public:
    explicit EventScope(TlmDataRecord& record)
        : m_record(&record)
    {
        m_record->m_inEvent = true;
    }
    ~EventScope() { m_record->m_inEvent = false; }
    Q_DISABLE_COPY_MOVE(EventScope)

private:
    RecordPtr m_record;
};

} // namespace kovalt
