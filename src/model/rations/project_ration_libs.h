#pragma once

#include "model/rations/project_ration_lib.h"

#include <QObject>
#include <QStringList>

#include <map>
#include <vector>

namespace kovalt {

class TKvProject;

struct LibState
{
    bool active = false;
    bool selected = true;
};

enum class LibMatch { ByPath, ByTitle, ByResolvedTitle };

/// The ration libraries attached to a project, kept in its list of related files.
class TKvProjectRationLibs : public QObject
{
    Q_OBJECT

public:
    explicit TKvProjectRationLibs(TKvProject& project);
    ~TKvProjectRationLibs() override;

    TKvProject& Project() const { return m_project; }

    int Count() const { return static_cast<int>(m_libs.size()); }
    /// In the order in which they were attached.
    std::vector<TKvProjectRationLib*> Libs() const;
    // Null, or -1, when there is none.
    TKvProjectRationLib* LibByIndex(int index) const;
    int LibIDByIndex(int index) const;
    /// The ID of a second entry for an attached library finds that library.
    TKvProjectRationLib* LibByID(int id) const { return LibByRawID(MapID(id)); }
    TKvProjectRationLib* LibByRawID(int id) const;
    TKvProjectRationLib* LibByName(const QString& name) const;
    TKvProjectRationLib* LibByPoolID(int poolId) const;
    TKvProjectRationLib* FindLib(const QString& path, LibMatch match) const;
    bool IsAttached(const QString& path) const { return FindLib(path, LibMatch::ByTitle) != nullptr; }
    TKvProjectRationLib* ActiveLib() const { return LibByID(m_activeLibId); }
    int ActiveLibID() const { return m_activeLibId; }
    /// Joined by ";".
    QString GetFileNamesText() const;

    /// Where the library is: as stated if that lies in the user's folder, else in one of the library folders.
    std::optional<QString> ResolveFileName(const QString& path) const;

    /// Attaches what the related files list, without opening it.
    void Load();
    /// Gives the library's ID, also when one of that title was attached already. It is not opened.
    int AddLib(const QString& path, LibState state = {});
    void AddLibs(const QStringList& paths, int activeIndex);
    void OpenLib(int id);
    /// With a share, the status bar's progress advances by that much.
    void OpenAll(std::optional<int> progressShare = {});
    void CloseLib(int id);
    void RemoveLib(int id);
    void SetActiveLib(int id);
    void SetLibSelected(int id, bool selected);
    /// Points a library at another file, which is not opened yet.
    void ReplaceLibFile(int id, const QString& path, LibState state);
    /// Gives the IDs of the libraries that have such an edition.
    std::vector<int> SwitchToVatReformLibs();

    int MapID(int id) const;
    void AddIDMapping(int id, int target) { m_idMap.try_emplace(id, target); }
    bool IsIDRemapped(int id) const { return MapID(id) != id; }

signals:
    void ListChanged(int activeLibId);
    void ActiveLibChanged(int activeLibId);
    /// A library attached since the project was opened has been opened.
    void NewLibOpened(int id);
    /// Its file was changed and has been read again.
    void LibraryReloaded(int id);

private:
    TKvProjectRationLib& Attach(const RelatedFile& file);
    void StoreRow(const TKvProjectRationLib& lib);

    TKvProject& m_project;
    std::vector<std::unique_ptr<TKvProjectRationLib>> m_libs;
    std::map<int, int> m_idMap;
    int m_activeLibId = 0;
};

} // namespace kovalt
