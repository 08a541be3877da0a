/*
 * Links a project to one shared fee-rate file at a time and copies rates between the two. Opening
 * or creating a file goes through Link, which replaces the former link, and AdoptFile, which reads
 * the file; reopening reads it only if it has changed since the link was recorded. Edits go out
 * through ForwardChange and those of other projects come in through SharedValueChanged, with the
 * sender and the SharedUpdate guard preventing echoes. Saving writes the project's tables into the
 * file and records its revision, which the next reopening compares.
 */
#include "model/fees/project_fee_rate_lib.h"

#include "data/archive/file_probes.h"
#include "data/provider/row_refill.h"
#include "foundation/files/file_names.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/numbers/rounding.h"
#include "foundation/settings/config_info.h"
#include "model/fees/fee_calc.h"
#include "model/fees/fee_rates.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/project_catalogue.h"
#include "model/project/project_summary.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QFileInfo>

namespace kovalt {
namespace {

constexpr RelatedFileType kFileType = RelatedFileType::FeeRate;
constexpr int kCopiedDigits = 4;

bool FileExists(const QString& fileName)
{
    return QFileInfo(NormalizePath(fileName)).isFile();
}

// Copies the name and the rates but not the code, which the caller has to set or match beforehand.
void TakeRates(FeeRecord& kind, const FeeRecord& source)
{
    const RecordEdit edit(kind);
    kind.SetName(source.Name());
    for (const FloatColumn column : FeeRecord::RateColumns())
        kind.Set(column, RoundToDigits(source.Get(column), kCopiedDigits));
}

/// The catalogue tells the files of a construction project apart by their titles.
QString UnusedTitle(const TKvProjBaseData& section)
{
    const QString name = section.GetProjectName();
    QString title = name;
    // If "A" is taken, "A(2)" is tried, then "A(3)", until the catalogue finds no file. Both
    // arguments are filled in together, so a "%2" inside the name is not replaced.
    for (int number = 2; !section.Catalogue().FindRelaFileName(section.BuildProjectID(), title, kFileType).isEmpty();)
        title = u"%1(%2)"_s.arg(name, QString::number(number++));
    return title;
}

} // namespace

TKvProjectFeeRateLib::TKvProjectFeeRateLib(TKvProject& project)
    : m_project(project)
{
}

TKvProjectFeeRateLib::~TKvProjectFeeRateLib()
{
    // The file outlives this object while others use it, so the listener has to be removed here.
    CloseFeeRateFile();
}

TKvFeeRates& TKvProjectFeeRateLib::Rates() const
{
    return m_project.FeeRates();
}

bool TKvProjectFeeRateLib::HasJoinedRates() const
{
    // A file that this project created, or the default one, does not count as joined.
    if (!m_file || m_origin != Origin::Joined)
        return false;
    for (const FeeRecord& kind : m_file->lmsFees().Records()) {
        for (const FloatColumn column : FeeRecord::RateColumns()) {
            if (kind.Get(column) != 0)
                return true;
        }
    }
    return false;
}

QString TKvProjectFeeRateLib::GetFeeFileTitle() const
{
    return m_file ? m_file->GetTitle() : QString();
}

QString TKvProjectFeeRateLib::GetDefaultFeeRateFile()
{
    return GetConfigInfo().GetFeeRate();
}

bool TKvProjectFeeRateLib::IsLinkedFile(const QString& title, const QString& fileName) const
{
    const std::optional<RelatedFile> recorded = m_project.RelaFiles().FirstFile(kFileType);
    // Either match is enough, the path or the title. The recorded path may be relative to the
    // application and is expanded before the comparison.
    return recorded &&
           (SamePath(ExpandAppRelativePath(recorded->fileName), fileName) || SameText(recorded->name, title));
}

bool TKvProjectFeeRateLib::OpenFeeRateFile(const QString& fileName)
{
    const QString path = fileName.isEmpty() ? GetDefaultFeeRateFile() : fileName;
    if (!FileExists(path)) {
        ShowErrorMessage(u"找不到费率文件[%1]"_s.arg(path));
        return false;
    }
    const int handle = GetFeeRateLibs().Open(path);
    if (handle == kNoFileHandle) {
        ShowErrorMessage(u"无法打开费率文件[%1]"_s.arg(path));
        return false;
    }
    // Reached only with an open file, so a failure above leaves the former link in place.
    Link(handle, Origin::Joined);
    AdoptFile();
    return true;
}

bool TKvProjectFeeRateLib::NewFeeRateFile(const QString& title, const QString& fileName)
{
    const int handle = GetFeeRateLibs().NewFile(fileName, title);
    if (handle == kNoFileHandle)
        return false;
    Link(handle, Origin::Created);
    AdoptFile();
    return true;
}

QString TKvProjectFeeRateLib::RecordedFile() const
{
    const std::optional<RelatedFile> recorded = m_project.RelaFiles().FirstFile(kFileType);
    // The path may differ from the recorded one, since FindRecordedFile can choose another file
    // from the catalogue.
    const QString path = recorded ? FindRecordedFile(recorded->name, ExpandPathMacros(recorded->fileName)) : QString();
    return FileExists(path) ? path : QString();
}

void TKvProjectFeeRateLib::TellRecordedFileMissing() const
{
    const std::optional<RelatedFile> recorded = m_project.RelaFiles().FirstFile(kFileType);
    if (recorded && RecordedFile().isEmpty())
        ShowHintMessage(u"找不到费率文件[%1]，请重新选择费率文件。"_s.arg(recorded->name));
}

bool TKvProjectFeeRateLib::ReopenLinkedFile()
{
    const std::optional<RelatedFile> recorded = m_project.RelaFiles().FirstFile(kFileType);
    if (!recorded)
        return false;
    const QString path = FindRecordedFile(recorded->name, ExpandPathMacros(recorded->fileName));
    if (!FileExists(path)) {
        TellRecordedFileMissing();
        return false;
    }
    const int handle = GetFeeRateLibs().Open(path);
    if (handle == kNoFileHandle)
        return false;

    Link(handle, Origin::Joined);
    // Must come before the test below: if the rounding modifies the file, the project's copies no
    // longer match it and are read again.
    m_file->RoundLegacyValues();
    // Recorded at revision 4 while the file is at 5, the rates are read. At equal revisions and
    // with an unmodified file the project's own rates stand, including edits not yet in the file.
    if (recorded->fileVersion < m_file->GetRevision() || m_file->IsModified())
        ReadRatesFromFile();
    Rates().LoadAllRateArrays();
    // A file without standard values receives those of the project, so that others who link to it
    // find some.
    if (HasWritableFile() && m_file->lmsFeesStdCache().RecordCount() == 0)
        WriteStdCacheToFile(*m_file);
    AnnounceLink();
    return true;
}

// A section that was copied into another construction project must not go on changing the rates of the first.
QString TKvProjectFeeRateLib::FindRecordedFile(const QString& title, const QString& recordedPath) const
{
    const TKvProjBaseData& section = m_project.BaseData();
    // Usable are the default file, which belongs to no single construction project, and files that
    // the catalogue lists under this one. Otherwise a file with the same title is looked up there,
    // and the result may be empty.
    const bool mayUse = SamePath(recordedPath, GetDefaultFeeRateFile()) ||
                        section.Catalogue().GetRelaFileBuildProjectID(recordedPath) == section.BuildProjectID();
    if (mayUse && FileExists(recordedPath))
        return recordedPath;
    return section.Catalogue().FindRelaFileName(section.BuildProjectID(), title, kFileType);
}

void TKvProjectFeeRateLib::Link(int handle, Origin origin)
{
    // The former file goes first, so this object never listens to two. The new handle is now held
    // by the link and released by CloseFeeRateFile.
    CloseFeeRateFile();
    m_file = GetFeeRateLibs().FindByHandle(handle);
    m_file->AddListener(this);
    // The default file is marked as such whatever the caller passed.
    m_origin = SamePath(m_file->FileName(), GetDefaultFeeRateFile()) ? Origin::Default : origin;
    Rates().SetActive(true);
}

void TKvProjectFeeRateLib::CloseFeeRateFile()
{
    // The mark concerns the cross blocks of the file being left and must not carry over to the
    // next one.
    m_missedCrossBlocks = false;
    // m_file is cleared before the listener is removed and the handle closed, so nothing called
    // meanwhile can use it. A second call does nothing.
    if (TKvFeeRateLib* file = std::exchange(m_file, nullptr)) {
        file->RemoveListener(this);
        GetFeeRateLibs().Close(file->Handle());
    }
}

void TKvProjectFeeRateLib::AdoptFile()
{
    m_file->RoundLegacyValues();
    m_file->FillStdCacheFromFees();
    // A project that keeps its values takes only the standard's figures from the file; its own
    // rates stay as they are.
    if (m_project.BaseData().IsKeepValuesFile())
        ReadStdCacheFromFile();
    else
        ReadRatesFromFile();
    Rates().LoadAllRateArrays();
    AnnounceLink();
}

void TKvProjectFeeRateLib::RecordLink()
{
    // With an older revision, the project reads the file again when it is next opened.
    const int revision = m_file->GetRevision() - (m_missedCrossBlocks ? 1 : 0);
    // If the file is at revision 7 and cross blocks were missed, 6 is recorded. ReopenLinkedFile
    // then finds 6 < 7 and reads the file.
    m_project.RelaFiles().RecordLinkedFile(kFileType, m_file->GetTitle(), m_file->FileName(), revision);
}

void TKvProjectFeeRateLib::AnnounceLink()
{
    RecordLink();
    // While the project opens, its summary may still hold edits that it has to take over.
    if (!m_project.IsOpen())
        return;
    m_project.Summary().UpdateManagerSummary();
    m_project.RegisterRelatedFiles(kFileType);
    emit m_project.LinkedFilesChanged();
}

bool TKvProjectFeeRateLib::SaveFeeRateFile(Hint hint)
{
    if (!m_file) {
        if (hint == Hint::IfNotLinked)
            ShowHintMessage(u"当前项目没有费率文件，无法进行保存文件的操作。\r\n请先选择一个费率文件。"_s);
        return false;
    }
    // Rates cannot go back into a file that is not writable, so the project gets a file of its own
    // and is linked to that.
    if (!HasWritableFile())
        return SaveToOwnFile();
    WriteRatesToFile(*m_file);
    if (!m_file->Save())
        return false;
    // Recorded only after a successful save, with the revision that the file has by then.
    RecordLink();
    return true;
}

bool TKvProjectFeeRateLib::SaveToOwnFile()
{
    const int handle =
        GetFeeRateLibs().NewFile(GetConfigInfo().GetUniqueProjectFileName(), UnusedTitle(m_project.BaseData()),
                                 [this](TKvFeeRateLib& file) { FillNewFile(file); });
    if (handle == kNoFileHandle)
        return false;
    // The new file is already filled from the project's tables, so it is linked without AdoptFile,
    // which would read the same rates back.
    Link(handle, Origin::Created);
    AnnounceLink();
    return true;
}

bool TKvProjectFeeRateLib::ExportFeeRateFile(const QString& fileName)
{
    try {
        if (WriteExport(fileName))
            return true;
    } catch (const FileError& error) {
        // Only a FileError has details for the log. A plain false skips this, and both end in the
        // same message.
        LogError(error.Message());
    }
    ShowErrorMessage(u"导出费率文件出现错误。"_s);
    return false;
}

// If the target is open, the export succeeds only when it is this project's own writable file, and
// is then an ordinary save.
bool TKvProjectFeeRateLib::WriteExport(const QString& fileName)
{
    // Those who have the target open would put their own rates back with their next save.
    if (const TKvFeeRateLib* target = GetFeeRateLibs().FindByFileName(fileName))
        return target == m_file && HasWritableFile() && SaveFeeRateFile();

    const QString title = ExtractFileTitle(fileName);
    // No writable file holds the project's current rates, so there is nothing to copy and the
    // export is built from the template.
    if (!HasWritableFile())
        return TKvFeeRateLib().CreateFromTemplate(fileName, title, [this](TKvFeeRateLib& file) { FillNewFile(file); });
    // Saved first, so that the copy contains edits that were still only in the project.
    if (!SaveFeeRateFile())
        return false;
    CopyFileSafely(m_file->FileName(), fileName);
    // The copy still carries the title of its source.
    SetTitleInFile(fileName, title);
    return true;
}

void TKvProjectFeeRateLib::ResetRatesFromFile()
{
    if (m_file)
        ReadRatesFromFile();
    // Marked even if no file is linked or every rate came back the same, so that ReloadRates sees
    // a change and recalculates in a project that works in real time.
    Rates().MarkRatesChanged();
    Rates().ReloadRates();
}

void TKvProjectFeeRateLib::ReadRatesFromFile()
{
    TKvFeeRates& rates = Rates();
    const auto unshared = rates.SharedUpdate();
    {
        const ControlsLock lock(rates.lmsFees());
        // Asked once, before the loop. Asked again for each kind, it would turn false after the
        // first was added, and the rest would be looked up by code and lost.
        const bool hasNoKinds = rates.FeeKindCount() == 0;
        // Into an empty table all kinds are added and numbered 1, 2, 3 in file order. Otherwise
        // kinds are matched by code: those unknown to the project are skipped, and the project's
        // others keep their rates.
        for (int code = 1; const FeeRecord& source : m_file->lmsFees().Records()) {
            if (hasNoKinds) {
                rates.lmsFees().AddRecord([&](FeeRecord& kind) {
                    kind.SetCode(code++);
                    TakeRates(kind, source);
                });
            } else if (FeeRecord* kind = rates.FindFeeKind(source.Code())) {
                TakeRates(*kind, source);
            }
        }
    }
    rates.lmvFees().First();
    ReplaceFeeRows(rates.lmsFeeParams(), m_file->lmsFeeParams().Records());
    ReplaceFeeRows(rates.lmsFeeCrossBlock(), m_file->lmsFeeCrossBlock().Records());
    // The cross blocks have just been read, so none are outstanding.
    m_missedCrossBlocks = false;
    ReadStdCacheFromFile();
    // The file's base-price coefficient is the effective one of whoever saved last, not a choice of this project's.
    rates.SetCompositeRate(m_file->Properties().GetCompositeRate());
    rates.SetColdHighRates(m_file->Properties().GetColdHighRates());
    // Comes after the parameters have been replaced, since the altitude is derived from them.
    m_project.FeeCalc().UpdateAltitude();
    emit rates.ParamsChanged();
}

void TKvProjectFeeRateLib::ReadStdCacheFromFile()
{
    // ReadRatesFromFile already holds such a guard. This one puts back the value it found, so the
    // outer guard stays in force after the return.
    const auto unshared = Rates().SharedUpdate();
    for (const FeeRecord& cached : m_file->lmsFeesStdCache().Records())
        StoreFeeKind(Rates().lmsFeesStdCache(), cached);
}

void TKvProjectFeeRateLib::WriteRatesToFile(TKvFeeRateLib& file) const
{
    TKvFeeRates& rates = Rates();
    RefillRows(file.lmsFees(), [&](RecordTable<FeeRecord>& fees) {
        for (const ProjectFeeRecord& kind : rates.FeeKinds())
            StoreFeeKind(fees, kind);
    });
    ReplaceFeeRows(file.lmsFeeParams(), rates.FeeParams());
    // After a missed change the file's cross blocks are newer than the project's, and writing
    // would undo another project's edit.
    if (!m_missedCrossBlocks)
        ReplaceFeeRows(file.lmsFeeCrossBlock(), rates.lmsFeeCrossBlock().Records());
    file.Properties().SetCompositeRate(rates.GetCompositeRate());
    file.Properties().SetColdHighRates(rates.GetColdHighRates());
    // Writes the effective coefficient: with no ratio of the user's own, no high-altitude
    // coefficient and a composite rate of 1.2 in use, the file gets 1.12.
    file.Properties().SetRationPriceRatio(rates.GetRationPriceCoef());
}

void TKvProjectFeeRateLib::WriteStdCacheToFile(TKvFeeRateLib& file) const
{
    for (const FeeRecord& cached : Rates().lmsFeesStdCache().Records())
        StoreFeeKind(file.lmsFeesStdCache(), cached);
}

void TKvProjectFeeRateLib::FillNewFile(TKvFeeRateLib& file) const
{
    WriteRatesToFile(file);
    WriteStdCacheToFile(file);
}

void TKvProjectFeeRateLib::ForwardChange(SharedFeeChange change)
{
    // The change is taken by value so that it can be stamped here. SharedValueChanged recognises
    // its own changes by this mark.
    change.sender = this;
    // An edit made here makes the project's cross blocks the current ones, so the next save writes
    // them again.
    if (change.subject == SharedFeeChange::Subject::FeeCrossBlock)
        m_missedCrossBlocks = false;
    if (HasWritableFile())
        m_file->SetSharedValue(change);
}

void TKvProjectFeeRateLib::SharedValueChanged(const SharedFeeChange& change)
{
    if (change.sender == this)
        return;
    // ApplySharedChange does not take cross blocks, so the change is only remembered. Until they
    // are read or edited here, saving leaves those in the file alone and RecordLink records an
    // older revision.
    m_missedCrossBlocks |= change.subject == SharedFeeChange::Subject::FeeCrossBlock;
    Rates().ApplySharedChange(change);
}

void TKvProjectFeeRateLib::SharedFileTitleChanged()
{
    // With several recorded files it would not be clear which entry is the linked one, so none is
    // renamed. The signal is emitted in either case.
    if (std::vector<RelatedFile> recorded = m_project.RelaFiles().Files(kFileType); recorded.size() == 1) {
        recorded.front().name = m_file->GetTitle();
        m_project.RelaFiles().Update(recorded.front());
    }
    emit m_project.LinkedFilesChanged();
}

} // namespace kovalt
