#include "libraries/rations/ration_lib.h"

#include "data/archive/file_probes.h"
#include "data/schema/upgrades.h"
#include "foundation/codes/ration_code.h"
#include "foundation/files/file_names.h"
#include "foundation/settings/config_info.h"
#include "foundation/settings/installation.h"
#include "libraries/libraries.h"
#include "libraries/library_files.h"
#include "libraries/resources/correct_glj.h"
#include "libraries/resources/user_glj_lib.h"
#include "platform/log.h"
#include "platform/text_encoding.h"

namespace kovalt {
namespace {

constexpr int kUsualCodeLength = 8;
const QString kHasMergedGLJ = u"HasMergedGLJ"_s;
const QString kLocalGUID = u"LocalGUID"_s;

} // namespace

TRationLibProperty::TRationLibProperty(SqlDatabase& database)
    : m_table(&database, u"Property"_s)
{
}

bool TRationLibProperty::GetHasMergedGLJ() const
{
    const Variant value = m_table.GetValue(kHasMergedGLJ);
    return !value.ToString().isEmpty() && value.ToBool();
}

void TRationLibProperty::SetHasMergedGLJ(bool merged)
{
    m_table.SetValue(kHasMergedGLJ, merged);
}

QUuid TRationLibProperty::GetLocalGUID() const
{
    return QUuid::fromString(m_table.GetValue(kLocalGUID).ToString());
}

void TRationLibProperty::SetLocalGUID(const QUuid& id)
{
    m_table.SetValue(kLocalGUID, id.toString().toUpper());
}

TKvRationLib::TKvRationLib()
    : m_resources(u"GLJList"_s)
    , m_coefficients(u"Coelist"_s)
    , m_machines(u"MachinePrice"_s)
    , m_machineDetails(u"MachineDetail"_s)
    , m_resourcesById(m_resources.AddIndex(u"idxID", u"ID"))
    , m_coefficientsById(m_coefficients.AddIndex(u"idxID", u"ID"))
    , m_codeLength(kUsualCodeLength)
{
    m_resources.AddIndex(u"idxCode", kResourceKeyFields);
    m_resources.AddIndex(u"idxSort", u"Type;Code;Name;Specs;Unit");
    m_machines.AddIndex(u"idxSort", u"Code");
    m_machines.AddIndex(u"idxCode", kResourceKeyFields);
    m_machineDetails.AddIndex(u"idxSort", u"OwnerID;Code");
}

TKvRationLib::~TKvRationLib() = default;

bool TKvRationLib::Open(const QString& fileName)
{
    try {
        if (!IsRationLibFile(fileName) && !IsDamagedDataFile(fileName))
            return false;
        const bool mayWrite = CanReplaceFile(fileName);
        if (!m_archiver.SetFileName(fileName) || !m_archiver.OpenFile())
            return false;
        Load();
        FinishOpening(mayWrite);
        return true;
    } catch (const Error& error) {
        LogError(u"%1: %2"_s.arg(fileName, error.Message()));
        return false;
    }
}

void TKvRationLib::FinishOpening(bool mayWrite)
{
    if (ApplyGLJCorrections() && mayWrite)
        StoreCorrections();
    if (GetConfigInfo().GetImportUserGLJOnProject())
        MergeIntoUserGLJLib();
}

bool TKvRationLib::MayBeKept() const
{
    return IsConnected() && !m_archiver.HasFoundDamage() && GetConnection().TotalChanges() == m_changesInFile;
}

void TKvRationLib::StandBy()
{
    m_archiver.StandBy();
}

bool TKvRationLib::Resume()
{
    try {
        const bool mayWrite = CanReplaceFile(FileName());
        if (!m_archiver.Resume())
            return false;
        FinishOpening(mayWrite);
        return true;
    } catch (const Error& error) {
        LogError(u"%1: %2"_s.arg(FileName(), error.Message()));
        return false;
    }
}

bool TKvRationLib::Refresh()
{
    if (!m_archiver.Refresh())
        return false;
    bool loaded = true;
    try {
        Load();
        ApplyGLJCorrections();
    } catch (const Error& error) {
        LogError(u"%1: %2"_s.arg(FileName(), error.Message()));
        loaded = false;
    }
    // The old records are gone either way. A listener may remove another.
    for (IRationLibListener* listener : std::vector(m_listeners)) {
        if (std::ranges::count(m_listeners, listener) > 0)
            listener->LibraryReloaded();
    }
    return loaded;
}

void TKvRationLib::ReleaseRef()
{
    GetRationLibs().Close(Handle());
}

QString TKvRationLib::Title() const
{
    return ExtractFileTitle(FileName());
}

void TKvRationLib::Load()
{
    m_book.Clear();
    UpgradeRationLibFile(m_archiver);
    ReadLibInfo();
    SqlDatabase& database = GetConnection();
    OpenLibraryTable(m_resources, database);
    OpenLibraryTable(m_coefficients, database);
    for (TlmDataSet* table : std::initializer_list<TlmDataSet*>{&m_machines, &m_machineDetails}) {
        table->Close();
        if (database.TableExists(table->Name()))
            OpenLibraryTable(*table, database);
    }
    m_book.Load(database, m_resourcesById);
    // An upgrade that the file has not had yet is made the same way at every open.
    m_changesInFile = database.TotalChanges();
}

void TKvRationLib::ReadLibInfo()
{
    SqlStatement info =
        GetConnection().Prepare(u"SELECT LibType, CodeLength, ShortName, LibTypeName FROM LibInfo ORDER BY LibID");
    const bool hasRow = info.Step();
    m_libType = hasRow ? info.IntAt(0) : 0;
    m_codeLength = hasRow && !info.IsNull(1) ? info.IntAt(1) : kUsualCodeLength;
    m_shortName = hasRow ? info.TextAt(2) : QString();
    if (hasRow && !info.IsNull(3))
        m_libTypeName = info.TextAt(3);
}

// Libraries take only the first row of the correction file.
bool TKvRationLib::ApplyGLJCorrections()
{
    const std::vector<GLJCorrection>& corrections = GetCorrectGLJ().Corrections();
    if (corrections.empty())
        return false;
    const GLJCorrection& correction = corrections.front();
    TrlGLJListRecord* resource = FindGLJByKey(MakeGLJKey(correction.oldKey));
    if (!resource || resource->KeyParts() == correction.newKey)
        return false;
    resource->SetKeyParts(correction.newKey);
    m_resources.Save();
    return true;
}

void TKvRationLib::StoreCorrections()
{
    try {
        if (m_archiver.SaveChecked())
            m_changesInFile = GetConnection().TotalChanges();
    } catch (const Abort&) {
        // The user has been warned, and the correction holds for as long as the library is open.
    }
}

void TKvRationLib::MergeIntoUserGLJLib()
{
    if (m_archiver.GetNewFileFlag() != 0)
        return;
    TRationLibProperty properties(GetConnection());
    const QUuid thisInstallation = QUuid::fromRfc4122(GetLocalID());
    if (properties.GetHasMergedGLJ() && properties.GetLocalGUID() == thisInstallation)
        return;
    if (GetGLJLib().ImportRationLibGLJ(*this, ResourceOrigin::NotLocal)) {
        properties.SetHasMergedGLJ(true);
        properties.SetLocalGUID(thisInstallation);
    }
}

std::optional<TKvRationLib::FoundRation> TKvRationLib::FindRation(const QString& code) const
{
    if (!IsConnected())
        return {};
    const auto parsed = ParseRationCode(code, m_codeLength, m_libType, CodeMessages::Show);
    const LibRation* ration = parsed ? m_book.FindByIDCode(parsed->code) : nullptr;
    if (!ration)
        return {};
    return FoundRation{parsed->text, ration->name, ration->unit};
}

TrlGLJListRecord* TKvRationLib::FindGLJByID(int id) const
{
    return m_resourcesById.FindRecord(id);
}

TrlGLJListRecord* TKvRationLib::FindGLJByCode(const QString& code) const
{
    return m_resources.Active() ? m_resources.Locate(u"Code", code) : nullptr;
}

TrlGLJListRecord* TKvRationLib::FindGLJByKey(QStringView key) const
{
    return FindByResourceKey(m_resources, key);
}

TrlCoelistRecord* TKvRationLib::FindCoefficient(int id) const
{
    return m_coefficientsById.FindRecord(id);
}

RationLibMachineRecord* TKvRationLib::FindMachine(QStringView key) const
{
    return FindByResourceKey(m_machines, key);
}

int TKvRationLib::AddListener(IRationLibListener* listener)
{
    const auto index = std::ranges::find(m_listeners, listener) - m_listeners.begin();
    if (index == std::ssize(m_listeners))
        m_listeners.push_back(listener);
    return static_cast<int>(index);
}

int TKvRationLib::RemoveListener(IRationLibListener* listener)
{
    const auto index = std::ranges::find(m_listeners, listener) - m_listeners.begin();
    return std::erase(m_listeners, listener) > 0 ? static_cast<int>(index) : -1;
}

TKvRationLib* TKvRationLibs::FindByTitle(const QString& title) const
{
    return FindIf([&](const TKvRationLib& library) { return SameText(library.Title(), title); });
}

bool TKvRationLibs::Refresh(const QString& fileName)
{
    TKvRationLib* library = FindByFileName(fileName);
    return library && library->Refresh();
}

TKvRationLibs& GetRationLibs()
{
    return Libraries::Current().Shared<TKvRationLibs>();
}

} // namespace kovalt
