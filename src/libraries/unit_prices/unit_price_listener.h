#pragma once

#include <QString>

namespace kovalt {

class IKvSharedUnitPriceListener;
class TlmDataRecord;

/// The tables of a project that are shared through its unit-price file.
enum class SharedPriceTable {
    ProjectGLJ,
    Property,
    MachinePrice,
    MachineLabours,
    MaterialPrice,
    MaterialTransPrice,
    MaterialOrgPrice,
    MaterialRations,
    MaterialGLJList,
    MaterialMinorRation,
    MaterialXSAdjust,
    MaterialRationLibs,
};

enum class SharedChangeKind { Changed = 0, Inserted = 1, Deleted = 2 };

/// A change that one project has written into a unit-price file.
struct SharedPriceChange
{
    SharedPriceTable table = SharedPriceTable::ProjectGLJ;
    QString propertyName;
    SharedChangeKind kind = SharedChangeKind::Changed;
    const IKvSharedUnitPriceListener* sender = nullptr;
    bool forceInsert = false;        // a project that lacks the resource is to add it
    QString key;                     // the owner's key, a property's value, or a library's file name
    QString key2;                    // of a ration's line: the key of the resource that the ration names
    QString key3;                    // and of the one used in its place; of a library, its new ID
    TlmDataRecord* record = nullptr; // the file's row; null for a property
};

/// Whoever holds a unit-price file open.
class IKvSharedUnitPriceListener
{
public:
    virtual ~IKvSharedUnitPriceListener() = default;
    virtual void TitleChanged() = 0;
    /// The sender gets its own change too.
    virtual void DataChanged(const SharedPriceChange& change) = 0;
};

} // namespace kovalt
