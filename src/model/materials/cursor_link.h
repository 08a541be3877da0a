#pragma once

#include "data/dataset/data_view.h"

#include <QScopedValueRollback>

namespace kovalt {

/// The resource view and a view of prices follow each other when the user moves, but not when rows merely come and go.
class CursorLink
{
public:
    explicit CursorLink(TlmDataView& view)
        : m_view(view)
    {
    }

    bool Follows() const { return m_follows; }

    /// Runs the work with the link cut, and returns to the record that was current if the view still shows it.
    template <std::invocable Work>
    void Rearrange(Work&& work)
    {
        const QScopedValueRollback cut(m_follows, false);
        const RecordPtr current = m_view.CurrentRecord();
        work();
        if (current && current.get() != m_view.CurrentRecord() && m_view.IndexOf(current.get()) >= 0)
            m_view.GotoRecord(current.get());
    }

private:
    TlmDataView& m_view;
    bool m_follows = true;
};

} // namespace kovalt
