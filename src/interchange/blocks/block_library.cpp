/*
 * Keeps block template libraries as folders on disk, with lists of entries in memory beside them,
 * and saves bills as blocks or applies blocks to bills. A TBlockLibs owns its libraries and emits
 * the signals; a TBlockLib owns its entries and reports changes upward through an owner pointer
 * that may be null. Methods that change files bring the lists up to date before they signal, so a
 * listener sees the new state. A reload destroys and rebuilds the listed objects, so pointers
 * taken before it must not be used afterwards. The shared instance is reached through the newest
 * BlockLibsOwner, which has to exist first.
 */
#include "interchange/blocks/block_library.h"

#include "data/dataset/guards.h"
#include "foundation/files/folders.h"
#include "foundation/messages/message_boxes.h"
#include "interchange/clipboard/block_file.h"
#include "interchange/clipboard/library_numbers.h"
#include "interchange/clipboard/ration_reader.h"
#include "interchange/clipboard/record_reading.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "model/rations/project_ration_libs.h"
#include "model/rations/ration_data.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace kovalt {
namespace {

const QString kCaptionAsk = u"询问"_s;

/// The categories of a new library.
const QStringList& NewLibCategories()
{
    static const QStringList categories{u"1.分类"_s, u"2.分类"_s, u"3.分类"_s};
    return categories;
}

/// The head of one entry of a ".BLB" file: three GBK short strings and the size of the data after it.
namespace blb {
// A short string takes one length byte plus its width, so the category fills bytes 0 to 50, the
// file name 51 to 306, the size 307 to 310 and the path 311 to 566, which makes 567 in all.
constexpr qsizetype kCategoryAt = 0, kCategoryWidth = 50;
constexpr qsizetype kFileNameAt = 51, kFileNameWidth = 255;
constexpr qsizetype kSizeAt = 307;
constexpr qsizetype kPathAt = 311, kPathWidth = 255;
constexpr qsizetype kHeadSize = 567;
} // namespace blb

// The head must already have its full size and be zero-filled, because the bytes behind a short
// text are left as they are. Cutting to the width, at most 255, keeps the length within its single
// byte and the text within its field.
void PutShortString(QByteArray& head, qsizetype at, qsizetype width, const QString& text)
{
    const QByteArray bytes = ToGbk(CutToGbkLength(text, width));
    head[at] = static_cast<char>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), head.begin() + at + 1);
}

std::optional<QString> TakeShortString(QByteArrayView head, qsizetype at, qsizetype width)
{
    // Read as unsigned: a length of 200 in a signed char would be -56 and slip past the width
    // check.
    const auto length = static_cast<quint8>(head[at]);
    // This can fail for the category alone, where 51 or more would run into the file name; a byte
    // cannot exceed a width of 255.
    if (length > width)
        return std::nullopt;
    return FromGbk(head.sliced(at + 1, length));
}

// The data is a view into the bytes given to ParseLibFile, so that buffer must outlive the
// entries.
struct LibEntry
{
    QString category;
    QString fileName;
    QByteArrayView data;
};

/// Every entry of the file, or an error when any of it is unsound.
std::vector<LibEntry> ParseLibFile(QByteArrayView bytes)
{
    // Throwing here ends the parse, so the code after a refused check may rely on what was
    // checked, such as both names being set.
    const auto refuse = [] { throw Error(u"模板库文件已损坏，无法导入。"_s); };
    std::vector<LibEntry> entries;
    qsizetype at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < blb::kHeadSize)
            refuse();
        const QByteArrayView head = bytes.sliced(at, blb::kHeadSize);
        at += blb::kHeadSize;
        const qint32 size = qFromLittleEndian<qint32>(head.data() + blb::kSizeAt);
        // An empty block is a head with no data, so the next head follows directly. It yields no
        // entry, and its names are not looked at.
        if (size <= 0)
            continue;
        const auto category = TakeShortString(head, blb::kCategoryAt, blb::kCategoryWidth);
        const auto fileName = TakeShortString(head, blb::kFileNameAt, blb::kFileNameWidth);
        // Both names become parts of a path in ImportLib, so they have to be plain. The size is
        // held against the bytes left after the head: in a file of 600 bytes, 33 follow the first
        // head, and a size of 34 is refused.
        if (!category || !fileName || !IsPlainFileName(*category) || !IsPlainFileName(*fileName) ||
            size > bytes.size() - at)
            refuse();
        entries.push_back({*category, *fileName, bytes.sliced(at, size)});
        at += size;
    }
    return entries;
}

/// Copies over any file of that name; false when the copy is not there afterwards.
bool CopyReplacing(const QString& source, const QString& target)
{
    // Going on with one and the same file would remove the source itself on the way.
    if (SamePath(source, target))
        return QFileInfo::exists(target);
    // Copying to a name beside the target first means that a copy that fails leaves the old target
    // in place.
    const QString temporary = target + u".part"_s;
    // QFile::copy does not overwrite, so a ".part" file left from earlier would make it fail.
    QFile::remove(temporary);
    if (!QFile::copy(source, temporary))
        return false;
    // QFile::rename does not overwrite either, so the old target has to go before the new one can
    // take its name.
    QFile::remove(target);
    if (QFile::rename(temporary, target))
        return true;
    QFile::remove(temporary);
    return false;
}

bool WriteWhole(const QString& fileName, QByteArrayView data)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data.data(), data.size()) == data.size();
}

// Folders are kept in this form so that paths can be built by appending a name.
QString WithSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// Decides in ApplyTo where the price comes from: from the pasted contents when either list is
// filled, from the block's stored price when both are empty.
bool ClipHasRations(const ClipBill& bill)
{
    return !bill.rations.empty() || !bill.items.empty();
}

} // namespace

// A name passes when trimming and sanitizing would both leave it as it is. Callers thus refuse a
// bad name instead of quietly creating a folder or file under another one.
bool IsPlainFileName(const QString& name)
{
    return !name.isEmpty() && name.trimmed() == name && SanitizeFileName(name) == name;
}

std::vector<int> BillsToSaveAsBlocks(const TKvBillsItem& top)
{
    std::vector<int> ids;
    const auto consider = [&ids](const TKvBillsItem& bill) {
        // A leaf without rations still counts when its total price is not zero, since its block
        // then carries the price alone.
        if (!bill.HasChildren() && (bill.HasOwnRations() || bill.GetTotalPriceValue() != Currency()))
            ids.push_back(bill.ID());
    };
    consider(top);
    for (const TKvBillsItem* bill : top.Descendants())
        consider(*bill);
    return ids;
}

// The folder must end in a slash, because the file name is appended to it directly. The top bill
// must belong to the project, since its ids are looked up in the project's tree without a null
// check.
bool SaveBillsAsBlocks(TKvProject& project, const TKvBillsItem& top, TBlockLib& lib, const QString& folder,
                       const ReplaceBlockFile& replace)
{
    const TKvBillsData& bills = project.BillsData();
    for (const int id : BillsToSaveAsBlocks(top)) {
        const TKvBillsItem& bill = *project.BillsTree().FindItem(id);
        const QString name = SanitizeFileName(bills.GetBillCaption(id)) + kBlockExtension;
        const QString path = folder + name;
        // Declining skips this bill and goes on with the next; it is no failure. Two bills with
        // the same caption share a file name, so the second one asks about the file just written
        // for the first.
        if (QFileInfo::exists(path) && !replace(name))
            continue;
        const int sectionKind = static_cast<int>(bill.GetSectionKind());
        if (!SaveBlockFile(project, BillsBlockRange::OfBill(bill, sectionKind), path, BlockForm::Archive))
            return false;
        // A file written over already has its entry, and a second one would list it twice.
        // AddFileEntry is silent, so a batch sends one signal after the loop instead of one per
        // block.
        if (!lib.FindFile(path))
            lib.AddFileEntry(path);
    }
    if (lib.Owner())
        lib.Owner()->NotifyFilesChanged();
    return true;
}

// TBlockFile

TBlockFile::TBlockFile(TBlockLib* library, const QString& path)
    : m_library(library)
{
    TakePath(path);
}

// The last two folders and the file name supply the fields: ".../Lib/Cat/101-1 Name.BLK" gives
// library "Lib", category "Cat", code "101-1" and name "Name". Without a blank in the file name
// the code stays empty.
void TBlockFile::TakePath(const QString& path)
{
    const QFileInfo info(path);
    m_path = path;
    m_fileName = info.fileName();
    m_category = info.dir().dirName();
    m_libraryName = QFileInfo(info.dir().absolutePath()).dir().dirName();
    const QString title = info.completeBaseName();
    const qsizetype blank = m_fileName.indexOf(u' ');
    m_code = blank < 0 ? QString() : m_fileName.left(blank);
    const qsizetype titleBlank = title.indexOf(u' ');
    m_name = titleBlank < 0 ? path : title.mid(titleBlank + 1);
}

// The fields are derived again only after the file has its new name, so the entry and the disk
// agree. QFile::rename fails when the new path exists, so another block is not overwritten.
bool TBlockFile::Rename(const QString& newPath)
{
    if (!QFile::rename(m_path, newPath))
        return false;
    TakePath(newPath);
    if (m_library && m_library->Owner())
        m_library->Owner()->NotifyFilesChanged();
    return true;
}

// The silent checks come first and the questions last, so the user is not asked about a bill that
// would be refused anyway. Up to two questions can appear: one for the mismatch, one for the
// existing rations.
bool TBlockFile::CanApplyTo(const TKvBillsItem& bill, bool askOnMismatch, bool skipZero, OverwriteMode mode) const
{
    if (bill.HasChildren())
        return false;
    if (skipZero && bill.GetCalcQuantity() == 0)
        return false;
    const TKvProject& project = bill.Project();
    if (project.IsBillsProject()) {
        const QString code = bill.GetFullCode();
        // A bill without a code is refused outright; not even a forced match is offered.
        if (code.isEmpty())
            return false;
        // With askOnMismatch off, a mismatch refuses without opening the box; with it on, any
        // answer but Yes refuses.
        if (code != m_code &&
            (!askOnMismatch || QuestionMessageBox(u"当前清单的编号和该块的编号不一致，是否强行匹配？"_s, kCaptionAsk,
                                                  Buttons::YesNo) != Answer::Yes))
            return false;
    } else {
        const QString title = QFileInfo(m_name).completeBaseName();
        const qsizetype blank = title.indexOf(u' ');
        const QString name = blank < 0 ? m_name : title.mid(blank + 1);
        if (bill.GetName().trimmed() != name &&
            (!askOnMismatch || QuestionMessageBox(u"当前分项的名称和该块的名称不一致，是否强行匹配？"_s, kCaptionAsk,
                                                  Buttons::YesNo) != Answer::Yes))
            return false;
    }
    // The overwrite mode matters only from here on, for a bill that has rations to lose.
    if (!bill.HasOwnRations())
        return true;
    switch (mode) {
    case OverwriteMode::Overwrite:
        return true;
    case OverwriteMode::Skip:
        return false;
    case OverwriteMode::Ask:
        break;
    }
    const QString kind = project.IsBudgetType() ? u"分项"_s : u"清单"_s;
    return QuestionMessageBox(u"当前%1下已包含定额，是否覆盖？"_s.arg(kind), kCaptionAsk, Buttons::YesNo) ==
           Answer::Yes;
}

// The dash keeps the match to whole code parts: a block with code "101" matches "101-1", but
// neither "1011" nor "101" itself. An empty block code matches nothing.
bool TBlockFile::MatchesCodePrefix(const TKvBillsItem& bill) const
{
    const QString code = bill.GetFullCode();
    return !m_code.isEmpty() && code != m_code && code.startsWith(m_code + u'-');
}

// Every refusal comes before the old rations are deleted, which is what leaves the bill unchanged
// on false. Keep that order when adding a check.
bool TBlockFile::ApplyTo(TKvBillsItem& bill, QuantityRule rule) const
{
    TKvProject& project = bill.Project();
    ClipDocument document = LoadBlockFile(m_path);
    if (!document.hasRoot || document.billCount >= 2 || document.bills.empty())
        return false;
    LibraryAttachments attachments(project);
    LibraryNumbers libraries(project);
    // A true result means that a ration library is missing, the reverse of a usual success flag.
    // The call also has to precede the paste, because the reader works with the same library
    // numbers.
    if (libraries.ReadLibraryList(document)) {
        ShowHintMessage(u"该块文件用到的某个定额库无法找到，请联系块的发送者。"_s);
        return false;
    }
    const int billId = bill.ID();
    // The old rations go before the paste, so the block's contents replace them instead of joining
    // them.
    project.RationData().DeleteBillRations(billId);

    const ClipBill& element = document.bills.front();
    TKvBillsRecord& record = bill.Record();
    const bool budget = project.IsBudgetType();
    {
        // The inner scope ends this edit before the record is read for the target and the contents
        // are pasted.
        const RecordEdit edit(record);
        if (ClipHasRations(element)) {
            // With rations present, the zero is a placeholder: the price is marked as derived and
            // awaits the caller's recalculation.
            record.SetUnitPrice(Currency());
            record.SetPricing(BillPricing::Derived);
            if (budget && !record.Code().isEmpty())
                record.SetDesignPrice(0);
        } else {
            // With no rations to derive a price from, the block's stored prices are carried over.
            record.SetUnitPrice(MoneyOf(element.bill, u"单价"));
            if (budget && !record.Code().isEmpty())
                record.SetDesignPrice(MoneyOf(element.bill, u"经济指标").ToDouble());
            record.SetCalcFlag(project.IsBillsProject() ? 1 : 2);
        }
    }

    // Units, quantity and section kind are those of the receiving bill, not of the block. Budget
    // projects take the design quantity.
    const TargetBill target{.id = billId,
                            .units = record.Units(),
                            .quantity = budget ? record.DesignQuantity() : record.Quantity(),
                            .sectionKind = static_cast<int>(bill.GetSectionKind())};
    // The settings below must be in place before PasteBillContents runs.
    RationReader reader(project, libraries);
    reader.keepMode = KeepMode::Share;
    reader.zeroQuantities = rule == QuantityRule::Zero;
    reader.xmlVersion = document.XmlVersion();
    reader.docBillItemType = document.BillItemType();
    reader.PasteBillContents(element, target);
    project.RationLibs().OpenAll();
    attachments.Keep();
    return true;
}

// TBlockLib

TBlockLib::TBlockLib(TBlockLibs* owner, const QString& name, const QString& folder)
    : m_owner(owner)
    , m_name(name)
    , m_folder(WithSlash(folder))
{
}

// Destroys the present entries, so pointers from FindFile or ListCategoryFiles are invalid
// afterwards. It sends no signal; callers do that themselves.
void TBlockLib::Reload()
{
    m_files.clear();
    for (const QString& path : FindFilesRecursive(m_folder, kBlockExtension))
        AddFileEntry(path);
}

// Entries live on the heap, so a returned pointer stays valid while the list grows. Duplicates are
// not checked for and no signal is sent.
TBlockFile* TBlockLib::AddFileEntry(const QString& path)
{
    return m_files.emplace_back(std::make_unique<TBlockFile>(this, path)).get();
}

TBlockFile* TBlockLib::AddFile(const QString& path)
{
    TBlockFile* entry = AddFileEntry(path);
    if (m_owner)
        m_owner->NotifyFilesChanged();
    return entry;
}

// Destroys the entry but leaves its file on disk. A pointer that is not in the list changes
// nothing.
void TBlockLib::RemoveEntry(const TBlockFile* entry)
{
    std::erase_if(m_files, [entry](const auto& file) { return file.get() == entry; });
}

// Compares the whole path as text apart from case, so "a/b" and "a/./b" count as different.
TBlockFile* TBlockLib::FindFile(const QString& path) const
{
    for (const auto& file : m_files) {
        if (file->Path().compare(path, Qt::CaseInsensitive) == 0)
            return file.get();
    }
    return nullptr;
}

// Read from disk rather than from the entries, so that a category without blocks is listed too.
QStringList TBlockLib::ListCategories() const
{
    return GetSubDirectories(m_folder);
}

// A block's category is its immediate parent folder, so a file in "Cat/Sub" is found under "Sub",
// not "Cat".
std::vector<TBlockFile*> TBlockLib::ListCategoryFiles(const QString& category) const
{
    std::vector<TBlockFile*> files;
    for (const auto& file : m_files) {
        if (file->Category().compare(category, Qt::CaseInsensitive) == 0)
            files.push_back(file.get());
    }
    return files;
}

bool TBlockLib::NewCategory(const QString& name)
{
    if (!IsPlainFileName(name) || QFileInfo::exists(m_folder + name) || !QDir(m_folder).mkdir(name))
        return false;
    Reload();
    if (m_owner)
        m_owner->NotifyFilesChanged();
    return true;
}

bool TBlockLib::RenameCategory(const QString& oldName, const QString& newName)
{
    if (!IsPlainFileName(oldName) || !IsPlainFileName(newName) || !QDir(m_folder).rename(oldName, newName)) {
        ShowHintMessage(u"分类名称修改失败！该分类下的某个块文件正在被使用。"_s);
        return false;
    }
    // The old entries still hold paths with the former folder name, so they are rebuilt from disk.
    Reload();
    if (m_owner)
        m_owner->NotifyFilesChanged();
    return true;
}

void TBlockLib::DeleteCategory(const QString& name)
{
    // An empty name would turn the path below into the library's own folder, and the whole library
    // would be removed.
    if (!IsPlainFileName(name))
        return;
    QDir(m_folder + name).removeRecursively();
    // The removal may succeed in part, so the list is taken from what is really left on disk.
    Reload();
    if (m_owner)
        m_owner->NotifyFilesChanged();
}

bool TBlockLib::DeleteFile(const TBlockFile* entry)
{
    // A file that was already gone counts as deleted; only one that is still there keeps its
    // entry.
    if (!QFile::remove(entry->Path()) && QFileInfo::exists(entry->Path()))
        return false;
    RemoveEntry(entry);
    if (m_owner)
        m_owner->NotifyFilesChanged();
    return true;
}

TBlockFile* TBlockLib::ImportFile(const QString& source, const QString& targetFolder)
{
    const QString target = WithSlash(targetFolder) + QFileInfo(source).fileName();
    if (!CopyReplacing(source, target))
        return nullptr;
    // A replaced file keeps its entry, so pointers to it stay valid and no duplicate appears.
    if (TBlockFile* existing = FindFile(target))
        return existing;
    return AddFile(target);
}

// On success the given entry is destroyed and the returned one takes its place. Null also stands
// for a block that is already in the folder.
TBlockFile* TBlockLib::MoveFile(const TBlockFile* entry, const QString& targetFolder)
{
    const QString source = entry->Path();
    const QString target = WithSlash(targetFolder) + entry->FileName();
    if (SamePath(source, target))
        return nullptr;
    if (!CopyReplacing(source, target))
        return nullptr;
    TBlockFile* moved = FindFile(target);
    if (!moved)
        moved = AddFileEntry(target);
    QFile::remove(source);
    RemoveEntry(entry);
    if (m_owner)
        m_owner->NotifyFilesChanged();
    return moved;
}

// TBlockLibs

TBlockLibs::TBlockLibs(const QString& folder, const QString& quickCloneFolder)
    : m_folder(WithSlash(folder))
    , m_quickCloneFolder(WithSlash(quickCloneFolder))
{
    // The default library must be on disk before the scan, so that there is a library to make
    // active.
    EnsureDefaultLib();
    Reload();
}

TBlockLibs::~TBlockLibs() = default;

void TBlockLibs::EnsureDefaultLib()
{
    // An existing folder is left alone, so categories that the user deleted do not come back.
    if (QFileInfo::exists(m_folder + kDefaultBlockLibName))
        return;
    QDir().mkpath(m_folder);
    for (const QString& category : NewLibCategories())
        QDir().mkpath(m_folder + kDefaultBlockLibName + u'/' + category);
}

QStringList TBlockLibs::ListLibs() const
{
    QStringList names;
    for (const auto& lib : m_libs)
        names << lib->Name();
    return names;
}

TBlockLib* TBlockLibs::FindLib(const QString& name) const
{
    for (const auto& lib : m_libs) {
        if (lib->Name().compare(name, Qt::CaseInsensitive) == 0)
            return lib.get();
    }
    return nullptr;
}

void TBlockLibs::Reload()
{
    // The active library is remembered by name, because its object is destroyed with the list.
    const QString active = m_active ? m_active->Name() : QString();
    m_active = nullptr;
    m_libs.clear();
    for (const QString& name : GetSubDirectories(m_folder))
        AddLib(name)->Reload();
    m_active = FindLib(active);
    // When the former library is gone, the default one takes over, and failing that the first in
    // the list.
    if (!m_active && !m_libs.empty())
        m_active = FindLib(kDefaultBlockLibName) ? FindLib(kDefaultBlockLibName) : Lib(0);
}

// Registers the library with an empty list; creating its folder, scanning it and signalling are up
// to the caller.
TBlockLib* TBlockLibs::AddLib(const QString& name)
{
    return m_libs.emplace_back(std::make_unique<TBlockLib>(this, name, m_folder + name)).get();
}

void TBlockLibs::RemoveLib(const TBlockLib* lib)
{
    // Cleared before the object is destroyed, so the active pointer does not dangle.
    if (m_active == lib)
        m_active = nullptr;
    std::erase_if(m_libs, [lib](const auto& entry) { return entry.get() == lib; });
}

void TBlockLibs::SetActiveLib(TBlockLib* lib)
{
    m_active = lib;
}

TBlockLib* TBlockLibs::NewLib(const QString& name)
{
    if (!IsPlainFileName(name) || QFileInfo::exists(m_folder + name))
        return nullptr;
    QDir folder(m_folder);
    if (!folder.mkdir(name))
        return nullptr;
    for (const QString& category : NewLibCategories())
        QDir(m_folder + name).mkdir(category);
    TBlockLib* lib = AddLib(name);
    NotifyLibsChanged(lib);
    return lib;
}

bool TBlockLibs::DeleteLib(TBlockLib* lib)
{
    if (!lib || lib->IsPredefined())
        return false;
    QDir(lib->GetFolder()).removeRecursively();
    RemoveLib(lib);
    // The deleted object no longer exists here, so another library is announced, or null when none
    // is left.
    NotifyLibsChanged(m_libs.empty() ? nullptr : Lib(0));
    return true;
}

// The archive is built in memory and written in one go, so an unreadable block throws before the
// target file is touched.
void TBlockLibs::ExportLib(const TBlockLib& lib, const QString& fileName) const
{
    QByteArray out;
    for (const auto& entry : lib.Files()) {
        QFile block(entry->Path());
        if (!block.open(QIODevice::ReadOnly))
            throw FileError(u"无法读取块文件“%1”。"_s.arg(entry->FileName()));
        const QByteArray data = block.readAll();
        QByteArray head(blb::kHeadSize, '\0');
        PutShortString(head, blb::kCategoryAt, blb::kCategoryWidth, entry->Category());
        PutShortString(head, blb::kFileNameAt, blb::kFileNameWidth, entry->FileName());
        qToLittleEndian<qint32>(static_cast<qint32>(data.size()), head.data() + blb::kSizeAt);
        // The import does not read this path; it places a block by category and file name.
        PutShortString(head, blb::kPathAt, blb::kPathWidth, QDir::toNativeSeparators(entry->Path()));
        out += head;
        out += data;
    }
    if (!WriteWhole(fileName, out))
        throw FileError(u"无法写入文件“%1”。"_s.arg(fileName));
}

TBlockLib* TBlockLibs::ImportLib(const QString& fileName, const QString& name)
{
    if (!IsPlainFileName(name) || QFileInfo::exists(m_folder + name))
        throw Error(u"“%1”已存在，请重新命名。"_s.arg(name));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(u"无法读取文件“%1”。"_s.arg(fileName));
    const QByteArray bytes = file.readAll();
    // The entries point into the bytes, which must stay alive until the last block is written.
    // Parsing before the folder is created means a refused file leaves nothing behind.
    const std::vector<LibEntry> entries = ParseLibFile(bytes);

    const QString folder = m_folder + name + u'/';
    if (!QDir().mkpath(folder))
        throw FileError(u"无法创建文件夹“%1”。"_s.arg(name));
    for (const LibEntry& entry : entries) {
        QDir().mkpath(folder + entry.category);
        if (!WriteWhole(folder + entry.category + u'/' + entry.fileName, entry.data)) {
            // Clearing away the half-filled folder frees the name for another try.
            QDir(folder).removeRecursively();
            throw FileError(u"无法写入块文件“%1”。"_s.arg(entry.fileName));
        }
    }
    TBlockLib* lib = AddLib(name);
    lib->Reload();
    NotifyLibsChanged(lib);
    return lib;
}

// This library has no owner and is not in the list, so its changes send no signals. Each call
// rescans the folder and invalidates the entries of the call before.
TBlockLib& TBlockLibs::LoadQuickCloneLib()
{
    if (!m_quickClone)
        m_quickClone = std::make_unique<TBlockLib>(nullptr, kQuickCloneLibName, m_quickCloneFolder);
    m_quickClone->Reload();
    return *m_quickClone;
}

void TBlockLibs::NotifyLibsChanged(TBlockLib* lib)
{
    // Set before the signal, so that slots asking for the active library get the new one.
    m_active = lib;
    emit LibsChanged(lib);
}

namespace {

// The newest owner; each owner remembers the one before it, which makes them a stack.
BlockLibsOwner* g_blockLibsOwner = nullptr;

BlockLibsOwner& CurrentBlockLibsOwner()
{
    if (!g_blockLibsOwner)
        throw std::logic_error("The block libraries were asked for while no BlockLibsOwner exists");
    return *g_blockLibsOwner;
}

QString& ChosenBlockFolder()
{
    return CurrentBlockLibsOwner().ChosenFolder();
}

} // namespace

BlockLibsOwner::BlockLibsOwner()
    : m_previous(std::exchange(g_blockLibsOwner, this))
{
}

// Restores the owner that was current at construction, so owners must be destroyed in the reverse
// order of their creation.
BlockLibsOwner::~BlockLibsOwner()
{
    g_blockLibsOwner = m_previous;
}

// The constructor of TBlockLibs may create the default library on disk, so this first call can
// write to the user's folder.
TBlockLibs& BlockLibsOwner::Libs()
{
    if (!m_libs)
        m_libs = std::make_unique<TBlockLibs>(QDir(GetAppPath()).filePath(u"块模板库"_s),
                                              QDir(GetAppPath()).filePath(u"UserData/Temp_QuickCloneBlocks"_s));
    return *m_libs;
}

TBlockLibs& GetBlockLibs()
{
    return CurrentBlockLibsOwner().Libs();
}

QString BlockExchangeFolder()
{
    // The chosen folder may have been deleted since, in which case the default folder is used.
    if (const QString& chosen = ChosenBlockFolder(); !chosen.isEmpty() && QFileInfo(chosen).isDir())
        return chosen;
    const QString folder = QDir(GetAppPath()).filePath(u"块文件"_s);
    QDir().mkpath(folder);
    return folder;
}

void RememberBlockFolder(const QString& chosenFile)
{
    ChosenBlockFolder() = QFileInfo(chosenFile).absolutePath();
}

} // namespace kovalt
