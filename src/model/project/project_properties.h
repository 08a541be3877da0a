/*
 * Gives typed access to the settings of a project file, which are held in memory between
 * LoadProperties and SaveProperties. The macros generate a getter and setter for each plain key;
 * keys that need more, such as a callback or the removal of empty names, have hand-written ones.
 * Both caches share one dirty flag, which tells the project whether there is something to save.
 * For undo, a snapshot is taken before a change, ChangeSince reduces it to what differs, and Put
 * sets either side of it.
 */
#pragma once

#include "model/project/property_cache.h"
#include "platform/variant.h"

#include <QString>

#include <functional>

// GetName and SetName for the key "Name".
#define KOVALT_PROPERTY(Type, Name)                                                                                    \
    Type Get##Name() const                                                                                             \
    {                                                                                                                  \
        return Read<Type>(u"" #Name);                                                                                  \
    }                                                                                                                  \
    void Set##Name(const Type& value)                                                                                  \
    {                                                                                                                  \
        SetValue(u"" #Name, value);                                                                                    \
    }

// These go to m_floatValues, so GetValue and ValueExists do not see them, and a key of the same
// name in the other cache would be a separate value.
#define KOVALT_FLOAT_PROPERTY(Name)                                                                                    \
    double Get##Name() const                                                                                           \
    {                                                                                                                  \
        return GetFloatValue(u"" #Name);                                                                               \
    }                                                                                                                  \
    void Set##Name(double value)                                                                                       \
    {                                                                                                                  \
        SetFloatValue(u"" #Name, value);                                                                               \
    }

namespace kovalt {

/// The settings and descriptive data of a project file. They are read once, and written by SaveProperties.
/// A key that is absent reads as its default, or else as 0, false or nothing.
class TKvProjProperty
{
public:
    // Decides StaticBills and the count of openings at load.
    enum class FileKind { Ordinary, FixedBills };

    /// The keys whose change has consequences elsewhere.
    enum class Watched { BuildProjectName, BuildManageFeeFileID, IsCalcBuildManageFee, MachineBBFeeRate };

    // Call LoadProperties before reading anything; the getters look only at the caches.
    explicit TKvProjProperty(SqlDatabase& database);

    // Changes some values besides reading them, yet leaves the properties not dirty.
    void LoadProperties(FileKind kind);
    // Also fills in keys that must exist in a saved file, so more keys may be present afterwards
    // than before.
    void SaveProperties();
    bool IsDirty() const { return m_dirty; }
    // Drops only the flag. The changed values stay in the caches, and the next SaveProperties
    // writes them.
    void ClearDirty() { m_dirty = false; }

    /// The values as they stand, or some of them, for a change that may have to be taken back.
    struct Snapshot
    {
        // Two sets, one for each cache, because the same key name could stand in both.
        PropertyCache::Values values;
        PropertyCache::Values floatValues;
    };
    // Takes all keys. A step to be kept for long is better reduced by ChangeSince, which leaves
    // out the keys that did not change.
    Snapshot TakeSnapshot() const { return {m_values.Current(), m_floatValues.Current()}; }
    /// What changed since the snapshot: only the keys that read otherwise, as they read then and as they read now.
    struct Change
    {
        // Putting this back undoes the change, and putting the other one repeats it. If
        // UnitPriceMode went from 0 to 1, this side holds 0 and the other 1.
        Snapshot before;
        Snapshot after;
    };
    // Compares with the values at the time of the call, so it belongs after the last setter of the
    // change.
    Change ChangeSince(const Snapshot& snapshot) const;
    /// Sets the keys of the snapshot, and only those.
    void Put(const Snapshot& values);

    /// Called after the value was stored.
    std::function<void(Watched)> OnChange;

    /// Null when absent; writing null removes the key. Keys ignore case.
    Variant GetValue(QStringView key) const { return m_values.Value(key); }
    // The general way in, used by the generated setters. It raises the dirty flag only when the
    // cache reports a change, and it does not call OnChange.
    void SetValue(QStringView key, const Variant& value);
    // Ignores defaults: with LimitCaps unset this is false, although GetLimitCaps returns 5.
    bool ValueExists(QStringView key) const { return !GetValue(key).IsNull(); }
    // Knows no defaults either: an absent PeriodUnit gives empty text here, while GetPeriodUnit
    // gives 季.
    QString GetString(QStringView key) const { return GetValue(key).ToString(); }
    // Empty text is passed on as text and not as null, unlike in SetFeeTaxFile and
    // SetMtOrgPriceFile.
    void SetString(QStringView key, const QString& text) { SetValue(key, text); }
    // Rounded to five digits; an absent or unreadable value gives 0, since the table of defaults
    // is not consulted.
    double GetFloatValue(QStringView key) const;
    // Takes the value unrounded, so what is read back may differ from what was set.
    void SetFloatValue(QStringView key, double value);

    // Tells what LoadProperties was given, since it sets StaticBills on each load whatever the
    // file held.
    bool IsFixedBillsFile() const { return GetStaticBills() == 1; }
    // Writes the three period keys that are absent and marks the properties dirty if it changes
    // them; the getters would return the same defaults without it.
    void EnsurePeriodDefaults();

    QString GetBuildProjectName() const { return GetString(u"BuildProjectName"); }
    // This and the next three setters are written out because they report a change through
    // OnChange, which the generated ones do not.
    void SetBuildProjectName(const QString& name);
    int GetBuildManageFeeFileID() const { return Read<int>(u"BuildManageFeeFileID"); }
    void SetBuildManageFeeFileID(int id);
    bool GetIsCalcBuildManageFee() const { return Read<bool>(u"IsCalcBuildManageFee"); }
    void SetIsCalcBuildManageFee(bool calculated);
    double GetMachineBBFeeRate() const { return Read<double>(u"MachineBBFeeRate"); }
    void SetMachineBBFeeRate(double rate);

    // Only the exact text True counts. The generated bool getters are more lenient: they ignore
    // case and accept numbers other than 0.
    bool GetIsAlone() const { return GetString(u"IsAlone") == u"True"; }
    void SetIsAlone(bool alone) { SetValue(u"IsAlone", alone); }

    // An empty name removes the key.
    QString GetMtOrgPriceFile() const { return GetString(u"MtOrgPriceFile"); }
    void SetMtOrgPriceFile(const QString& fileName);
    QString GetFeeTaxFile() const { return GetString(u"FeeTaxFile"); }
    // SaveProperties derives ShortFeeTaxFile from this name, so the short name lags behind until
    // the next save.
    void SetFeeTaxFile(const QString& fileName);

    // How bills are priced and edited.
    KOVALT_PROPERTY(int, UnitPriceMode)
    KOVALT_PROPERTY(int, QuantityMode)
    KOVALT_PROPERTY(int, ExpressMode)
    KOVALT_PROPERTY(int, IsSelectExpressMode)
    KOVALT_PROPERTY(bool, AllowEditParent)
    KOVALT_PROPERTY(int, TilthCalcSta)
    KOVALT_PROPERTY(double, GroundManageCoe)
    KOVALT_PROPERTY(int, BianZhiYear)
    KOVALT_PROPERTY(int, ProjArea)
    KOVALT_PROPERTY(int, ProjectPhase)
    KOVALT_PROPERTY(bool, IsYangHu)

    // Bills handed out by an owner, and bidding on them.
    KOVALT_PROPERTY(int, StaticBills)
    KOVALT_PROPERTY(int, IsFinalData)
    KOVALT_PROPERTY(int, IsBidderFirstOpen)
    KOVALT_PROPERTY(int, IsAlreadyTender)
    KOVALT_PROPERTY(bool, IsTBFile)
    KOVALT_PROPERTY(bool, IsLimitBillsPrice)
    KOVALT_PROPERTY(int, LimitCaps)
    KOVALT_PROPERTY(int, LimitLower)
    KOVALT_PROPERTY(bool, DisLimitedPrice)
    KOVALT_PROPERTY(double, LimitedPercent)
    KOVALT_PROPERTY(bool, CanExportExcel)
    KOVALT_PROPERTY(double, FeeTenderXS)
    KOVALT_PROPERTY(double, GLJPriceXS)
    KOVALT_PROPERTY(bool, IsTenderEquipmentFee)
    KOVALT_PROPERTY(bool, IsTenderProfit)
    KOVALT_PROPERTY(bool, IsTenderTax)

    // Loan interest.
    KOVALT_PROPERTY(QString, BuildLoanTotalProportion)
    KOVALT_PROPERTY(int, BuildLoanCalcMode)
    KOVALT_PROPERTY(int, BuildLoanExpMode)
    KOVALT_PROPERTY(int, BuildLoanBaseMode)
    KOVALT_PROPERTY(int, BuildLoanBaseCalcMode)
    KOVALT_PROPERTY(int, BuildLoanIncludeBaseRsvFee)

    // Progressive fees and the reserve for rising prices.
    KOVALT_PROPERTY(Currency, CacheProgressiveBase1)
    KOVALT_PROPERTY(Currency, CacheProgressiveBase2)
    KOVALT_PROPERTY(bool, IsNewProgressiveFee)
    KOVALT_PROPERTY(bool, IsNewSiteConstruct)
    KOVALT_PROPERTY(bool, Is10_1_3_955)
    KOVALT_PROPERTY(int, BMFeeKey)
    KOVALT_PROPERTY(double, RaiseRateByYear)
    KOVALT_PROPERTY(double, RaiseYear)

    // Rates and prices.
    KOVALT_PROPERTY(bool, CalcHigherThan3K)
    KOVALT_PROPERTY(bool, CacheHigherThan3K)
    KOVALT_PROPERTY(bool, IsCalcSiteDisplaceIn50km)
    KOVALT_PROPERTY(bool, IsCalcGYFeeRate)
    KOVALT_PROPERTY(bool, ColdHighRates)
    KOVALT_PROPERTY(int, RemoteCalcModel)
    KOVALT_PROPERTY(double, RationPriceRatio)
    KOVALT_PROPERTY(double, CompositeRate)
    KOVALT_PROPERTY(double, FZFeeRate)
    KOVALT_PROPERTY(int, MtDataFileID)
    KOVALT_PROPERTY(bool, HasMergedGLJ)

    // Price differences by period.
    KOVALT_PROPERTY(QString, PeriodNumsStr)
    KOVALT_PROPERTY(int, PeriodCalcNo)
    KOVALT_PROPERTY(int, PeriodBeginNum)
    KOVALT_PROPERTY(QString, PeriodUnit)
    KOVALT_PROPERTY(bool, ShowPeriodQtyCoe)
    KOVALT_PROPERTY(double, RiseCoe_QY)
    KOVALT_PROPERTY(bool, CheckNegative)

    // What reports print.
    KOVALT_PROPERTY(int, ReportCodeType)
    KOVALT_PROPERTY(int, ReportIsTender)
    KOVALT_PROPERTY(QString, ReportBG)
    KOVALT_PROPERTY(QString, BudgetProjectName)
    KOVALT_PROPERTY(QString, BuildUnit)
    KOVALT_PROPERTY(QString, AuthorUnit)
    KOVALT_PROPERTY(QString, EditRange)
    KOVALT_PROPERTY(QString, Bidder)
    KOVALT_PROPERTY(QString, Author)
    KOVALT_PROPERTY(QString, AuthorCertificate)
    KOVALT_PROPERTY(QString, Checker)
    KOVALT_PROPERTY(QString, CheckUnit)
    KOVALT_PROPERTY(QString, Auditor)
    KOVALT_PROPERTY(QString, AuditorCertificate)
    KOVALT_PROPERTY(QString, ProjectLocation)
    KOVALT_PROPERTY(QString, ProjectNo)
    KOVALT_PROPERTY(QString, ProjectSummary)
    KOVALT_PROPERTY(QString, DesignUnit)
    KOVALT_PROPERTY(QString, GUID)
    KOVALT_PROPERTY(QString, DataFileNo)
    KOVALT_PROPERTY(QString, StartCode)
    KOVALT_PROPERTY(QString, EndCode)
    KOVALT_PROPERTY(QString, RoadLevel)
    KOVALT_PROPERTY(QString, RoadWidth)
    KOVALT_PROPERTY(DateTime, EditDate)
    KOVALT_PROPERTY(DateTime, CheckDate)

    // The tenderee and the bidder.
    KOVALT_PROPERTY(QString, ZhaoBiaoRen)
    KOVALT_PROPERTY(QString, ZhaoBiaoRenRepresentative)
    KOVALT_PROPERTY(QString, ZhaoBiaoAgent)
    KOVALT_PROPERTY(QString, ZhaoBiaoRange)
    KOVALT_PROPERTY(QString, ZhaoBiaoCalendarDay)
    KOVALT_PROPERTY(QString, TouBiaoRen)
    KOVALT_PROPERTY(QString, TouBiaoRenRepresentative)
    KOVALT_PROPERTY(QString, TouBiaoRenCertificate)
    KOVALT_PROPERTY(QString, TouBiaoCalendarDay)
    KOVALT_PROPERTY(QString, TouBiaoDownRate)
    KOVALT_PROPERTY(QString, TouBiaoQuoteNote)
    KOVALT_PROPERTY(QString, TouBiaoQualityCommitment)
    KOVALT_PROPERTY(QString, TouBiaoDeposit)
    KOVALT_PROPERTY(QString, TouBiaoProjectManager)
    KOVALT_PROPERTY(QString, TouBiaoProjectManagerCertificate)

    // Kept as numbers, in a table of their own.
    KOVALT_FLOAT_PROPERTY(WinterIncFeeRate)
    KOVALT_FLOAT_PROPERTY(RainySeasonIncFeeRate)
    KOVALT_FLOAT_PROPERTY(NightIncFeeRate)
    KOVALT_FLOAT_PROPERTY(LvHuaBuZhuFeeRate)
    KOVALT_FLOAT_PROPERTY(RoadLength)
    KOVALT_FLOAT_PROPERTY(LinShiYongGong)

private:
    /// Defined for bool, int, double, Currency, DateTime and QString.
    template <typename T>
    T Read(QStringView key) const;

    // The value and key must be paired as in the table of watched keys that Put uses, or a setter
    // and an undo would report different things for the same key.
    void SetWatched(Watched watched, QStringView key, const Variant& value);

    // Holds the watched keys too, which is why Put compares those in this cache alone.
    PropertyCache m_values;
    // Reached only through the float getters and setters, loading, saving and snapshots.
    PropertyCache m_floatValues;
    // Raised by a change in either cache and never lowered by undoing it: setting a value and then
    // restoring it leaves this true. Only loading, saving and ClearDirty reset it.
    bool m_dirty = false;
};

} // namespace kovalt

#undef KOVALT_PROPERTY
#undef KOVALT_FLOAT_PROPERTY
