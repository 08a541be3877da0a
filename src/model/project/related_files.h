#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace kovalt {

class SqlDatabase;

enum class RelatedFileType { RationLib = 1, FeeRate = 2, UnitPrice = 3 };

struct RelatedFile
{
    int id = -1;
    RelatedFileType type = RelatedFileType::RationLib;
    QString name; // the file's title
    QString fileName;
    int fileVersion = 0;
    bool isActive = false;
    bool isSelected = false;
    bool visible = false;

    bool operator==(const RelatedFile&) const = default;
};

/// The library files that a project uses. Rations and resources refer to their library by the ID it has here.
class TKvRelaFilesDM
{
public:
    explicit TKvRelaFilesDM(SqlDatabase& database);

    void SetActive(bool active);
    bool IsModified() const { return m_files != m_stored; }
    void Save();

    /// In the order in which they were added.
    std::vector<RelatedFile> Files(RelatedFileType type) const;
    std::optional<RelatedFile> FirstFile(RelatedFileType type) const;
    std::optional<RelatedFile> Find(int id) const;

    /// -1 while the list is closed.
    int GetNextID() const;
    /// Gives the file the next ID, unless it brings one, and returns it.
    int Add(RelatedFile file);
    void Update(const RelatedFile& file);
    void Remove(int id);

    /// Records the project's one fee-rate or unit-price file.
    void RecordLinkedFile(RelatedFileType type, const QString& title, const QString& fileName, int fileVersion);

private:
    SqlDatabase& m_database;
    bool m_active = false;
    std::vector<RelatedFile> m_files;
    std::vector<RelatedFile> m_stored;
};

} // namespace kovalt
