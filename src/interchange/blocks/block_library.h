#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace kovalt {

class TBlockLib;
class TBlockLibs;
class TKvBillsItem;
class TKvProject;

inline const QString kDefaultBlockLibName = QStringLiteral("我的块模板库");
inline const QString kQuickCloneLibName = QStringLiteral("快速克隆模板库");
inline const QString kBlockExtension = QStringLiteral(".BLK");
inline const QString kBlockLibExtension = QStringLiteral(".BLB");

/// How the rations of a cloned block get their quantities.
enum class QuantityRule { FromBill = 0, Zero = 1 };
/// What a clone does with a bill that already has rations.
enum class OverwriteMode { Ask = 0, Overwrite = 1, Skip = 2 };

/// Whether a name may stand as one file or folder name as it is: not empty, no separator or reserved character.
bool IsPlainFileName(const QString& name);

/// The bills that a batch save to a library makes blocks of: every leaf from the bill down, the bill itself too,
/// that has rations or an amount, in the order of the tree.
std::vector<int> BillsToSaveAsBlocks(const TKvBillsItem& top);

/// Whether a block file of that name that already exists is written over.
using ReplaceBlockFile = std::function<bool(const QString& name)>;
/// Saves each bill that a batch save takes from `top` down as a block of the bill's own section kind, named after
/// the bill, into `folder`, and lists the new files in `lib`. Stops at the first block that cannot be written and
/// gives false; the library then hears of no change.
bool SaveBillsAsBlocks(TKvProject& project, const TKvBillsItem& top, TBlockLib& lib, const QString& folder,
                       const ReplaceBlockFile& replace);

/// One ".BLK" file of a library: "code name.BLK", the code being the text before the first blank.
class TBlockFile
{
public:
    TBlockFile(TBlockLib* library, const QString& path);

    const QString& Path() const { return m_path; }
    const QString& LibraryName() const { return m_libraryName; }
    const QString& Category() const { return m_category; }
    const QString& FileName() const { return m_fileName; }
    const QString& Code() const { return m_code; }
    const QString& Name() const { return m_name; }
    TBlockLib* Library() const { return m_library; }

    /// Renames the file; false, with nothing changed, when that fails.
    bool Rename(const QString& newPath);

    /// Whether the block may go onto the bill: a leaf, of non-zero quantity under skip-zero, whose full code (bills
    /// projects) or name (others) is the block's, asking on a mismatch when told to, and whose rations may go.
    bool CanApplyTo(const TKvBillsItem& bill, bool askOnMismatch, bool skipZero, OverwriteMode mode) const;
    /// In bills projects, for the many-to-many clones: the bill's full code is another and starts with code + "-".
    bool MatchesCodePrefix(const TKvBillsItem& bill) const;
    /// Replaces the bill's rations by the block's. False, with the bill unchanged, when the block holds no single
    /// bill or a library it needs is missing. Throws when the file cannot be read. The caller recalculates.
    bool ApplyTo(TKvBillsItem& bill, QuantityRule rule) const;

private:
    void TakePath(const QString& path);

    TBlockLib* m_library;
    QString m_path, m_libraryName, m_category, m_fileName, m_code, m_name;
};

/// A block template library: a folder whose sub-folders are its categories.
class TBlockLib
{
public:
    TBlockLib(TBlockLibs* owner, const QString& name, const QString& folder);

    const QString& Name() const { return m_name; }
    /// "我的块模板库", which every user has and which cannot be deleted.
    bool IsPredefined() const { return m_name.compare(kDefaultBlockLibName, Qt::CaseInsensitive) == 0; }
    /// With its trailing "/".
    const QString& GetFolder() const { return m_folder; }
    int Count() const { return static_cast<int>(m_files.size()); }
    const std::vector<std::unique_ptr<TBlockFile>>& Files() const { return m_files; }
    TBlockLibs* Owner() const { return m_owner; }

    /// The ".BLK" files of the folder at every depth, in the order found; none found empties the list.
    void Reload();
    TBlockFile* AddFileEntry(const QString& path);
    TBlockFile* AddFile(const QString& path);
    void RemoveEntry(const TBlockFile* entry);
    TBlockFile* FindFile(const QString& path) const;
    QStringList ListCategories() const;
    std::vector<TBlockFile*> ListCategoryFiles(const QString& category) const;

    /// The categories, by a name already passed through ReplaceInvalidFileNameChars. False when it exists or fails.
    bool NewCategory(const QString& name);
    bool RenameCategory(const QString& oldName, const QString& newName);
    void DeleteCategory(const QString& name);
    bool DeleteFile(const TBlockFile* entry);
    /// Copies the file into the folder, replacing one of that name, and adds it. Null when the copy failed.
    TBlockFile* ImportFile(const QString& source, const QString& targetFolder);
    /// Moves the block into the folder; the source goes only once the copy is there. Null when it failed.
    TBlockFile* MoveFile(const TBlockFile* entry, const QString& targetFolder);

private:
    TBlockLibs* m_owner;
    QString m_name;
    QString m_folder;
    std::vector<std::unique_ptr<TBlockFile>> m_files;
};

/// Every block library of the user's folder, and the quick-clone library of a clone from memory.
class TBlockLibs : public QObject
{
    Q_OBJECT

public:
    /// The folder holds one sub-folder per library; "我的块模板库" with three categories is made when missing.
    explicit TBlockLibs(const QString& folder, const QString& quickCloneFolder);
    ~TBlockLibs() override;

    const QString& Folder() const { return m_folder; }
    const QString& QuickCloneFolder() const { return m_quickCloneFolder; }
    int Count() const { return static_cast<int>(m_libs.size()); }
    TBlockLib* Lib(int index) const { return m_libs.at(static_cast<size_t>(index)).get(); }
    QStringList ListLibs() const;
    TBlockLib* FindLib(const QString& name) const;

    void Reload();
    TBlockLib* AddLib(const QString& name);
    void RemoveLib(const TBlockLib* lib);

    TBlockLib* ActiveLib() const { return m_active; }
    void SetActiveLib(TBlockLib* lib);

    /// A plain name that no folder has yet: a folder with "1.分类" to "3.分类". Null when it cannot be made.
    TBlockLib* NewLib(const QString& name);
    /// Not "我的块模板库". Removes the folder with all it holds.
    bool DeleteLib(TBlockLib* lib);
    /// Writes every block of the library into one ".BLB" file. Throws FileError when it cannot.
    void ExportLib(const TBlockLib& lib, const QString& fileName) const;
    /// Reads a ".BLB" file into a new library of that name. The whole file is checked first: a name that is not
    /// plain, a length past its field or a size past the end refuses it, and then nothing is written. Throws Error.
    TBlockLib* ImportLib(const QString& fileName, const QString& name);

    TBlockLib& LoadQuickCloneLib();

    void NotifyFilesChanged() { emit FilesChanged(); }
    void NotifyLibsChanged(TBlockLib* lib);

signals:
    /// The blocks of the active library changed.
    void FilesChanged();
    /// The list of libraries changed; the library is the one to show.
    void LibsChanged(kovalt::TBlockLib* lib);

private:
    void EnsureDefaultLib();

    QString m_folder;
    QString m_quickCloneFolder;
    std::vector<std::unique_ptr<TBlockLib>> m_libs;
    std::unique_ptr<TBlockLib> m_quickClone;
    TBlockLib* m_active = nullptr;
};

/// Owns what GetBlockLibs and BlockExchangeFolder give. A program's main creates one after seeding the user's folder,
/// and so does each test that reaches them; a newer one hides an older one for as long as it lives. The libraries are
/// read on first use, from the user's folder of that moment.
class BlockLibsOwner
{
public:
    BlockLibsOwner();
    ~BlockLibsOwner();
    Q_DISABLE_COPY_MOVE(BlockLibsOwner)

    TBlockLibs& Libs();
    /// That of the block file chosen last; empty until one is.
    QString& ChosenFolder() { return m_chosenFolder; }

private:
    BlockLibsOwner* m_previous;
    std::unique_ptr<TBlockLibs> m_libs;
    QString m_chosenFolder;
};

/// The libraries of the user's folder, read on first use.
TBlockLibs& GetBlockLibs();
/// The folder where single blocks are imported from and exported to: that of the block file chosen last in this run,
/// at first "块文件" of the user's folder.
QString BlockExchangeFolder();
/// Block files are next looked for and saved where the user chose this one.
void RememberBlockFolder(const QString& chosenFile);

} // namespace kovalt
