/*
 * Packs a section for the other side and registers a received package as a new section. An export
 * works on copies in a scratch folder: the section's copy is stripped or checked, the libraries
 * registered for the section are copied beside it, the package is written, and last the source
 * section is marked. An import unpacks into such a folder, vets the section file, settles the
 * titles, copies the accepted files to their targets and then enters them in the catalogue. The
 * identifier in the file headers links the two directions: a bidder's copy carries it back, and
 * the owner's import compares it with his section's.
 */
#include "projects/packages/static_bills_exchange.h"

#include "data/archive/archiver_manager.h"
#include "data/archive/file_archiver.h"
#include "data/archive/file_probes.h"
#include "foundation/messages/input_dialogs.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/settings/config_info.h"
#include "model/project/project_list.h"
#include "model/project/related_files.h"
#include "platform/digests.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/packages/imported_files.h"
#include "projects/packages/package_places.h"
#include "projects/packages/static_bills.h"
#include "projects/packages/ztb_file.h"
#include "projects/workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

namespace kovalt {

namespace {

constexpr int kProgressMaximum = 100;
// Where an import stands once the package is unpacked.
constexpr int kReceivedAt = 60;
const QString kPackageExtension = u".ztb"_s;
const QString kFixedBillsExtension = u".zvb"_s;
const QString kFeeRateExtension = u".zvf"_s;
const QString kUnitPriceExtension = u".zvu"_s;

const QString kNoSection = u"请选择固化清单标段导出。"_s;
const QString kDataError = u"数据错误"_s;
const QString kVoidEarlier = u"重新生成固化清单后，之前生成的固化清单文件将作废。您是否要继续？"_s;
const QString kStripFailed = u"清除源文件定额数据出错！"_s;
const QString kCopyFailed = u"Copy file failed"_s;
const QString kNotAPackage = u"您导入的文件不属于固化清单文件！"_s;
const QString kNotFixedBills = u"导入失败！该文件不属于固化清单文件！"_s;
const QString kNotOwnExport =
    u"找不到源文件，请业主在源文件所在建设项目下接收数据。\r\n或此文件不是业主最后导出的固化清单!"_s;

// The digest of a fresh GUID, not of the section's content, so two exports of an unchanged section
// still get different identifiers.
QString NewFixedBillsID()
{
    return Md5Hex(NewGuidText().toUtf8());
}

// Under the output folder, in a folder of the construction project that the dialog can open.
QString ProposedPackage(const QString& buildProjectName, const QString& sectionName)
{
    const QString folder =
        WithTrailingSlash(QDir(GetConfigInfo().GetOutputPath()).absoluteFilePath(SanitizeFileName(buildProjectName)));
    CreateFolder(folder);
    return folder + SanitizeFileName(sectionName) + kPackageExtension;
}

QString WithPackageExtension(const QString& fileName)
{
    // The extension is added, not swapped in, so a dot in the title survives: "bills.v2" becomes
    // "bills.v2.ztb".
    return HasExtension(fileName, kPackageExtension) ? fileName : fileName + kPackageExtension;
}

// A fresh folder of its own under the working folder, gone with everything in it when the export ends.
std::unique_ptr<QTemporaryDir> ScratchFolder()
{
    // Qt puts random characters in place of the six X's. The folder is deleted with the returned
    // object, so the caller must hold it for as long as it uses the copies inside.
    auto folder = std::make_unique<QTemporaryDir>(QDir(WorkingFolder()).filePath(u"fixed-bills-XXXXXX"_s));
    if (!folder->isValid())
        throw FileError(folder->errorString());
    return folder;
}

bool CopyInto(const QString& source, const QString& copy)
{
    try {
        CopyFileSafely(source, copy);
        return true;
    } catch (const Error&) {
        ShowWarningMessage(kCopyFailed);
        return false;
    }
}

// Through the archiver when the section is open, so that its next save keeps the marks and finds its file unchanged.
void CommitExport(const QString& sectionFile, const std::optional<QString>& newId)
{
    // Shared by both branches below, so an open and a closed section get the same marks. Without a
    // new identifier the header keeps the one it has, which a bidder's section needs for its next
    // export.
    const auto change = [&](TKvFileHeader& header) {
        if (newId)
            header.SetFixedBillsID(*newId);
        header.SetFixedBillsExported(true);
    };
    if (TKvFileArchiver* open = GetFileArchiverManager().Find(sectionFile)) {
        change(open->Header());
        open->WriteHeaderInPlace();
    } else {
        UpdateDataFileHeader(sectionFile, change);
    }
}

// Names and ids taken by value from the catalogue's nodes, so the export keeps no pointer into the
// catalogue while hooks run and the section is saved.
struct SectionOfExport
{
    QString name;
    QString buildProjectName;
    int id = -1;
    int buildProjectId = -1;
};

std::optional<SectionOfExport> FindSection(const TManageProjects& catalogue, const QString& sectionFile)
{
    const TManageProjects::Node* section = catalogue.FindNodeByFileName(sectionFile);
    if (!section || !section->IsProjectFile()) {
        ShowWarningMessage(kNoSection);
        return {};
    }
    // The parent itself has to be the construction project; a section directly under any other
    // kind of node is refused.
    const TManageProjects::Node* buildProject = catalogue.GetParentNode(TManageProjects::Node::IdOf(section));
    if (!buildProject || !buildProject->IsBuildProject()) {
        ShowWarningMessage(kDataError);
        return {};
    }
    return SectionOfExport{section->Name(), buildProject->Name(), TManageProjects::Node::IdOf(section),
                           TManageProjects::Node::IdOf(buildProject)};
}

// The package carries what the estimator sees, so unsaved edits of an open section go to its file first.
bool SaveOpenSection(Workspace& workspace, int sectionId)
{
    // A section that is not open, or is open without a project, has nothing to save and counts as
    // success. A failed save gives false and ends the export before any copy is made.
    const TKvProjBaseData* open = workspace.Projects().FindByManagerID(sectionId);
    return !open || !open->Project() || workspace.Save(*open->Project());
}

// Climbs one level at most: a construction project gives itself, a section gives its parent, and
// anything else, an unknown id included, gives -1.
int TargetBuildProject(const TManageProjects& catalogue, int selectedNodeId)
{
    const TManageProjects::Node* node = catalogue.FindNode(selectedNodeId);
    if (node && node->IsProjectFile())
        node = catalogue.GetParentNode(selectedNodeId);
    return node && node->IsBuildProject() ? TManageProjects::Node::IdOf(node) : -1;
}

// Asks again after an empty answer, so the caller gets either nothing, for a cancel, or a name of
// at least one character.
std::optional<QString> AskBidder()
{
    for (;;) {
        const std::optional<QString> bidder = InputQueryDialog(u"投标单位"_s, u"请输入投标单位的名称:"_s);
        if (!bidder || !bidder->isEmpty())
            return bidder;
    }
}

QString NewProjectFile(const QString& extension)
{
    return GetConfigInfo().GetUniqueProjectFileName() + extension;
}

// A fee-rate or unit-price file of the package that the new section takes, and where it goes.
struct ReceivedLibrary
{
    // Points into the vector of records passed to ReceivedLibraries, which must therefore outlive
    // this and stay unchanged.
    const StaticBillsRecord* record = nullptr;
    RelatedFileType type = RelatedFileType::FeeRate;
    QString target;
};

// Only records that are the fee-rate or unit-price files they claim to be; of several with one title and kind, or
// one that the construction project has already, none but the first would be registered, so none else is copied.
// The bidder's files all take his title, so he brings one of each kind.
std::vector<ReceivedLibrary> ReceivedLibraries(const TManageProjects& catalogue, int buildProjectId,
                                               const std::vector<StaticBillsRecord>& records,
                                               const QString& bidderTitle)
{
    std::vector<ReceivedLibrary> libraries;
    QSet<QString> titles;
    // Starts at 1 because record 0 is the section file itself.
    for (size_t i = 1; i < records.size(); ++i) {
        const StaticBillsRecord& record = records[i];
        // The kind claimed in the package must agree with the kind found in the file: a record of
        // index 2 that turns out to hold a unit-price file is left out, as is one of any index
        // other than 2 and 3.
        const PackedKind kind = record.kindIndex == kFeeRateKindIndex     ? PackedKind::FeeRate
                                : record.kindIndex == kUnitPriceKindIndex ? PackedKind::UnitPrice
                                                                          : PackedKind::Other;
        if (kind == PackedKind::Other || PackedKindOf(record.fileName) != kind)
            continue;
        const auto type = kind == PackedKind::FeeRate ? RelatedFileType::FeeRate : RelatedFileType::UnitPrice;
        StampLegacyHeaderTitle(record.fileName);
        const QString title = bidderTitle.isEmpty() ? GetTitleFromFile(record.fileName) : bidderTitle;
        // The type leads the key because a bidder's fee-rate and unit-price files share one title
        // and must both get through. The title is lowered, so two files of one type whose titles
        // differ only in case count as one.
        const QString key = QString::number(int(type)) + u'|' + title.toLower();
        if (titles.contains(key) || catalogue.HasRelaFileName(buildProjectId, title, type))
            continue;
        titles.insert(key);
        libraries.push_back(
            {&record, type, NewProjectFile(kind == PackedKind::FeeRate ? kFeeRateExtension : kUnitPriceExtension)});
    }
    return libraries;
}

} // namespace

QString ExportStaticBills(Workspace& workspace, const QString& sectionFile, ExchangeSide side,
                          const StaticBillsHooks& hooks)
{
    const TManageProjects& catalogue = workspace.Catalogue();
    const std::optional<SectionOfExport> section = FindSection(catalogue, sectionFile);
    if (!section)
        return {};
    const bool owner = side == ExchangeSide::Owner;
    const TKvFileHeader sourceHeader = ReadDataFileHeader(sectionFile);
    // Only the owner is asked, since only his export gives the section a new identifier; a bidder
    // can export again without voiding anything.
    if (owner && sourceHeader.FixedBillsExported() && !AskYesNo(kVoidEarlier))
        return {};

    // A missing hook counts as a cancel, so without a way to ask for a file nothing is exported.
    const std::optional<QString> chosen =
        hooks.chooseExportFile ? hooks.chooseExportFile(ProposedPackage(section->buildProjectName, section->name))
                               : std::nullopt;
    if (!chosen || chosen->isEmpty())
        return {};
    const QString target = WithPackageExtension(*chosen);
    if (!SaveOpenSection(workspace, section->id))
        return {};

    ProgressScope progress(kProgressMaximum, u"正在导出固化清单>>>"_s);
    StepProgress(10, u"正在导出分段文件..."_s);
    const auto scratch = ScratchFolder();
    const QString copy = scratch->filePath(u"section"_s + kFixedBillsExtension);
    if (!CopyInto(sectionFile, copy))
        return {};
    // The copy is titled after the file the user chose, so "Lot 1.ztb" gives "Lot 1", whatever the
    // section is called in the catalogue. An import starts from the title in this file.
    SetTitleInFile(copy, QFileInfo(target).completeBaseName());

    // Given to the owner's section only once the package is written.
    const std::optional<QString> newId = owner ? std::optional(NewFixedBillsID()) : std::nullopt;
    // The kind of the copy decides here, not the side: an ordinary section is stripped, while one
    // that already holds fixed bills is only checked and marked final.
    const bool ownersSection = !IsFixedBillsFile(copy);
    if (ownersSection) {
        if (!MakeStaticBills(copy)) {
            ShowWarningMessage(kStripFailed);
            return {};
        }
        // IsOwnStaticBills later finds the source by these two names and then compares the
        // identifier. A section renamed after the export is therefore no longer found for the
        // packages that come back. On the bidder's side there is no new identifier, and the
        // source's own is passed on.
        UpdateDataFileHeader(copy, [&](TKvFileHeader& header) {
            header.SetFileKind(DataFileKind::FixedBills);
            header.SetBuildProjectName(section->buildProjectName.trimmed());
            header.SetSectionName(section->name.trimmed());
            header.SetFixedBillsID(newId.value_or(sourceHeader.FixedBillsID()));
        });
    } else if (!MakeFinalBills(copy)) {
        return {};
    }
    // The copy inherits the source's exported mark; cleared here, it lets the receiver's section
    // start as one not yet exported.
    UpdateDataFileHeader(copy, [](TKvFileHeader& header) { header.SetFixedBillsExported(false); });

    // The section has to come first: the reader gives record 0 a fixed file name and the import
    // takes the front record as the section.
    std::vector<StaticBillsRecord> records{{{}, kFixedBillsKindIndex, copy}};
    StepProgress(40, u"正在导出费率文件..."_s);
    int n = 0;
    for (const RelaFileRecord& row : catalogue.RelaFilesOf(section->buildProjectId)) {
        const QString library = row.Path();
        // Libraries of other sections, ration libraries and files no longer on disk are passed
        // over without a message.
        if (row.ProjectID() != section->id || row.IsOfType(RelatedFileType::RationLib) || !QFileInfo::exists(library))
            continue;
        // Numbered, as libraries from different folders may share a file name: "library-1.zvf",
        // "library-2.zvu". These names stay in the scratch folder; the package stores the record's
        // name instead.
        const QString libraryCopy =
            scratch->filePath(u"library-%1%2"_s.arg(++n).arg(u'.' + QFileInfo(library).suffix()));
        if (!CopyInto(library, libraryCopy))
            return {};
        // A bidder's libraries go out with their figures; they are cleared only along with an
        // ordinary section of the owner's.
        if (owner && ownersSection) {
            const bool stripped = row.IsOfType(RelatedFileType::FeeRate) ? ClearFeeRateFile(libraryCopy)
                                                                         : ClearUnitPriceFile(libraryCopy);
            if (!stripped) {
                ShowWarningMessage(kStripFailed);
                return {};
            }
        }
        SetTitleInFile(libraryCopy, row.Name());
        // The index is read from the copy, not derived from the catalogue's row, because the
        // import drops a library whose index and content disagree.
        records.push_back({row.Name(), GetDataFileKindIndex(libraryCopy), libraryCopy});
        StepProgress(20, u"正在导出单价文件..."_s);
    }

    // Throws on failure and so skips CommitExport: the section then keeps its old identifier, and
    // packages sent earlier stay valid.
    WriteStaticBillsPackage(target, records);
    CommitExport(sectionFile, newId);
    return target;
}

bool IsOwnStaticBills(const TManageProjects& catalogue, const QString& fileName, int buildProjectId)
{
    if (fileName.isEmpty() || !QFileInfo::exists(fileName))
        return false;
    const TKvFileHeader received = ReadDataFileHeader(fileName);
    if (!SameText(received.BuildProjectName().trimmed(), catalogue.GetProjectName(buildProjectId)))
        return false;
    const QString section = catalogue.GetChildFileName(buildProjectId, received.SectionName().trimmed());
    if (section.isEmpty() || !QFileInfo::exists(section))
        return false;
    // If the section was exported with identifier A and later with B, it now holds B, so a
    // bidder's copy made from the first package still carries A and is refused.
    return SameText(received.FixedBillsID(), ReadDataFileHeader(section).FixedBillsID());
}

QString ImportStaticBills(Workspace& workspace, const QString& package, ExchangeSide side, int selectedNodeId)
{
    if (!IsFixedBillsTransferFile(package)) {
        WarningMessageBox(kNotAPackage, u"警告"_s);
        return {};
    }
    TManageProjects& catalogue = workspace.Catalogue();
    const int buildProjectId = TargetBuildProject(catalogue, selectedNodeId);
    if (buildProjectId < 0) {
        ShowWarningMessage(kDataError);
        return {};
    }

    const auto scratch = ScratchFolder();
    ProgressScope progress(kProgressMaximum, u"正在导入固化清单>>>"_s);
    AllowProgressCancel();
    std::vector<StaticBillsRecord> records;
    try {
        // Unpacking throws Abort when the user cancels, which ends the import silently; any Error
        // is shown to him. Either way only the scratch folder has been written to.
        records = ReadStaticBillsPackage(package, scratch->path(), u"section"_s + kFixedBillsExtension);
    } catch (const Abort&) {
        return {};
    } catch (const Error& error) {
        ShowWarningMessage(error.Message());
        return {};
    }
    // There is a front record, as the reader throws for a package without any.
    const QString received = records.front().fileName;
    if (!IsFixedBillsFile(received)) {
        HintMessageBox(kNotFixedBills, u"提示"_s);
        return {};
    }
    const bool owner = side == ExchangeSide::Owner;
    // Only the owner has a source section to compare with; a bidder takes the package as it comes.
    if (owner && !IsOwnStaticBills(catalogue, received, buildProjectId)) {
        HintMessageBox(kNotOwnExport, u"提示"_s);
        return {};
    }

    StampLegacyHeaderTitle(received);
    QString title = GetTitleFromFile(received).trimmed();
    QString bidderTitle;
    if (!owner) {
        const std::optional<QString> bidder = AskBidder();
        if (!bidder)
            return {};
        // "Lot 1" from the bidder "North" becomes "Lot 1【North】". For the owner bidderTitle stays
        // empty, and the code below reads that as leaving the libraries' titles alone.
        title = bidderTitle = u"%1【%2】"_s.arg(title, bidder->trimmed());
    }
    const std::optional<QString> sectionTitle = AskFreeSectionName(catalogue, buildProjectId, title);
    if (!sectionTitle)
        return {};

    // Chosen before the first copy, so that every target is known when ImportedFiles is built. The
    // libraries take bidderTitle even if the user gives the section another title in the dialog.
    const std::vector<ReceivedLibrary> libraries = ReceivedLibraries(catalogue, buildProjectId, records, bidderTitle);
    QStringList targets{NewProjectFile(kFixedBillsExtension)};
    for (const ReceivedLibrary& library : libraries)
        targets += library.target;
    ImportedFiles placed(targets);
    const QString& sectionFile = targets.front();
    SetProgress(kReceivedAt, u"正在导入分段文件..."_s);
    if (!CopyInto(received, sectionFile))
        return {};
    SetTitleInFile(sectionFile, *sectionTitle);
    for (const ReceivedLibrary& library : libraries) {
        // A cancel is noticed between files, before the section is in the catalogue; after this
        // loop it has no effect.
        if (IsProgressCancelled() || !CopyInto(library.record->fileName, library.target))
            return {};
        if (!bidderTitle.isEmpty())
            SetTitleInFile(library.target, bidderTitle);
    }

    int sectionId = kNoNode;
    {
        // The section reaches the catalogue with the libraries that it uses, in one save.
        const TManageProjects::SavesHeld whole(catalogue);
        const TManageProjects::Node* section = catalogue.ImportFile(sectionFile, buildProjectId);
        if (!section)
            return {};
        // Called only once the catalogue has the section; each return above leaves without it.
        // Commit follows after the catalogue is saved.
        placed.Keep();
        sectionId = TManageProjects::Node::IdOf(section);
        // The libraries were retitled for a bidder, so the section's columns must name the new
        // title to keep pointing at them. In the owner's import both sides keep the titles they
        // came with.
        for (const ReceivedLibrary& library : libraries) {
            if (!bidderTitle.isEmpty())
                catalogue.SetPropertyValue(sectionId,
                                           library.type == RelatedFileType::FeeRate ? SummaryColumn::FeeRateFile
                                                                                    : SummaryColumn::UnitPriceFile,
                                           bidderTitle);
            catalogue.AddSectionRelaFile(library.target, buildProjectId, sectionId);
        }
    }
    // Stands outside the block because SavesHeld has to end first.
    catalogue.Save();
    placed.Commit();
    catalogue.SelectNode(sectionId);
    return sectionFile;
}

} // namespace kovalt
