#pragma once

#include "controls/adapters/columns/grid_column.h"

#include <QStringList>

#include <deque>
#include <vector>

namespace kovalt {

struct TProjChapterSum;

/// The gathering window's kinds of table, by the number its command opens it with.
enum class GatherWindowType {
    Whole = 0,
    UnitPriceTotals = 1,
    Deviation = 2,
    DetailedDeviation = 3,
    Resources = 4,
    Indicators = 5,
    UnitPrices = 6,
    ProjectItems = 12
};

/// The columns of a gathered table, laid out for the window's type. They own the texts that they point to.
class GatherColumns
{
public:
    GatherColumns(GatherWindowType type, const std::vector<TProjChapterSum>& sections, bool bills,
                  const std::vector<QString>& resourceFees = {});

    const std::vector<GridColumn>& Columns() const { return m_columns; }
    /// Whether some column shows figures after the tender calculation (调价后).
    bool ShowsTender() const { return m_tender; }

private:
    void Add(const QString& field, const QString& title, int width, Qt::Alignment align = Qt::AlignRight,
             const QString& across = {});
    /// One group: a caption over a column for each section, and the closing column when there is one.
    void AddGroup(const QString& caption, QStringView stem, const std::vector<TProjChapterSum>& sections, int width,
                  const QString& closingField = {});
    void AddBillsColumns(GatherWindowType type, const std::vector<TProjChapterSum>& sections, bool bills);
    void AddResourceColumns(const std::vector<TProjChapterSum>& sections, const std::vector<QString>& fees);

    bool m_resources = false;
    bool m_tender = false;
    std::vector<GridColumn> m_columns;
    std::deque<QByteArray> m_fields;
    std::deque<QString> m_texts;
};

} // namespace kovalt
