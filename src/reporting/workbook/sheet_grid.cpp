#include "reporting/workbook/sheet_grid.h"

#include "platform/text_encoding.h"

#include <algorithm>

namespace kovalt {
namespace {

/// The text as an importer reads it: without characters of code 0, and no longer than a cell can be.
QString CellText(const QString& text)
{
    QString cell = text.size() > kLongestCellText ? CutToCharacters(text, kLongestCellText).toString() : text;
    cell.remove(QChar::Null);
    return cell;
}

} // namespace

SheetGrid::SheetGrid(QString name)
    : m_name(std::move(name))
{
}

const SheetGrid::Row* SheetGrid::FindRow(int row) const
{
    const auto found = std::ranges::lower_bound(m_rows, row, {}, &Row::number);
    return found != m_rows.end() && found->number == row ? &*found : nullptr;
}

int SheetGrid::CellCount(int row) const
{
    const Row* found = FindRow(row);
    return found && !found->cells.empty() ? found->cells.back().first + 1 : 0;
}

const QString* SheetGrid::FindText(int row, int column) const
{
    const Row* found = FindRow(row);
    if (!found)
        return nullptr;
    const auto cell = std::ranges::lower_bound(found->cells, column, {}, &std::pair<int, QString>::first);
    return cell != found->cells.end() && cell->first == column ? &cell->second : nullptr;
}

QString SheetGrid::Text(int row, int column) const
{
    const QString* text = FindText(row, column);
    return text ? *text : QString();
}

QString SheetGrid::TrimmedText(int row, int column) const
{
    const QString* text = FindText(row, column);
    if (!text)
        return {};
    const auto trimmed = m_trimmed.constFind(text->constData());
    return trimmed != m_trimmed.cend() ? *trimmed : *text;
}

void SheetGrid::Add(int row, int column, QString text)
{
    if (!text.isEmpty())
        m_pending.push_back({row, column, std::move(text)});
}

void SheetGrid::Finish()
{
    for (Row& row : m_rows) {
        for (auto& [column, text] : row.cells)
            m_pending.push_back({row.number, column, std::move(text)});
    }
    m_rows.clear();
    // Stable, so that of two cells in one place the later one wins.
    std::ranges::stable_sort(m_pending, [](const Cell& a, const Cell& b) {
        return std::pair(a.row, a.column) < std::pair(b.row, b.column);
    });
    for (Cell& cell : m_pending) {
        if (m_rows.empty() || m_rows.back().number != cell.row)
            m_rows.push_back({cell.row, {}});
        auto& cells = m_rows.back().cells;
        if (!cells.empty() && cells.back().first == cell.column)
            cells.back().second = std::move(cell.text);
        else
            cells.emplace_back(cell.column, std::move(cell.text));
    }
    m_pending.clear();
    m_pending.shrink_to_fit();
    PrepareTexts();
}

// A workbook may point the cells of every row at one shared text of megabytes: each text is prepared once, and its
// cells go on sharing the result.
void SheetGrid::PrepareTexts()
{
    QHash<const QChar*, QString> prepared; // by the data of the text as read, which lives while its cells hold it
    m_trimmed.clear();
    for (Row& row : m_rows) {
        for (auto& [column, text] : row.cells) {
            auto found = prepared.constFind(text.constData());
            if (found == prepared.cend()) {
                found = prepared.insert(text.constData(), CellText(text));
                if (QString trimmed = found->trimmed(); trimmed.size() != found->size())
                    m_trimmed.insert(found->constData(), std::move(trimmed));
            }
            text = *found;
        }
    }
}

} // namespace kovalt
