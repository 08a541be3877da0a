#pragma once

#include "data/dataset/record_table.h"
#include "data/provider/custom_provider.h"

namespace kovalt {

/// What a search has found: a table in memory, and the view that a grid shows. Rows stand in the order of adding.
template <typename Record>
class ResultList
{
public:
    ResultList()
    {
        OpenInMemory(m_table);
        m_view.Open();
    }

    RecordView<Record>& View() { return m_view; }
    const RecordView<Record>& View() const { return m_view; }

    /// Replaces the rows by one for each source, which `fill(row, source)` writes. The first becomes current.
    template <typename Sources, typename Filler>
    void Assign(const Sources& sources, Filler fill)
    {
        m_view.Close();
        m_table.Close();
        m_table.Open();
        for (const auto& source : sources)
            m_table.AddRecord([&](Record& row) { fill(row, source); });
        m_view.Open();
    }

private:
    RecordTable<Record> m_table{QStringLiteral("SearchResults")};
    RecordView<Record> m_view{m_table};
};

} // namespace kovalt
