/*
 * Reads and writes project settings through two caches, one for general values and one for
 * floating-point numbers. Typed getters pass through Read, which puts in a default for a blank
 * value and converts the result; setters change the cache and raise one shared dirty flag.
 * LoadProperties must run first and also adjusts some values, and nothing reaches the tables
 * before SaveProperties. Changes to a few watched keys are reported through OnChange, both by
 * their own setters and by Put.
 */
#include "model/project/project_properties.h"

#include "foundation/files/file_names.h"
#include "foundation/numbers/rounding.h"
#include "platform/number_format.h"
#include "platform/strings.h"

#include <QDate>

namespace kovalt {
namespace {

constexpr int kFloatDigits = 5;
// Stands in for the count of openings when the bills are final data; see LoadProperties.
constexpr int kOpenCountOfFinalData = 1024;

struct Default
{
    QStringView key;
    QStringView text;
};

// Kept as text and converted to whatever type is asked for: an unset LimitCaps reads as the number
// 5, an unset CalcHigherThan3K as true. Only Read and EnsurePeriodDefaults look here; GetValue and
// GetString do not.
constexpr Default kDefaults[] = {
    {u"BuildLoanTotalProportion", u"70"},
    {u"CalcHigherThan3K", u"True"},
    {u"LimitCaps", u"5"},
    {u"LimitLower", u"5"},
    {u"CanExportExcel", u"True"},
    {u"ReportIsTender", u"1"},
    {u"BMFeeKey", u"1"},
    {u"FeeTenderXS", u"1"},
    {u"GLJPriceXS", u"1"},
    {u"IsTenderEquipmentFee", u"True"},
    {u"IsTenderProfit", u"True"},
    {u"ProjectPhase", u"12"},
    {u"PeriodNumsStr", u"1,2,3,4,5,6,7,8,9,10,11,12"},
    {u"PeriodCalcNo", u"99"},
    {u"PeriodBeginNum", u"1"},
    {u"PeriodUnit", u"季"},
};

// Report templates query these by name, so a saved file has them even when nobody has set them.
constexpr QStringView kAlwaysStoredTexts =
    u"BudgetProjectName BuildUnit AuthorUnit EditRange Bidder Author AuthorCertificate Checker CheckUnit Auditor "
    u"AuditorCertificate BuildProjectName ProjectLocation ProjectNo ProjectSummary DesignUnit GUID ZhaoBiaoRen "
    u"ZhaoBiaoRenRepresentative ZhaoBiaoAgent ZhaoBiaoRange ZhaoBiaoCalendarDay TouBiaoRen TouBiaoRenRepresentative "
    u"TouBiaoRenCertificate TouBiaoCalendarDay TouBiaoDownRate TouBiaoQuoteNote TouBiaoQualityCommitment "
    u"TouBiaoDeposit TouBiaoProjectManager TouBiaoProjectManagerCertificate BuildLoanTotalProportion";
constexpr QStringView kAlwaysStoredNumbers =
    u"UnitPriceMode QuantityMode IsAlreadyTender IsSelectExpressMode BuildLoanCalcMode BuildLoanExpMode "
    u"BuildLoanBaseMode BuildLoanBaseCalcMode BuildLoanIncludeBaseRsvFee CompositeRate CacheProgressiveBase1 "
    u"CacheProgressiveBase2 BuildManageFeeFileID RaiseRateByYear RaiseYear FZFeeRate MachineBBFeeRate";
constexpr QStringView kAlwaysStoredFlags = u"CalcHigherThan3K CacheHigherThan3K IsNewProgressiveFee Is10_1_3_955 "
                                           u"IsNewSiteConstruct IsCalcBuildManageFee IsCalcGYFeeRate";
constexpr QStringView kAlwaysStoredFloats =
    u"WinterIncFeeRate RainySeasonIncFeeRate NightIncFeeRate LvHuaBuZhuFeeRate RoadLength LinShiYongGong";

struct WatchedKey
{
    TKvProjProperty::Watched watched;
    QStringView key;
};

// Put finds the watched keys through this table. A new Watched value needs an entry here as well
// as a setter that uses SetWatched, or restoring a snapshot would not report it.
constexpr WatchedKey kWatchedKeys[] = {
    {TKvProjProperty::Watched::BuildProjectName, u"BuildProjectName"},
    {TKvProjProperty::Watched::BuildManageFeeFileID, u"BuildManageFeeFileID"},
    {TKvProjProperty::Watched::IsCalcBuildManageFee, u"IsCalcBuildManageFee"},
    {TKvProjProperty::Watched::MachineBBFeeRate, u"MachineBBFeeRate"},
};

// Empty text counts as absent, so an emptied PeriodUnit reads as 季 again.
bool IsBlank(const Variant& value)
{
    const auto* text = value.GetIf<QString>();
    return value.IsNull() || (text && text->isEmpty());
}

// The comparison is exact although stored keys ignore case, so a key must be spelled as in the
// table to get its default.
Variant DefaultOf(QStringView key)
{
    const auto* found = std::ranges::find(kDefaults, key, &Default::key);
    return found == std::end(kDefaults) ? Variant{} : Variant(found->text);
}

Variant NullIfEmpty(const QString& text)
{
    return text.isEmpty() ? Variant{} : Variant(text);
}

// A damaged value reads like an absent one: it must not keep the project from opening.
template <typename T>
T Convert(const Variant& value)
{
    // Null unless the value is text; values of other types use the variant's own conversion. As a
    // bool, "TRUE" and "2" read as true, "0" and "abc" as false.
    const auto* text = value.GetIf<QString>();
    if constexpr (std::is_same_v<T, QString>)
        return value.ToString();
    else if constexpr (std::is_same_v<T, bool>)
        return text ? text->compare(u"True", Qt::CaseInsensitive) == 0 || StrToFloatDef(*text, 0) != 0 : value.ToBool();
    else if constexpr (std::is_same_v<T, int>)
        return text ? StrToIntDef(*text, 0) : value.ToInt();
    else if constexpr (std::is_same_v<T, double>)
        return text ? static_cast<double>(StrToFloatDef(*text, 0)) : value.ToDouble();
    else if constexpr (std::is_same_v<T, Currency>)
        return text ? Currency::TryParse(*text).value_or(Currency{}) : value.ToCurrency();
    else
        return text ? DateTime::TryParse(*text).value_or(DateTime{}) : value.ToDateTime();
}

} // namespace

// A blank value without a default stays null, which Convert turns into the zero or empty value of
// T.
template <typename T>
T TKvProjProperty::Read(QStringView key) const
{
    const Variant value = GetValue(key);
    return Convert<T>(IsBlank(value) ? DefaultOf(key) : value);
}

// The template is defined only in this source file, so a getter of another type needs its
// instantiation here, or it will not link.
template bool TKvProjProperty::Read(QStringView) const;
template int TKvProjProperty::Read(QStringView) const;
template double TKvProjProperty::Read(QStringView) const;
template Currency TKvProjProperty::Read(QStringView) const;
template DateTime TKvProjProperty::Read(QStringView) const;
template QString TKvProjProperty::Read(QStringView) const;

TKvProjProperty::TKvProjProperty(SqlDatabase& database)
    : m_values(database, u"ProjProperty"_s)
    , m_floatValues(database, u"ProjFloatProperty"_s)
{
}

// Besides reading the tables, this brings some values into line: the year is filled in once, and
// StaticBills always follows the kind passed in.
void TKvProjProperty::LoadProperties(FileKind kind)
{
    m_values.Load();
    m_floatValues.Load();

    if (!ValueExists(u"BianZhiYear"))
        SetBianZhiYear(QDate::currentDate().year());
    // Express mode 1 is forced at each load unless IsSelectExpressMode is 1.
    if (GetIsSelectExpressMode() != 1)
        SetExpressMode(1);

    const bool fixedBills = kind == FileKind::FixedBills;
    SetStaticBills(fixedBills ? 1 : 0);
    // The value counts the openings of a fixed-bills file: absent becomes 1, and 3 becomes 4.
    // Final data is set to 1024 each time, and an ordinary file to 0.
    if (!fixedBills)
        SetIsBidderFirstOpen(0);
    else
        SetIsBidderFirstOpen(GetIsFinalData() == 1 ? kOpenCountOfFinalData : GetIsBidderFirstOpen() + 1);

    // The adjustments above do not make the project modified, but they stay in the cache and go
    // out with the next save.
    m_dirty = false;
}

void TKvProjProperty::SaveProperties()
{
    // Reading and setting the same key stores its default: an absent BuildLoanTotalProportion is
    // written as 70, the other absent texts as empty.
    for (const QStringView key : kAlwaysStoredTexts.split(u' '))
        SetValue(key, Read<QString>(key));
    for (const QStringView key : kAlwaysStoredNumbers.split(u' ')) {
        // Only absent numbers are filled in; an existing value is not converted, unlike the texts
        // and flags.
        if (!ValueExists(key))
            SetValue(key, 0);
    }
    for (const QStringView key : kAlwaysStoredFlags.split(u' '))
        SetValue(key, Read<bool>(key));
    for (const QStringView key : kAlwaysStoredFloats.split(u' '))
        SetFloatValue(key, GetFloatValue(key));
    // A ratio of zero is stored as no key at all.
    if (GetRationPriceRatio() == 0)
        SetValue(u"RationPriceRatio", {});
    // Derived from FeeTaxFile at each save, so a value set by hand would be overwritten.
    SetValue(u"ShortFeeTaxFile", NullIfEmpty(ExtractFileTitle(GetFeeTaxFile())));

    m_values.Save();
    m_floatValues.Save();
    // Cleared only after both caches were saved; if one throws, the properties still count as
    // dirty.
    m_dirty = false;
}

TKvProjProperty::Change TKvProjProperty::ChangeSince(const Snapshot& snapshot) const
{
    auto [values, valuesNow] = m_values.ChangeSince(snapshot.values);
    auto [floats, floatsNow] = m_floatValues.ChangeSince(snapshot.floatValues);
    return {.before = {std::move(values), std::move(floats)}, .after = {std::move(valuesNow), std::move(floatsNow)}};
}

// Both caches are filled before the first callback, so a handler sees the whole restored state.
// Each watched key is compared with its earlier value and reported only if it differs.
void TKvProjProperty::Put(const Snapshot& values)
{
    std::vector<Variant> watchedBefore;
    for (const WatchedKey& entry : kWatchedKeys)
        watchedBefore.push_back(GetValue(entry.key));
    m_dirty |= m_values.Put(values.values);
    m_dirty |= m_floatValues.Put(values.floatValues);
    if (!OnChange)
        return;
    for (std::size_t i = 0; i < std::size(kWatchedKeys); ++i) {
        if (GetValue(kWatchedKeys[i].key) != watchedBefore[i])
            OnChange(kWatchedKeys[i].watched);
    }
}

// Never calls OnChange, not even for a watched key; those must go through their own setters.
void TKvProjProperty::SetValue(QStringView key, const Variant& value)
{
    m_dirty |= m_values.Set(key, value);
}

// Rounds only the reading. SaveProperties writes the rounded reading back for the keys in
// kAlwaysStoredFloats.
double TKvProjProperty::GetFloatValue(QStringView key) const
{
    return RoundToDigits(Convert<double>(m_floatValues.Value(key)), kFloatDigits);
}

void TKvProjProperty::SetFloatValue(QStringView key, double value)
{
    m_dirty |= m_floatValues.Set(key, value);
}

// Stores the defaults, so that code reading the raw values finds them too. A key that holds empty
// text is left alone.
void TKvProjProperty::EnsurePeriodDefaults()
{
    for (const QStringView key : {u"PeriodNumsStr", u"PeriodBeginNum", u"PeriodUnit"}) {
        if (!ValueExists(key))
            SetValue(key, DefaultOf(key));
    }
}

void TKvProjProperty::SetWatched(Watched watched, QStringView key, const Variant& value)
{
    const bool changed = m_values.Set(key, value);
    m_dirty |= changed;
    // Setting the value it already has reports nothing, which also ends a chain of handlers that
    // set the same value again.
    if (changed && OnChange)
        OnChange(watched);
}

void TKvProjProperty::SetBuildProjectName(const QString& name)
{
    SetWatched(Watched::BuildProjectName, u"BuildProjectName", name);
}

void TKvProjProperty::SetBuildManageFeeFileID(int id)
{
    SetWatched(Watched::BuildManageFeeFileID, u"BuildManageFeeFileID", id);
}

void TKvProjProperty::SetIsCalcBuildManageFee(bool calculated)
{
    SetWatched(Watched::IsCalcBuildManageFee, u"IsCalcBuildManageFee", calculated);
}

void TKvProjProperty::SetMachineBBFeeRate(double rate)
{
    SetWatched(Watched::MachineBBFeeRate, u"MachineBBFeeRate", rate);
}

void TKvProjProperty::SetMtOrgPriceFile(const QString& fileName)
{
    SetValue(u"MtOrgPriceFile", NullIfEmpty(fileName));
}

void TKvProjProperty::SetFeeTaxFile(const QString& fileName)
{
    SetValue(u"FeeTaxFile", NullIfEmpty(fileName));
}

} // namespace kovalt
