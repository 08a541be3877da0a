/*
 * Keeps a project's list of library files in memory, where it is searched and edited, and writes
 * it back as a whole. A second copy holds the list as last loaded or saved, and comparing the two
 * decides whether Save has work to do. Searches return copies, so a change to a found file takes
 * effect only through Update.
 */
#include "model/project/related_files.h"

#include "foundation/files/file_names.h"
#include "foundation/messages/message_boxes.h"
#include "platform/sqlite.h"
#include "platform/strings.h"

#include <algorithm>

namespace kovalt {

TKvRelaFilesDM::TKvRelaFilesDM(SqlDatabase& database)
    : m_database(database)
{
}

void TKvRelaFilesDM::SetActive(bool active)
{
    // Emptied whether the list opens or closes, so edits that were not saved are dropped; calling
    // this again with true reloads the table.
    m_files.clear();
    if (active) {
        auto rows = m_database.Prepare(u"SELECT ID, FileType, Name, FileName, FileVersion, IsActive, IsSelected, "
                                       u"Visible FROM RelaFileList ORDER BY ID");
        while (rows.Step()) {
            m_files.push_back({.id = rows.IntAt(0),
                               .type = static_cast<RelatedFileType>(rows.IntAt(1)),
                               .name = rows.TextAt(2),
                               .fileName = ExpandPathMacros(rows.TextAt(3)),
                               .fileVersion = rows.IntAt(4),
                               .isActive = rows.BoolAt(5),
                               .isSelected = rows.BoolAt(6),
                               .visible = rows.BoolAt(7)});
        }
    }
    // Taken after the path macros are expanded, so the expansion alone does not make the list
    // count as modified.
    m_stored = m_files;
    m_active = active;
}

void TKvRelaFilesDM::Save()
{
    if (!IsModified())
        return;
    SqlTransaction transaction(m_database);
    // Rewriting the table takes care of removed, changed and added files alike. The delete shares
    // a transaction with the inserts, so the emptied table is not committed by itself.
    m_database.Execute(u"DELETE FROM RelaFileList");
    auto insert = m_database.Prepare(u"INSERT INTO RelaFileList (ID, FileType, Name, FileName, FileVersion, IsActive, "
                                     u"IsSelected, Visible) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (const RelatedFile& file : m_files) {
        insert.Run({file.id, file.type, file.name, file.fileName, file.fileVersion, file.isActive, file.isSelected,
                    file.visible});
    }
    transaction.Commit();
    // Follows the commit, so after a failure with an exception the list still counts as modified
    // and the next Save tries again.
    m_stored = m_files;
}

std::vector<RelatedFile> TKvRelaFilesDM::Files(RelatedFileType type) const
{
    std::vector<RelatedFile> files;
    std::ranges::copy_if(m_files, std::back_inserter(files), [type](const auto& file) { return file.type == type; });
    return files;
}

std::optional<RelatedFile> TKvRelaFilesDM::FirstFile(RelatedFileType type) const
{
    const auto found = std::ranges::find(m_files, type, &RelatedFile::type);
    return found == m_files.end() ? std::nullopt : std::optional(*found);
}

std::optional<RelatedFile> TKvRelaFilesDM::Find(int id) const
{
    const auto found = std::ranges::find(m_files, id, &RelatedFile::id);
    return found == m_files.end() ? std::nullopt : std::optional(*found);
}

int TKvRelaFilesDM::GetNextID() const
{
    if (!m_active)
        return -1;
    // Numbers start at 0 and go on from the highest ID in the list, without filling gaps: 0 and 4
    // give 5.
    return m_files.empty() ? 0 : std::ranges::max(m_files, {}, &RelatedFile::id).id + 1;
}

int TKvRelaFilesDM::Add(RelatedFile file)
{
    if (file.id < 0)
        file.id = GetNextID();
    return m_files.emplace_back(std::move(file)).id;
}

void TKvRelaFilesDM::Update(const RelatedFile& file)
{
    // An ID that is not in the list is ignored; nothing is added for it.
    if (const auto found = std::ranges::find(m_files, file.id, &RelatedFile::id); found != m_files.end())
        *found = file;
}

void TKvRelaFilesDM::Remove(int id)
{
    std::erase_if(m_files, [id](const RelatedFile& file) { return file.id == id; });
}

void TKvRelaFilesDM::RecordLinkedFile(RelatedFileType type, const QString& title, const QString& fileName,
                                      int fileVersion)
{
    const auto recorded = Files(type);
    // Starting from the existing record keeps its ID and its three flags. A new record starts at
    // ID -1, which makes Add number it.
    RelatedFile file = recorded.empty() ? RelatedFile{.type = type} : recorded.front();
    file.name = title;
    file.fileName = fileName;
    file.fileVersion = fileVersion;
    if (recorded.empty())
        Add(file);
    else
        Update(file);

    // Only the first record was updated. Any others of the type stay in the list, and the user is
    // told of them.
    if (recorded.size() > 1)
        ShowWarningMessage(type == RelatedFileType::FeeRate ? u"引用了不止一个费率文件！"_s
                                                            : u"引用了不止一个单价文件！"_s);
}

} // namespace kovalt
