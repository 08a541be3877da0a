#pragma once

#include "foundation/resources/resource_types.h"
#include "libraries/resources/user_lib_records.h"

namespace kovalt {

class SqlDatabase;
class TKvRationLib;
class UserLibViews;

enum class SaveAfter { No, Yes };
/// Whether a resource was entered on this computer.
enum class ResourceOrigin { Local, NotLocal };

/// The resources that the user has added to those of the ration libraries. Changes stay in memory until Save.
/// While it is closed it finds nothing and imports nothing.
class TGLJLib
{
public:
    TGLJLib();
    ~TGLJLib();
    Q_DISABLE_COPY_MOVE(TGLJLib)

    /// Save was refused for a resource of this type, which is now current in its view.
    std::function<void(ResourceType)> OnInvalidRecord;

    /// False, after a warning, for a file that is too old. One that cannot be read throws.
    bool Open(const QString& fileName);
    bool IsOpen() const { return m_resources.Active(); }
    const QString& FileName() const { return m_fileName; }
    bool HasChanges() const;
    /// Writes all or nothing. False, after a hint, when a resource lacks its code or name; a write error throws.
    bool Save();
    /// Drops what was not saved.
    void Reload();
    void Compact();

    // Null or empty when there is none.
    UserResourceRecord* FindGLJ(QStringView key) const;
    UserResourceRecord* FindGLJByCode(const QString& code) const;
    UserMaterialRecord* FindMaterialData(QStringView key) const;
    UserMachineRecord* FindMachinePrice(QStringView key) const;
    MixComponents GetMixComponents(QStringView key) const;
    MixComponents GetMixComponentsByCode(const QString& code) const;

    int NextID() const;
    /// Here, or in the open national norm book.
    bool CodeInUse(const QString& code) const;
    UserResourceRecord* AddGLJ(const TGLJRec& resource);
    /// Each with the amount 0, unless the mix has it already.
    void AddMixComponents(const UserResourceRecord& mix, const std::vector<ResourceKey>& components);

    // These copy the resources marked New, from any table with the columns of LibraryResourceRecord. A key that the
    // library has already is left as it is.
    int ImportNewGLJ(const TlmDataSet& resources, SaveAfter save, ResourceOrigin origin);
    bool ImportNewGLJRecord(const TlmDataRecord* resource, SaveAfter save);
    /// Always saves, and tells whether that succeeded.
    bool ImportRationLibGLJ(const TKvRationLib& library, ResourceOrigin origin);
    /// Brings the material data, machine prices and components along.
    void ImportGLJLib(const TGLJLib& other, SaveAfter save);

    RecordTable<UserResourceRecord>& GLJList() { return m_resources; }
    RecordTable<UserMaterialRecord>& MaterialDatas() { return m_materials; }
    RecordTable<UserMachineRecord>& MachinePrice() { return m_machines; }
    RecordTable<UserComponentRecord>& Con_GLJ() { return m_components; }
    /// What may go into a mix.
    RecordTable<ResourceKeyRecord>& ConGLJList() { return m_componentChoices; }
    /// For the editor; they hold its rules.
    UserLibViews& Views() { return *m_views; }

private:
    void LoadTables();
    std::array<TlmDataSet*, 4> SavedTables();
    bool CheckCodesAndNames();
    void InstallRules();
    void CalculateShiftPrice(UserMachineRecord& machine);
    void DeleteCompanions(const UserResourceRecord& resource);
    MixComponents ComponentsOf(const UserResourceRecord* mix) const;

    using Finisher = std::function<void(UserResourceRecord&)>;
    UserResourceRecord* Append(const Finisher& fill);
    UserResourceRecord* AppendCopy(const TlmDataRecord& source, const Finisher& finish);
    bool ImportIfNew(const TlmDataRecord& source, ResourceOrigin origin, std::optional<DateTime> modified = {});
    void MergeOldLibrary();
    void MarkOldLibraryMerged();

    QString m_fileName;
    std::unique_ptr<SqlDatabase> m_database; // a copy of the file, in memory
    RecordTable<UserResourceRecord> m_resources;
    RecordTable<UserMaterialRecord> m_materials;
    RecordTable<UserMachineRecord> m_machines;
    RecordTable<UserComponentRecord> m_components;
    RecordTable<ResourceKeyRecord> m_componentChoices;
    RecordIndex<UserResourceRecord> m_resourcesById;
    RecordIndex<UserComponentRecord> m_componentsByMix;
    std::unique_ptr<UserLibViews> m_views;
    bool m_fileIsBehind = false;      // a save has reached the copy but not the file
    bool m_oldLibraryPending = false; // its resources are here, but not saved yet
    bool m_copying = false;           // rows keep the dates and prices they come with
};

/// Creates the file if there is none yet.
TGLJLib& GetGLJLib();
QString GetUserGLJLibFileName();
/// Does not open it.
bool IsGLJLibOpen();

} // namespace kovalt
