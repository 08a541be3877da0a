/*
 * Opens, creates and closes the file behind a project, and owns its handle, properties, bills
 * module and project. OpenFile leads through OpenFileOnce, which gets the file, loads its
 * properties and joins it to the catalogue; only then can OpenProject or OpenProjectAsSaved build
 * a project on it. The check for damage may still be running meanwhile, so several points can
 * throw DamageFoundOnOpening. The file is then closed and opened once more, this time checked
 * first. CloseFile takes everything down in a fixed order and has the catalogue read the file's
 * summary again when the one it holds is stale.
 */
#include "model/project/project_base_data.h"

#include "data/archive/file_header.h"
#include "data/archive/file_pool.h"
#include "data/schema/upgrades.h"
#include "foundation/files/folders.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/settings/config_info.h"
#include "foundation/settings/version.h"
#include "libraries/unit_prices/unit_price_listener.h"
#include "model/bills/bills_module.h"
#include "model/project/legacy_summary.h"
#include "model/project/project.h"
#include "model/project/project_catalogue.h"
#include "model/resources/project_glj.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/sqlite.h"
#include "platform/strings.h"

#include <QFile>
#include <QFileInfo>

namespace kovalt {
namespace {

// Given to new files, and to existing ones whose property reads -1.
constexpr int kDefaultProgressiveScale = 4;
constexpr double kDefaultFZFeeRate = 0.03;
constexpr double kDefaultRiseCoe = 0.16;
// From this version on, equipment counts in the progressive fee base with 40 % of its price.
constexpr QStringView kEquipmentBaseVersion = u"10.1.3.955";
// Present only while the title holds something that the file header cannot store.
constexpr QStringView kFullTitleKey = u"FullTitle";

// Bills and budget estimates have templates of their own; every other type starts from the budget
// template.
QString TemplateFile(ProjectType type)
{
    const TKvConfigInfo& config = GetConfigInfo();
    if (type == ProjectType::Bills)
        return config.GetBillsTemplateFile();
    return type == ProjectType::BudgetEstimate ? config.GetBudgetEstimateTemplateFile()
                                               : config.GetBudgetTemplateFile();
}

// Looks for category names that end in 类. The query gives null when no row matches, and then the
// user is told nothing.
void WarnOfOldLandCategories(SqlDatabase& database)
{
    if (database.QueryValue(u"SELECT 1 FROM GroundCompensate WHERE AreaCategoryName LIKE '%类'").IsNull())
        return;
    ShowHintMessage(u"新版本已按最新征收农用地区片综合地价标准计算，用此版本打开旧项目会导致土地补偿窗口-地区类别、"
                    u"土地类型发生变化。如要不变，请导回V10.1.3.340之前版本操作。"_s);
}

} // namespace

// Only takes note of its arguments; the disk is not touched before OpenFile. For a new file, the
// name is its title and not a path.
TKvProjBaseData::TKvProjBaseData(ProjectCatalogue& catalogue, QString fileName, Origin origin, LinkedFiles linkedFiles)
    : m_catalogue(catalogue)
    , m_fileName(std::move(fileName))
    , m_linkedFiles(std::move(linkedFiles))
    , m_isNew(origin == Origin::New)
{
}

TKvProjBaseData::~TKvProjBaseData()
{
    CloseFile();
}

// Must come before OpenFile for a new file, whose template is chosen by the type. For an existing
// file, the stored values take its place.
void TKvProjBaseData::SetNewFileSetup(const NewFileSetup& setup)
{
    m_setup = setup;
}

// An open file is left as it is, and the arguments are then ignored.
bool TKvProjBaseData::OpenFile(int buildProjectId, Registration registration, OpeningCheck check)
{
    if (m_isOpen)
        return true;
    // Kept because damage may show only in OpenProject, long after this call, and the file must
    // then be opened again in the same way.
    m_registration = registration;
    m_requestedBuildProjectId = buildProjectId;
    m_reopened = false;
    try {
        return OpenFileOnce(buildProjectId, check);
    } catch (const DamageFoundOnOpening&) {
        return ReopenCheckingFirst();
    }
}

// Goes to OpenFileOnce and not to OpenFile, which would clear m_reopened and so allow attempt
// after attempt.
bool TKvProjBaseData::ReopenCheckingFirst()
{
    // Nothing of the first attempt is told: the summary is read when the file closes after its second.
    const bool rereadSummary = m_rereadSummary;
    // With this cleared, CloseFile does not have the summary read.
    m_isOpen = false;
    CloseFile();
    // CloseFile resets the flag. The second attempt would not set it again, because JoinCatalogue
    // then finds the entry that the first one registered.
    m_rereadSummary = rereadSummary;
    // A file that another user still held keeps its verdict, and is not opened again and again.
    return !std::exchange(m_reopened, true) && OpenFileOnce(m_requestedBuildProjectId, OpeningCheck::First);
}

// False means that nothing is left open and that the user has been told or has declined. Damage
// alone is passed on, for the caller to try again.
bool TKvProjBaseData::OpenFileOnce(int buildProjectId, OpeningCheck check)
{
    try {
        if (m_isNew ? CreateNewFile() : OpenArchive(check)) {
            LoadFile();
            JoinCatalogue(buildProjectId);
            // Set only when all three stages are through. Whatever stopped before this is cleared
            // away by the CloseFile below.
            m_isOpen = true;
        }
    } catch (const Abort&) {
        // The user chose not to open it.
    } catch (const DamageFoundOnOpening&) {
        CloseFile();
        throw;
    } catch (const std::exception& error) {
        LogError(MessageOf(error));
        ShowWarningMessage(u"打开文件失败，请检查该文件是否是有效的Kovalt项目文件！"_s);
    }
    if (!m_isOpen)
        CloseFile();
    return m_isOpen;
}

bool TKvProjBaseData::CreateNewFile()
{
    // The provider copies no template by itself: it has to be named before the new file is asked
    // for.
    GetFileProvider().SetTemplateFile(TemplateFile(GetProjType()));
    m_fileHandle = GetFileProvider().NewFile();
    if (m_fileHandle == kNoFileHandle) {
        ShowWarningMessage(u"新建文件错误！"_s);
        return false;
    }
    if (!UpgradeProjectFile(Archiver()))
        return false;
    // A new file counts as stored by the running program, so later version comparisons treat it as
    // current.
    m_storedFileVersion = m_storedProgramVersion = GetAppVersion();
    StampLocalID();
    Archiver().SetTitle(m_fileName);
    return true;
}

bool TKvProjBaseData::OpenArchive(OpeningCheck check)
{
    // A background open puts no question to the user when someone else has the file; it takes it
    // read-only.
    m_fileHandle =
        GetFileProvider().OpenFile(m_fileName, m_backgroundOpen ? WhenInUse::OpenReadOnly : WhenInUse::Ask, check);
    if (m_fileHandle == kNoFileHandle) {
        ShowWarningMessage(u"打开文件错误！"_s);
        return false;
    }
    // Rebuilt indexes live only in the working copy, so the project asks to be saved.
    m_hasUnwrittenData = Archiver().HasRebuiltIndexes();
    // Both versions are read before the upgrade below, so that they tell what the file was stored
    // with.
    m_storedFileVersion = Archiver().GetFileVersion();
    m_storedProgramVersion = Archiver().Header().ProgramVersion();
    // Files in the user's own folder lose the flag, so IsKeepValuesFile answers false for them.
    if (IsFileInFolder(m_fileName, GetAppPath() + u"UserData/Files/"_s))
        Archiver().SetNewFileFlag(0);
    return UpgradeProjectFile(Archiver());
}

// The order counts: properties come first, as they hold the project's type and area, and the bills
// module comes last, when all of that can be asked for.
void TKvProjBaseData::LoadFile()
{
    const bool fixedBills = Archiver().Header().FileKind() == DataFileKind::FixedBills;
    m_property = std::make_unique<TKvProjProperty>(GetConnection());
    m_property->LoadProperties(fixedBills ? TKvProjProperty::FileKind::FixedBills
                                          : TKvProjProperty::FileKind::Ordinary);
    // Attached after loading, so that reading the stored values is not taken for changes.
    m_property->OnChange = [this](TKvProjProperty::Watched key) { PropertyChanged(key); };

    if (m_isNew) {
        SetUpNewFile();
    } else {
        // A file without this property has its project data brought into the properties from the
        // database.
        if (!m_property->ValueExists(u"BudgetProjectName"))
            ReadProjData(GetConnection(), *m_property);
        // The change handler is already attached and puts the scale back to -1 where the
        // management fee is switched off.
        if (m_property->GetBuildManageFeeFileID() == -1)
            m_property->SetBuildManageFeeFileID(kDefaultProgressiveScale);
        // Only the low seven bits count as the type: a stored 130 is read as 2. Without a stored
        // type, the one from the setup stays.
        if (const Variant type = m_property->GetValue(u"ProjType"); !type.IsNull())
            m_setup.type = static_cast<ProjectType>(type.ToInt() & 0x7F);
        if (const Variant minorType = m_property->GetValue(u"ProjMinorType"); !minorType.IsNull())
            m_setup.minorType = minorType.ToInt();
        m_setup.area = m_property->GetProjArea();
        WarnOfOldLandCategories(GetConnection());
        MarkVersion();
    }
    if (m_isNew || !Archiver().IsProjectVariantMarked())
        Archiver().SetProjectVariantMark(GetProjType() == ProjectType::BillsBudget);

    m_billsModule = std::make_unique<TKvBillsModule>(*this);
    m_billsModule->Open();
}

// Starting values for a file made from a template. They pass through the change handler, which is
// attached by now.
void TKvProjBaseData::SetUpNewFile()
{
    TKvProjProperty& property = *m_property;
    property.SetBudgetProjectName(GetFileBaseName());
    property.SetEditRange(GetFileBaseName());
    property.SetEditDate(DateTime::Today());
    property.SetCheckDate(DateTime::Today());
    property.SetIsCalcGYFeeRate(true);
    // Must precede the scale on the next line: while this is false, the change handler replaces
    // any scale by -1.
    property.SetIsCalcBuildManageFee(true);
    property.SetBuildManageFeeFileID(kDefaultProgressiveScale);
    property.SetFZFeeRate(kDefaultFZFeeRate);
    property.SetMachineBBFeeRate(1);
    property.SetRiseCoe_QY(kDefaultRiseCoe);
    property.SetCheckNegative(true);
    property.SetIs10_1_3_955(true);
    property.SetProjArea(m_setup.area);
    KeepFullTitle(m_fileName);
}

void TKvProjBaseData::MarkVersion()
{
    if (const int order = CompareVersionText(m_storedFileVersion, kEquipmentBaseVersion); order <= 0)
        m_property->SetIs10_1_3_955(order == 0);
}

// A file that the catalogue knows follows its entry there, and the argument is ignored. An unknown
// file is registered under the given construction project, unless it is new or is opened outside
// the catalogue.
void TKvProjBaseData::JoinCatalogue(int buildProjectId)
{
    if (const int id = GetManagerRecordID(); id >= 0)
        buildProjectId = m_catalogue.GetParentID(id);
    else if (buildProjectId < 0 && m_registration == Registration::InCatalogue)
        throw Error(u"'%1' belongs to no construction project"_s.arg(m_fileName));
    else if (!m_isNew && m_registration == Registration::InCatalogue) {
        m_catalogue.RegisterSection(buildProjectId, GetProjectName(), m_fileName);
        m_rereadSummary = true; // the new entry has no summary yet
    }
    // A file outside any construction project has nothing to share and keeps its own properties.
    if (buildProjectId < 0)
        return;

    m_buildProjectId = buildProjectId;
    RefreshBuildProjectPath();

    // These values belong to the construction project, and its copy wins over the one in the file.
    const auto shared = [&](const QString& key) { return m_catalogue.GetBuildProjectProperty(buildProjectId, key); };
    // An empty or unreadable date, or one at day zero, leaves the file's own date alone.
    if (const auto date = DateTime::TryParse(shared(u"EditDate"_s)); date && date->Days() > 0)
        m_property->SetEditDate(*date);
    m_property->SetTouBiaoRen(shared(u"TouBiaoRen"_s));
    m_property->SetTouBiaoRenRepresentative(shared(u"TouBiaoRenRepresentative"_s));
    // Comes after the shared date is taken over, so that the catalogue gets the same date as the
    // file.
    UpdateManagerRecord();
}

void TKvProjBaseData::UpdateManagerRecord()
{
    if (const int id = GetManagerRecordID(); id >= 0) {
        m_catalogue.SetSectionHeading(id, {.title = GetProjectName(),
                                           .author = m_property->GetAuthor(),
                                           .auditor = m_property->GetAuditor(),
                                           .editDate = DateTime::FromDate(m_property->GetEditDate().Date())});
    }
}

// A project that is already there is returned as it is, whatever mode is asked for. On failure the
// whole file is closed, not just the project.
TKvProject& TKvProjBaseData::OpenProject(OpenMode mode)
{
    if (m_project)
        return *m_project;
    // Stored before loading, so that CloseFile can close the data of a project that failed
    // halfway.
    m_project = std::make_unique<TKvProject>(*this);
    try {
        m_project->InitializeData();
        m_project->OpenData(mode);
        m_project->UpgradeProjectGLJ();
        // Waits for the check that runs beside the loading: no project is handed out before its
        // file has passed.
        Archiver().AwaitOpeningCheck();
    } catch (const DamageFoundOnOpening&) {
        return ReopenProject(mode);
    } catch (...) {
        // Loading a damaged database can fail before the check beside it has told of the damage, which a file
        // checked first has repaired.
        if (!DamageFoundAlongside()) {
            CloseFile();
            throw;
        }
        return ReopenProject(mode);
    }
    return *m_project;
}

// A null result tells the caller to use OpenProject; the file itself is open still, or again.
TKvProject* TKvProjBaseData::OpenProjectAsSaved()
{
    if (m_project)
        return nullptr;
    bool damaged = false;
    try {
        // Held locally until it has opened, so a refusal leaves m_project empty for the full open.
        auto project = std::make_unique<TKvProject>(*this);
        if (!project->OpenAsSaved())
            return nullptr;
        m_project = std::move(project);
        Archiver().AwaitOpeningCheck();
        return m_project.get();
    } catch (const DamageFoundOnOpening&) {
        // Only noted here; the reopening waits until the project built on the damaged data has
        // been dropped below.
        damaged = true;
    } catch (const std::exception& error) {
        LogError(MessageOf(error));
        damaged = DamageFoundAlongside();
    }
    m_project.reset();
    // The bills module belongs to the file, so it survives the reset above and must be switched
    // off separately.
    BillsModule().SetActive(false);
    // As in OpenProject: the file is opened again, checked first, and the full open reads what the check repaired.
    if (damaged && !ReopenCheckingFirst())
        throw Abort();
    return nullptr;
}

// Calls OpenProject, which may come back here on damage. The second time ReopenCheckingFirst
// returns false, and Abort ends the circle.
TKvProject& TKvProjBaseData::ReopenProject(OpenMode mode)
{
    if (!ReopenCheckingFirst())
        throw Abort();
    return OpenProject(mode);
}

// Waits for the check to finish. It tells a loading error caused by damage from one with another
// cause.
bool TKvProjBaseData::DamageFoundAlongside()
{
    try {
        Archiver().AwaitOpeningCheck();
    } catch (const DamageFoundOnOpening&) {
        return true;
    }
    return false;
}

// Works at any stage of opening and may be called twice, since each part is looked for before it
// is closed.
void TKvProjBaseData::CloseFile()
{
    if (m_project)
        m_project->CloseData();
    // The bills module calls into the project until it is closed, and the other modules look at its tables.
    if (m_billsModule)
        m_billsModule->Close();
    // The project goes first because it reaches the bills module and the properties through this
    // object.
    m_project.reset();
    m_billsModule.reset();
    m_property.reset();
    const int id = GetManagerRecordID();
    // Taken while the handle is still valid, as the stamp comes from the open connection.
    const std::optional<FileStamp> file = m_isOpen ? UnchangedFile() : std::nullopt;
    // Stale after registering a new entry, when the file on disk is no longer the one last read or
    // written here, or when the catalogue holds figures from another state of it.
    const bool summaryStale = m_rereadSummary || !file || !m_catalogue.HoldsSummaryOf(id, *file);
    if (m_fileHandle != kNoFileHandle)
        GetFileProvider().CloseFile(std::exchange(m_fileHandle, kNoFileHandle));
    m_rereadSummary = false;

    // Read only after the handle is released, from the file on disk. A failure is logged and does
    // not stop the closing, which the destructor relies on too.
    if (std::exchange(m_isOpen, false) && summaryStale && id >= 0) {
        try {
            if (file)
                m_catalogue.ReadFileSummary(id, *file);
            else
                m_catalogue.ReadFileSummary(id, m_fileName);
        } catch (const std::exception& error) {
            LogError(MessageOf(error));
        }
    }
    // Left when the file was not read again, or could not be.
    if (id >= 0)
        m_catalogue.ShowSavedTotalsAgain(id);
}

// Reading the summary means unpacking and checking the whole file again, which a gather over closed sections would
// pay for each of them. The catalogue remembers which file it read; while that file is still on disk as this
// project last read or wrote it, and neither the project nor anyone else has stored figures over what was read,
// reading it again would change nothing.
std::optional<FileStamp> TKvProjBaseData::UnchangedFile() const
{
    // No connection, a missing file and one changed on disk all give no stamp, and CloseFile then
    // counts the summary as stale.
    TKvConnection* entry = GetFileProvider().FindConnection(m_fileHandle);
    if (!entry || !QFileInfo::exists(m_fileName) || entry->Archiver().HasChangedOnDisk())
        return std::nullopt;
    return entry->Archiver().Stamp();
}

void TKvProjBaseData::PropertyChanged(TKvProjProperty::Watched key)
{
    switch (key) {
    case TKvProjProperty::Watched::BuildProjectName:
        emit TitleChanged(GetProjectName());
        break;
    // Switching the fee off clears the scale. Switching it on again does not bring the former one
    // back.
    case TKvProjProperty::Watched::BuildManageFeeFileID:
    case TKvProjProperty::Watched::IsCalcBuildManageFee:
        if (!m_property->GetIsCalcBuildManageFee())
            m_property->SetBuildManageFeeFileID(-1);
        break;
    case TKvProjProperty::Watched::MachineBBFeeRate:
        // While the project is still loading, the resources are not told.
        if (m_project && m_project->IsFullyOpen())
            m_project->ProjectGLJ().ForwardChange({.table = SharedPriceTable::Property,
                                                   .propertyName = u"MachineBBFeeRate"_s,
                                                   .key = m_property->GetString(u"MachineBBFeeRate")});
        break;
    }
}

SqlDatabase& TKvProjBaseData::GetConnection() const
{
    return Archiver().GetConnection();
}

// Looked up on each call, because the provider owns the connection. Before a file is open, or
// after it is closed, this throws, and so does everything that goes through it.
TKvProjectFileArchiver& TKvProjBaseData::Archiver() const
{
    TKvConnection* entry = GetFileProvider().FindConnection(m_fileHandle);
    if (!entry)
        throw Error(u"创建项目顺序错误！"_s);
    return entry->Archiver();
}

// Looks the connection up itself, so that it answers false without an open file where Archiver
// would throw.
bool TKvProjBaseData::IsReadOnly() const
{
    const TKvConnection* entry = GetFileProvider().FindConnection(m_fileHandle);
    return entry && entry->IsReadOnly();
}

QString TKvProjBaseData::GetProjectExtension() const
{
    return IsBillsProject() ? u".zvp"_s : u".zvb"_s;
}

// A budget file "D:/Jobs/Road.zvb" gives "Road", while a new file titled "K1/K2" keeps its whole
// title.
QString TKvProjBaseData::GetFileBaseName() const
{
    // A new file goes by its title, in which a "/" is no folder.
    QString name = m_isNew ? m_fileName : ExtractFileName(m_fileName);
    const QString extension = GetProjectExtension();
    if (const auto at = name.indexOf(extension); at >= 0)
        name.remove(at, extension.size());
    return name;
}

QString TKvProjBaseData::GetProjectName() const
{
    const QString headerTitle = Archiver().GetTitle();
    // A full title that no longer matches the header was replaced by one given while the file was closed.
    if (m_property) {
        // The full title counts only while its header form equals the header's title. Before the
        // properties are loaded, the header alone answers.
        const QString fullTitle = m_property->GetString(kFullTitleKey);
        if (!fullTitle.isEmpty() && HeaderFormOfTitle(fullTitle) == headerTitle)
            return fullTitle;
    }
    return headerTitle;
}

// Keeps the property only when header and title differ. One left from an earlier title is removed
// as soon as the header can hold the new one.
void TKvProjBaseData::KeepFullTitle(const QString& title)
{
    if (HeaderFormOfTitle(title) != title)
        m_property->SetString(kFullTitleKey, title);
    else if (m_property->ValueExists(kFullTitleKey))
        m_property->SetValue(kFullTitleKey, Variant());
}

// A title that differs only in case counts as unchanged. Header and property are set together,
// since GetProjectName compares the two.
void TKvProjBaseData::SetProjectName(const QString& title)
{
    if (title.compare(GetProjectName(), Qt::CaseInsensitive) == 0)
        return;
    WarnIfHeaderChangesTitle(title);
    Archiver().SetTitle(title);
    if (m_property)
        KeepFullTitle(title);
    // Only the header: a new title must not save half of the user's work with it.
    if (!m_isNew && m_registration == Registration::InCatalogue)
        Archiver().WriteHeaderInPlace();
    emit TitleChanged(title);
}

// A new file never counts as one. For such files, TotalsWatch leaves the bills alone after undo
// and redo.
bool TKvProjBaseData::IsKeepValuesFile() const
{
    return !m_isNew && Archiver().GetNewFileFlag() != 0;
}

// Both the fee-rate and the unit-price file must exist in the project's own folder. Without an
// open project the answer is false, and the check for one must stay first because the lambda uses
// it.
bool TKvProjBaseData::HasLibrariesBesideFile() const
{
    const auto isBeside = [this](RelatedFileType type) {
        const auto file = m_project->RelaFiles().FirstFile(type);
        return file && QFile::exists(file->fileName) &&
               SamePath(ExtractFilePath(file->fileName), ExtractFilePath(m_fileName));
    };
    return m_project && isBeside(RelatedFileType::FeeRate) && isBeside(RelatedFileType::UnitPrice);
}

bool TKvProjBaseData::IsLocalFile() const
{
    return Archiver().IsMachineStamped();
}

void TKvProjBaseData::StampLocalID()
{
    Archiver().StampMachineID();
}

// A new file has only a title, which must not be looked up as a path, so it gets -1.
int TKvProjBaseData::GetManagerRecordID() const
{
    return m_isNew ? -1 : m_catalogue.GetProjectID(m_fileName);
}

// Takes effect only while no construction project is set; a later call changes nothing.
void TKvProjBaseData::SetBuildProjectID(int id)
{
    if (m_buildProjectId != -1)
        return;
    m_buildProjectId = id;
    RefreshBuildProjectPath();
}

// The path follows the catalogue in every case, but the name in the properties is written only for
// a real construction project.
void TKvProjBaseData::RefreshBuildProjectPath()
{
    m_buildProjectPath = m_catalogue.GetNodeFullName(m_buildProjectId);
    if (m_property && m_buildProjectId >= 0)
        m_property->SetBuildProjectName(m_catalogue.GetProjectName(m_buildProjectId));
}

// Only informs: the title is used as given, and the header stores its own form of it.
void WarnIfHeaderChangesTitle(const QString& title)
{
    const QString headerTitle = HeaderFormOfTitle(title);
    if (headerTitle != title)
        ShowHintMessage(u"名称“%1”中有文件头不能保存的字符，文件头中记为“%2”，其他程序和文件列表读到的是后者。"_s.arg(
            title, headerTitle));
}

} // namespace kovalt
