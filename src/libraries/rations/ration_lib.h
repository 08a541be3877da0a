#pragma once

#include "data/provider/property_table.h"
#include "libraries/library_pool.h"
#include "libraries/rations/ration_book.h"

#include <QUuid>

#include <cstdint>

namespace kovalt {

class IRationLibListener
{
public:
    virtual ~IRationLibListener() = default;
    /// Every record and ration of the library is a new object.
    virtual void LibraryReloaded() = 0;
};

/// The named properties of a ration library.
class TRationLibProperty
{
public:
    explicit TRationLibProperty(SqlDatabase& database);

    bool GetHasMergedGLJ() const;
    void SetHasMergedGLJ(bool merged);
    /// The installation on which it was merged.
    QUuid GetLocalGUID() const;
    void SetLocalGUID(const QUuid& id);

private:
    TKvPropertyTable m_table;
};

/// An open ration library file.
class TKvRationLib : public PooledFile
{
public:
    struct FoundRation
    {
        QString code; // with dashes
        QString name;
        QString unit;
    };

    TKvRationLib();
    ~TKvRationLib();
    Q_DISABLE_COPY_MOVE(TKvRationLib)

    /// For the pool.
    bool Open(const QString& fileName);
    /// Reads the file again and tells the listeners.
    bool Refresh();
    /// The same as the pool's Close: after the last reference this object is gone, or waits for the next open.
    void ReleaseRef();

    // For the pool, which keeps a library without users for the next open of its file.
    /// Whether it holds just what a new open of its file would give: nothing written since, no damage found.
    bool MayBeKept() const;
    void StandBy();
    /// Opens again what waited: false when its file has changed or is gone.
    bool Resume();

    const QString& FileName() const { return m_archiver.FileName(); }
    /// The file name without folder and extension.
    QString Title() const;
    bool IsConnected() const { return m_archiver.IsConnected(); }
    SqlDatabase& GetConnection() const { return m_archiver.GetConnection(); }

    int GetCodeLength() const { return m_codeLength; }
    int GetLibType() const { return m_libType; }
    const QString& GetShortName() const { return m_shortName; }
    const QString& GetLibTypeName() const { return m_libTypeName; }

    const RationBook& Book() const { return m_book; }
    /// By a code as the user typed it. A text that is no code gets the parser's message.
    std::optional<FoundRation> FindRation(const QString& code) const;

    // Null when there is none.
    TrlGLJListRecord* FindGLJByID(int id) const;
    TrlGLJListRecord* FindGLJByCode(const QString& code) const;
    TrlGLJListRecord* FindGLJByKey(QStringView key) const;
    TrlCoelistRecord* FindCoefficient(int id) const;
    RationLibMachineRecord* FindMachine(QStringView key) const;

    /// Indexes idxID, idxCode (the key) and idxSort (Type and the key).
    RecordTable<TrlGLJListRecord>& GLJList() { return m_resources; }
    const RecordTable<TrlGLJListRecord>& GLJList() const { return m_resources; }
    /// Index idxID.
    RecordTable<TrlCoelistRecord>& Coelist() { return m_coefficients; }
    /// Index idxSort (Code).
    RecordTable<RationLibMachineRecord>& MachinePrice() { return m_machines; }
    /// Index idxSort (OwnerID, Code).
    RecordTable<LibMachineDetailRecord>& MachineDetail() { return m_machineDetails; }

    // Both give the listener's index; RemoveListener gives -1 for one that was not there.
    int AddListener(IRationLibListener* listener);
    int RemoveListener(IRationLibListener* listener);

private:
    void Load();
    void ReadLibInfo();
    // What each open does once the content is read: takes the first correction of the resource keys, written to the
    // file when it may be, and merges the resources into the user's library when the options ask for it.
    void FinishOpening(bool mayWrite);
    bool ApplyGLJCorrections();
    void StoreCorrections();
    void MergeIntoUserGLJLib();

    TKvRationLibArchiver m_archiver;
    RecordTable<TrlGLJListRecord> m_resources;
    RecordTable<TrlCoelistRecord> m_coefficients;
    RecordTable<RationLibMachineRecord> m_machines;
    RecordTable<LibMachineDetailRecord> m_machineDetails;
    RecordIndex<TrlGLJListRecord> m_resourcesById;
    RecordIndex<TrlCoelistRecord> m_coefficientsById;
    RationBook m_book;
    std::vector<IRationLibListener*> m_listeners;
    // The connection's count of changed rows when the database last held just what the file holds.
    std::int64_t m_changesInFile = 0;
    int m_codeLength = 0;
    int m_libType = 0;
    QString m_shortName;
    QString m_libTypeName;
};

/// The open ration libraries.
class TKvRationLibs : public LibraryPool<TKvRationLib>
{
public:
    /// Case is ignored; null when there is none.
    TKvRationLib* FindByTitle(const QString& title) const;
    /// False also when that file is not open.
    bool Refresh(const QString& fileName);
};

TKvRationLibs& GetRationLibs();

} // namespace kovalt
