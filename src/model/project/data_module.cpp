/*
 * Loads and saves a project's highest IDs and bookmark colours, and gives other tables an error
 * handler that lets the user skip a row. Values are held in memory between the load methods and
 * Save, which rewrites both tables from them; saving without loading first would therefore replace
 * the stored rows with empty defaults.
 */
#include "model/project/data_module.h"

#include "data/provider/table_provider.h"
#include "foundation/messages/message_boxes.h"
#include "platform/sqlite.h"
#include "platform/strings.h"

#include <algorithm>

namespace kovalt {
namespace {

constexpr int kDefaultBookmarkColors[] = {0x7FE5FB, 0xB8F7FF, 0xF5E0EC, 0xDAD1F5, 0xFEEDD5,
                                          0xC5F2E2, 0xCFE2F9, 0xD9EFF2, 0xE3E3E3, 0xF2F3B6};

bool AskToSkipRow(const QString& tableName, const Error& error)
{
    const QStringList lines{u"数据保存错误！请与Kovalt客服中心联系，并将错误信息发回。"_s,
                            u"可按Ctrl + C复制错误信息。"_s,
                            u"如果要继续保存，请按“确定”；如果要中止保存操作，请按“取消”。"_s,
                            QString(),
                            u"错误信息："_s,
                            tableName,
                            error.Message()};
    // Cancel leaves by exception and so ends the save, while true tells the caller to go on
    // without this row.
    if (ErrorMessageBox(lines.join(u'\n'), u"保存数据错误"_s, Buttons::OkCancel) != Answer::Ok)
        throw Abort();
    return true;
}

} // namespace

TKvDM::TKvDM(SqlDatabase& database)
    : m_database(database)
{
}

void TKvDM::BindForgivingTable(TlmDataSet& dataSet, const QString& tableName)
{
    // The name is captured by value because the handler runs after this call has returned.
    BindTable(dataSet, m_database, tableName).OnUpdateError = [tableName](const Error& error) {
        return AskToSkipRow(tableName, error);
    };
}

void TKvDM::LoadMaxIDs()
{
    m_maxBillId = m_database.QueryValue(u"SELECT MAX(MaxBillID) FROM MaxIDs").ToInt();
    m_maxRationId = m_database.QueryValue(u"SELECT MAX(MaxRationID) FROM MaxIDs").ToInt();
}

void TKvDM::LoadBookmarkColors()
{
    m_colors.clear();
    bool hasCurrent = false;
    auto rows = m_database.Prepare(u"SELECT BMColor, BMMemo, CurColor FROM BookMarkColor ORDER BY BMColor");
    while (rows.Step()) {
        m_colors.push_back({rows.IntAt(0), rows.TextAt(1)});
        // If several rows are marked as current, the first one wins.
        if (rows.IntAt(2) == 1 && !std::exchange(hasCurrent, true))
            m_currentColor = m_colors.back().color;
    }

    if (m_colors.empty()) {
        for (const int color : kDefaultBookmarkColors)
            m_colors.push_back({color});
        m_currentColor = m_colors.front().color;
        // Gives the defaults the same order as the query. Filling them in does not mark the
        // colours as modified.
        std::ranges::sort(m_colors, {}, &BookmarkColorEntry::color);
    }
}

void TKvDM::SetBookmarkColor(int color)
{
    // `|=` keeps an earlier change on record when the same colour is set again.
    m_colorsModified |= std::exchange(m_currentColor, color) != color;
}

void TKvDM::SetBookmarkMemo(int color, const QString& memo)
{
    if (const auto found = std::ranges::find(m_colors, color, &BookmarkColorEntry::color); found != m_colors.end())
        m_colorsModified |= std::exchange(found->memo, memo) != memo;
}

void TKvDM::Save()
{
    SqlTransaction transaction(m_database);
    m_database.Execute(u"DELETE FROM MaxIDs");
    m_database.Execute(u"INSERT INTO MaxIDs (MaxBillID, MaxRationID) VALUES (?, ?)", {m_maxBillId, m_maxRationId});

    m_database.Execute(u"DELETE FROM BookMarkColor");
    auto insert = m_database.Prepare(u"INSERT INTO BookMarkColor (BMColor, BMMemo, CurColor) VALUES (?, ?, ?)");
    // The current colour is marked with 1 and the others with null, which is what
    // LoadBookmarkColors tests for.
    for (const auto& [color, memo] : m_colors)
        insert.Run({color, memo, color == m_currentColor ? Variant(1) : Variant()});
    transaction.Commit();
    // Reset only after the commit, so a failed save leaves the colours modified.
    m_colorsModified = false;
}

} // namespace kovalt
