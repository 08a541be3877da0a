#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace kovalt {

class ProjectCatalogue;
class TKvProjBaseData;

/// The fee-rate and unit-price files that a new project is to use: paths, or kNewLinkedFile.
struct LinkedFiles
{
    QString feeRate;
    QString unitPrice;
    /// Where the files of the project's own are written; by default under free names in the projects folder.
    QString newFeeRate;
    QString newUnitPrice;
};

/// Asks for a file of the project's own, copied from the default one.
inline const QString kNewLinkedFile = QStringLiteral("New");

/// Owns every project file that is open, with a window or in the background.
class TKvProjList
{
public:
    explicit TKvProjList(ProjectCatalogue& catalogue);
    ~TKvProjList();
    Q_DISABLE_COPY_MOVE(TKvProjList)

    // These only add an entry; TKvProjBaseData::OpenFile does the work.
    TKvProjBaseData& OpenProject(const QString& fileName);
    TKvProjBaseData& NewProject(const QString& name, const LinkedFiles& files = {});

    TKvProjBaseData* FindByFileName(const QString& fileName) const;
    TKvProjBaseData* FindByManagerID(int id) const;
    int Count() const { return static_cast<int>(m_items.size()); }
    TKvProjBaseData& GetItem(int index) const { return *m_items.at(index); }

    /// Closes the file without saving, and destroys the entry.
    void Remove(TKvProjBaseData& item);
    void Clear();

private:
    ProjectCatalogue& m_catalogue;
    TKvProjList* m_previous;
    std::vector<std::unique_ptr<TKvProjBaseData>> m_items;
    int m_unnamedCount = 0;
};

/// The living list.
TKvProjList& GetProjList();

} // namespace kovalt
