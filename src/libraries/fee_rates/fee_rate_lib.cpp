/*
 * Keeps a fee rate file open as a working database with four record tables and a set of
 * properties, shares its values with listeners, and writes it back. An edit travels in stages:
 * record changes wait in the tables, ApplyChanges saves them to the working database, and Save or
 * SaveAs writes that to the file. Properties skip the first stage, as they go straight to the
 * database. Two members track how far the file lags behind: m_fileIsBehind and the change count of
 * the last write.
 */
#include "libraries/fee_rates/fee_rate_lib.h"

#include "data/archive/file_probes.h"
#include "data/schema/upgrades.h"
#include "foundation/settings/config_info.h"
#include "foundation/settings/version.h"
#include "libraries/fee_rates/fee_defaults.h"
#include "libraries/libraries.h"
#include "libraries/library_files.h"
#include "platform/log.h"
#include "platform/strings.h"

#include <algorithm>

namespace kovalt {
namespace {

const QString kCompositeRate = u"CompositeRate"_s;
const QString kColdHighRates = u"ColdHighRates"_s;
const QString kRationPriceRatio = u"RationPriceRatio"_s;
// Files of an older version than this are marked for the rounding in RoundLegacyValues.
constexpr QStringView kDoublePrecisionVersion = u"10.0.1.3";

double FactorOf(const Variant& value)
{
    // An unset factor reads as 1, which changes nothing in a product; plain conversion would not
    // tell it from a real 0.
    return value.ToString().isEmpty() ? 1 : value.ToDouble();
}

} // namespace

double TKvFeeRateProperty::GetCompositeRate() const
{
    return FactorOf(m_table.GetValue(kCompositeRate));
}

void TKvFeeRateProperty::SetCompositeRate(double rate)
{
    m_table.SetValue(kCompositeRate, rate);
}

bool TKvFeeRateProperty::GetColdHighRates() const
{
    const Variant value = m_table.GetValue(kColdHighRates);
    // An unset property counts as off.
    return !value.ToString().isEmpty() && value.ToBool();
}

void TKvFeeRateProperty::SetColdHighRates(bool on)
{
    m_table.SetValue(kColdHighRates, on);
}

double TKvFeeRateProperty::GetRationPriceRatio() const
{
    return FactorOf(m_table.GetValue(kRationPriceRatio));
}

void TKvFeeRateProperty::SetRationPriceRatio(const Variant& ratio)
{
    // Takes a Variant and not a double, so that an empty value can be stored too; it then reads as
    // 1.
    m_table.SetValue(kRationPriceRatio, ratio);
}

TKvFeeRateLib::TKvFeeRateLib()
    : m_fees(u"Fees"_s)
    , m_params(u"FeeParams"_s)
    , m_crossBlocks(u"FeeCrossBlock"_s)
    , m_stdCache(u"FeesStdCache"_s)
{
    m_archiver.OnTitleChanged = [this] {
        // The loop runs over a copy, so a listener may add or remove listeners during the call
        // without upsetting the iteration.
        for (IKvSharedLibListener* listener : std::vector(m_listeners))
            listener->SharedFileTitleChanged();
    };
}

TKvFeeRateLib::~TKvFeeRateLib() = default;

bool TKvFeeRateLib::Open(const QString& fileName)
{
    return Load(fileName, Use::File);
}

bool TKvFeeRateLib::Load(const QString& fileName, Use use)
{
    try {
        // The template gets neither a backup copy nor an entry among the open files.
        if ((!IsFeeRateFile(fileName) && !IsDamagedDataFile(fileName)) || !m_archiver.SetFileName(fileName) ||
            !(use == Use::Template ? m_archiver.Open() : m_archiver.OpenFile()))
            return false;
        // The version is read before the upgrade below, so that it is the one the file came with.
        m_hasLegacyValues = CompareVersionText(m_archiver.GetFileVersion(), kDoublePrecisionVersion) < 0;
        // Counted before the upgrade, so that rows which the upgrade changes make the file count
        // as modified.
        m_changesInFile = GetConnection().TotalChanges();
        UpgradeFeeRateFile(m_archiver);
        for (TlmDataSet* table : std::initializer_list<TlmDataSet*>{&m_fees, &m_params, &m_crossBlocks, &m_stdCache})
            OpenLibraryTable(*table, GetConnection());
        m_properties.SetConnection(&GetConnection());
        return true;
    } catch (const Error& error) {
        // Only errors thrown on the way are logged; a file turned down by the checks above gives
        // false without an entry.
        LogError(u"%1: %2"_s.arg(fileName, error.Message()));
        return false;
    }
}

bool TKvFeeRateLib::CreateFromTemplate(const QString& fileName, const QString& title, const Preparation& prepare)
{
    if (!Load(GetConfigInfo().GetFeeRateFileTemplateFile(), Use::Template))
        return false;
    // From here on the loaded template serves as the new file. Its rates are all replaced below,
    // so there is nothing old left to round.
    m_archiver.MarkFirstSave();
    m_hasLegacyValues = false;
    SetTitle(title);
    FillFeeParamDefaults(m_params);
    FillDefaultFees();
    // Runs after the defaults and before the first save, so the caller can override any of them
    // and the file already contains the result.
    if (prepare)
        prepare(*this);
    // Load skipped OpenFile for the template, so it is called now, once the file exists under its
    // own name.
    return SaveAs(fileName) && m_archiver.OpenFile();
}

void TKvFeeRateLib::FillDefaultFees()
{
    m_fees.DeleteAll();
    for (const DefaultFeeKind& kind : DefaultFeeKinds()) {
        m_fees.AddRecord([&](FeeRecord& row) {
            row.SetCode(kind.code);
            row.SetName(kind.name.toString());
            for (const FloatColumn column : FeeRecord::RateColumns()) {
                // The sum columns are left unset; only the single rates start at 0.
                if (!FeeRecord::IsSumColumn(column))
                    row.Set(column, 0);
            }
        });
    }
}

bool TKvFeeRateLib::IsModified() const
{
    return m_fileIsBehind || HasUnappliedChanges();
}

// The properties are written by SQL, so the working database tells of them.
bool TKvFeeRateLib::HasUnappliedChanges() const
{
    // The last test also stays true after the tables are saved, since saving rows raises the
    // count. Only MarkWritten brings the two numbers together again.
    return m_fees.HasChanges() || m_params.HasChanges() || m_crossBlocks.HasChanges() || m_stdCache.HasChanges() ||
           GetConnection().TotalChanges() != m_changesInFile;
}

void TKvFeeRateLib::ApplyChanges()
{
    // The revision rises once per written state: the first call with changes finds the flag false
    // and counts up, and further calls find it true until MarkWritten resets it.
    if (HasUnappliedChanges() && !std::exchange(m_fileIsBehind, true))
        m_archiver.IncRevision();
    m_fees.Save();
    m_params.Save();
    m_crossBlocks.Save();
    m_stdCache.Save();
}

void TKvFeeRateLib::MarkWritten()
{
    m_fileIsBehind = false;
    // Must be taken after the write, so that everything up to now counts as being in the file.
    m_changesInFile = GetConnection().TotalChanges();
}

bool TKvFeeRateLib::Save()
{
    ApplyChanges();
    // Without changes nothing is written and the result is true. After a failed write the flag
    // stays set, so the next Save tries again even without a new edit.
    if (m_fileIsBehind && m_archiver.SaveChecked())
        MarkWritten();
    return !m_fileIsBehind;
}

bool TKvFeeRateLib::SaveAs(const QString& fileName)
{
    ApplyChanges();
    m_archiver.SetNewFileFlag(0);
    // Unlike Save, this writes even when nothing has changed, because the target is another file.
    if (!m_archiver.SaveAs(fileName))
        return false;
    MarkWritten();
    return true;
}

void TKvFeeRateLib::AddListener(IKvSharedLibListener* listener)
{
    // Adding a listener twice has no effect, so it is told once per change. The pointers are not
    // owned: a listener has to remove itself before it is destroyed.
    if (std::ranges::count(m_listeners, listener) == 0)
        m_listeners.push_back(listener);
}

void TKvFeeRateLib::RemoveListener(IKvSharedLibListener* listener)
{
    std::erase(m_listeners, listener);
}

void TKvFeeRateLib::SetSharedValue(const SharedFeeChange& change)
{
    // Stored first, so that a listener which reads the library during the call finds the new
    // value.
    Store(change);
    for (IKvSharedLibListener* listener : std::vector(m_listeners))
        listener->SharedValueChanged(change);
}

void TKvFeeRateLib::Store(const SharedFeeChange& change)
{
    const auto copy = [&](TlmDataRecord& row) {
        const RecordEdit edit(row);
        CopyFeeRow(row, *change.row);
    };
    // The subject decides which part of the change counts: the four table subjects need a row, of
    // the record type that belongs to the subject because of the casts, and the three properties
    // use `value`.
    switch (change.subject) {
    case SharedFeeChange::Subject::Fees:
        StoreFeeKind(m_fees, static_cast<const FeeRecord&>(*change.row));
        break;
    case SharedFeeChange::Subject::FeesStdCache:
        StoreFeeKind(m_stdCache, static_cast<const FeeRecord&>(*change.row));
        break;
    case SharedFeeChange::Subject::FeeParams:
        // A parameter that is missing here is passed over, whereas a missing cross block is added
        // below.
        if (FeeParamRecord* row = m_params.Locate(u"ID;MinorID", change.row->GetValues(u"ID;MinorID")))
            copy(*row);
        break;
    case SharedFeeChange::Subject::FeeCrossBlock:
        if (CrossBlockRecord* row = m_crossBlocks.Locate(u"ParamID;BlockID", change.row->GetValues(u"ParamID;BlockID")))
            copy(*row);
        else
            m_crossBlocks.AddRecord(copy);
        break;
    case SharedFeeChange::Subject::CompositeRate:
        m_properties.SetCompositeRate(change.value.ToDouble());
        break;
    case SharedFeeChange::Subject::ColdHighRates:
        m_properties.SetColdHighRates(change.value.ToBool());
        break;
    case SharedFeeChange::Subject::RationPriceRatio:
        m_properties.SetRationPriceRatio(change.value);
        break;
    }
}

void TKvFeeRateLib::RoundLegacyValues()
{
    // The flag is cleared as it is read, so the rates are rounded at most once per load.
    if (!std::exchange(m_hasLegacyValues, false))
        return;
    for (FeeRecord& kind : m_fees.Records())
        kind.RoundLegacyRates();
    // Goes to the working database only; the file follows with the next Save.
    m_fees.Save();
}

void TKvFeeRateLib::FillStdCacheFromFees()
{
    // A cache that already has rows is left as it is, even where its rates differ from the fees.
    if (m_stdCache.RecordCount() > 0)
        return;
    for (const FeeRecord& kind : m_fees.Records())
        StoreFeeKind(m_stdCache, kind);
    m_stdCache.Save();
}

int TKvFeeRateLibs::NewFile(const QString& fileName, const QString& title, const TKvFeeRateLib::Preparation& prepare)
{
    auto file = std::make_unique<TKvFeeRateLib>();
    // The list takes ownership only after the file was created; on failure the object is destroyed
    // here and the caller gets kNoFileHandle.
    return file->CreateFromTemplate(fileName, title, prepare) ? Add(std::move(file)) : kNoFileHandle;
}

TKvFeeRateLibs& GetFeeRateLibs()
{
    return Libraries::Current().Shared<TKvFeeRateLibs>();
}

} // namespace kovalt
