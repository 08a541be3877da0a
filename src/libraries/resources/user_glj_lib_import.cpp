#include "libraries/resources/user_glj_lib.h"

#include "libraries/library_files.h"
#include "libraries/rations/ration_lib.h"
#include "platform/files.h"
#include "platform/log.h"

#include <QFileInfo>
#include <QScopedValueRollback>

// The ways by which resources from elsewhere come into the user's library.

namespace kovalt {
namespace {

using Col = UserResourceRecord::Col;

constexpr QStringView kCopiedColumns[] = {u"Code",      u"Name",          u"Specs",      u"Unit",
                                          u"BasePrice", u"Type",          u"DetailType", u"ShortName",
                                          u"SortParam", u"CalculateType", u"Name2",      u"Unit2"};

QString OldLibraryFileName()
{
    return GetAppPath() + u"UserData/新工料机.zgl"_s;
}

bool IsMarkedNew(const TlmDataRecord& resource)
{
    return resource.ValueByName(u"New").GetAsBoolean();
}

void CopyCell(const TlmDataRecord& source, TlmDataRecord& target, int column)
{
    target.GetValue(column).Assign(source.GetValue(column));
}

/// Copies the rows whose owners were imported, and links them to the owners' new IDs.
template <typename Record>
void CopyCompanions(const RecordTable<Record>& source, RecordTable<Record>& target, IntegerColumn owner,
                    const QHash<int, int>& newIds)
{
    for (const Record& original : source.Records()) {
        const auto newId = newIds.constFind(original.Get(owner));
        if (newId == newIds.constEnd())
            continue;
        target.AddRecord([&](Record& copy) {
            for (int column = 0; column < original.ValueCount(); ++column)
                CopyCell(original, copy, column);
            copy.Set(owner, *newId);
            if constexpr (requires { copy.SetNew(true); })
                copy.SetNew(true);
        });
    }
}

} // namespace

UserResourceRecord* TGLJLib::Append(const Finisher& fill)
{
    if (!IsOpen())
        return nullptr;
    const QScopedValueRollback copying(m_copying, true);
    const int id = NextID();
    return m_resources.AddRecord([&](UserResourceRecord& resource) {
        resource.SetID(id);
        resource.SetNew(true);
        resource.SetNotLocal(false);
        fill(resource);
    });
}

UserResourceRecord* TGLJLib::AppendCopy(const TlmDataRecord& source, const Finisher& finish)
{
    return Append([&](UserResourceRecord& copy) {
        for (const QStringView column : kCopiedColumns)
            copy.ValueByName(column).SetAsVariant(source.ValueByName(column).GetAsVariant());
        finish(copy);
    });
}

UserResourceRecord* TGLJLib::AddGLJ(const TGLJRec& resource)
{
    return Append([&](UserResourceRecord& added) {
        added.SetKeyParts(resource.key);
        added.SetBasePrice(resource.basePrice);
        added.SetType(resource.type);
        added.SetDetailType(resource.detailType);
        added.SetShortName(resource.shortName);
        added.SetSortParam(0);
        added.SetCalculateType(resource.calculateType);
    });
}

bool TGLJLib::ImportIfNew(const TlmDataRecord& source, ResourceOrigin origin, std::optional<DateTime> modified)
{
    if (!IsMarkedNew(source) || FindGLJ(GetGLJKeyOfRecord(source)))
        return false;
    return AppendCopy(source, [&](UserResourceRecord& copy) {
        copy.SetNotLocal(origin == ResourceOrigin::NotLocal);
        if (modified)
            copy.SetModifyDateTime(*modified);
    });
}

int TGLJLib::ImportNewGLJ(const TlmDataSet& resources, SaveAfter save, ResourceOrigin origin)
{
    int added = 0;
    for (const TlmDataRecord& resource : resources.Records())
        added += ImportIfNew(resource, origin) ? 1 : 0;
    if (save == SaveAfter::Yes)
        Save();
    return added;
}

bool TGLJLib::ImportNewGLJRecord(const TlmDataRecord* resource, SaveAfter save)
{
    if (!resource || !IsMarkedNew(*resource))
        return false;
    const bool added = ImportIfNew(*resource, ResourceOrigin::Local);
    if (save == SaveAfter::Yes)
        Save();
    return added;
}

bool TGLJLib::ImportRationLibGLJ(const TKvRationLib& library, ResourceOrigin origin)
{
    for (const TrlGLJListRecord& resource : library.GLJList().Records())
        ImportIfNew(resource, origin, DateTime::Now());
    const bool saved = Save();
    Compact();
    return saved;
}

void TGLJLib::ImportGLJLib(const TGLJLib& other, SaveAfter save)
{
    QHash<int, int> newIds;
    for (const UserResourceRecord& resource : other.m_resources.Records()) {
        if (FindGLJ(resource.Key()))
            continue;
        const UserResourceRecord* added = AppendCopy(resource, [&](UserResourceRecord& copy) {
            copy.SetNotLocal(resource.NotLocal());
            CopyCell(resource, copy, Col::CreateDateTime);
            CopyCell(resource, copy, Col::ModifyDateTime);
        });
        if (added && !newIds.contains(resource.ID()))
            newIds.insert(resource.ID(), added->ID());
    }
    {
        const QScopedValueRollback copying(m_copying, true);
        CopyCompanions(other.m_materials, m_materials, UserMaterialRecord::Col::ID, newIds);
        CopyCompanions(other.m_machines, m_machines, UserMachineRecord::Col::ID, newIds);
        CopyCompanions(other.m_components, m_components, UserComponentRecord::Col::ConcreteID, newIds);
    }
    if (save == SaveAfter::Yes) {
        Save();
        Compact();
    }
}

void TGLJLib::MergeOldLibrary()
{
    if (!QFileInfo::exists(OldLibraryFileName()))
        return;
    const std::unique_ptr<SqlDatabase> old = ReadDatabaseFile(OldLibraryFileName());
    if (old->TableExists(u"Flags"))
        return;

    RecordTable<UserResourceRecord> oldResources(u"GLJList"_s);
    ReadLibraryTable(oldResources, *old);
    for (const UserResourceRecord& resource : oldResources.Records()) {
        AppendCopy(resource, [&](UserResourceRecord& copy) {
            copy.SetNotLocal(true);
            CopyCell(resource, copy, Col::CreateDateTime);
            copy.SetModifyDateTime(DateTime::Now());
        });
    }
    // The mark waits for a save that succeeds, be it a later one.
    m_oldLibraryPending = true;
    Save();
}

void TGLJLib::MarkOldLibraryMerged()
{
    try {
        MakeWritable(OldLibraryFileName());
        SqlDatabase old(OldLibraryFileName(), SqlDatabase::Mode::ReadWrite);
        SqlTransaction transaction(old);
        old.Execute(u"CREATE TABLE Flags (ID INTEGER, Flag TEXT)");
        old.Execute(u"INSERT INTO Flags (ID, Flag) VALUES (0, 'V10')");
        transaction.Commit();
    } catch (const Error& error) {
        // The library itself is saved, which is what the caller asked for.
        LogError(error.Message());
    }
}

} // namespace kovalt
