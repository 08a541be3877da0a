#pragma once

#include <QString>

#include <vector>

namespace kovalt {

class SqlDatabase;
class TlmDataSet;

struct BookmarkColorEntry
{
    int color = 0; // 0xBBGGRR
    QString memo;
};

/// The small tables of a project that belong to no other module: the highest IDs and the bookmark colours.
class TKvDM
{
public:
    explicit TKvDM(SqlDatabase& database);

    /// Binds the dataset to its table. When a row cannot be written, the user may skip it and save the rest;
    /// the row then stays changed, and so does the project. For the fee-rate and apportionment tables.
    void BindForgivingTable(TlmDataSet& dataSet, const QString& tableName);

    void LoadMaxIDs();
    int MaxBillID() const { return m_maxBillId != 0 ? m_maxBillId : -1; }
    int MaxRationID() const { return m_maxRationId != 0 ? m_maxRationId : -1; }
    void SetMaxBillID(int id) { m_maxBillId = id; }
    void SetMaxRationID(int id) { m_maxRationId = id; }

    void LoadBookmarkColors();
    const std::vector<BookmarkColorEntry>& BookmarkColors() const { return m_colors; }
    /// The colour that new bookmarks get.
    int BookmarkColor() const { return m_currentColor; }
    void SetBookmarkColor(int color);
    void SetBookmarkMemo(int color, const QString& memo);

    bool IsModified() const { return m_colorsModified; }
    void Save();

private:
    SqlDatabase& m_database;
    int m_maxBillId = 0;
    int m_maxRationId = 0;
    std::vector<BookmarkColorEntry> m_colors;
    int m_currentColor = 0;
    bool m_colorsModified = false;
};

} // namespace kovalt
