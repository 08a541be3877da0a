#pragma once

#include "libraries/unit_prices/unit_price_listener.h"

#include <QString>

#include <memory>
#include <vector>

namespace kovalt {

class TKvProject;
class TKvUnitPriceLib;

/// What a project takes over from a unit-price file.
struct UnitPriceParts
{
    bool resources = true;
    bool machines = true;
    bool materials = true;
};

/// Ties a project to its unit-price file. The file wins when it is linked, the project when it is saved, and in
/// between every edit goes through the file to the other projects that have it open.
/// A call that gives false has told the user why, unless it says otherwise.
class TKvProjectUnitPriceLib : private IKvSharedUnitPriceListener
{
public:
    enum class IfUnlinked { Silent, Explain };
    enum class MaterialData { Keep, TakeFromFile };

    explicit TKvProjectUnitPriceLib(TKvProject& project);
    ~TKvProjectUnitPriceLib() override;
    Q_DISABLE_COPY_MOVE(TKvProjectUnitPriceLib)

    /// An empty name means the default file. The previous link stays when the file cannot be opened.
    bool OpenFile(const QString& fileName, UnitPriceParts parts = {});
    /// Opens the file that the project has recorded. Silent when there is none, or it is damaged.
    bool LoadLink();
    /// Whether LoadLink found a file recorded, usable or not.
    bool HasLinkRecord() const { return m_hasLinkRecord; }
    /// The file that LoadLink would open, found as it finds it: empty when none is recorded, and when the recorded one
    /// is not found, which TellRecordedFileMissing then tells as LoadLink does.
    QString RecordedFile() const;
    void TellRecordedFileMissing() const;
    /// Makes a file for the project alone.
    bool NewFile(const QString& title, const QString& fileName);
    bool SaveFile(IfUnlinked ifUnlinked);
    bool ExportFile(const QString& fileName);
    /// Restores the project's prices from the file.
    void Reapply(MaterialData materials);
    void Close();

    bool HasOpenFile() const;
    /// Null without an open file.
    TKvUnitPriceLib* Lib() const { return HasOpenFile() ? m_lib : nullptr; }
    const QString& FileName() const { return m_fileName; }
    QString GetFileTitle() const;
    bool IsLinkedTo(const QString& title, const QString& fileName) const;
    /// The project's ID for a ration library that the file lists; -1 when it has none.
    int FindProjectLib(int fileLibId) const;

    /// Writes one change of the project into the file, which passes it on.
    void ReportChange(const SharedPriceChange& change);

private:
    void TitleChanged() override;
    void DataChanged(const SharedPriceChange& change) override;

    void SetLib(TKvUnitPriceLib& lib);
    void AttachLibrary(const QString& fileName);
    void AnnounceLink(const QString& fileName);
    void RecordLink(const QString& fileName);
    QString LocateRecordedFile(const QString& title, const QString& recordedName) const;
    bool ExportUnlinked(const QString& fileName);

    TKvProject& m_project;
    TKvUnitPriceLib* m_lib = nullptr; // holds one reference in the pool
    QString m_fileName;
    bool m_hasLinkRecord = false;
};

/// A unit-price file that is kept open because bills name it.
class TKvBillsUnitPriceLib
{
public:
    /// Takes over one reference in the pool.
    TKvBillsUnitPriceLib(TKvUnitPriceLib& lib, QString fileName);
    ~TKvBillsUnitPriceLib();
    Q_DISABLE_COPY_MOVE(TKvBillsUnitPriceLib)

    const QString& FileName() const { return m_fileName; }
    QString GetFileTitle() const;
    int RefCount() const { return m_references; }

private:
    friend class TKvBillsUnitPriceLibList;

    TKvUnitPriceLib& m_lib;
    QString m_fileName;
    int m_references = 0;
};

/// The unit-price files of single bills, each once.
class TKvBillsUnitPriceLibList
{
public:
    explicit TKvBillsUnitPriceLibList(TKvProject&) {}

    /// Null for an empty name or a missing file, and after a message for one that cannot be opened.
    TKvBillsUnitPriceLib* Acquire(const QString& fileName);
    /// The entry is gone after its last release. Null is ignored.
    void Release(TKvBillsUnitPriceLib* entry);

private:
    std::vector<std::unique_ptr<TKvBillsUnitPriceLib>> m_entries;
};

} // namespace kovalt
