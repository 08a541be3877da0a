#pragma once

#include "data/tree/id_tree.h"
#include "model/price_differences/price_diff_records.h"

#include <QMetaObject>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace kovalt {

class TKvProject;

enum class CalculatedPeriods { None = 0, LastShown = -1, Shown = -2, All = 99 };
/// What the risk range of petrol is applied to.
enum class RemoteBase { Freight = 0, PetrolPrice = 1 };

/// What the options dialog edits.
struct PeriodSettings
{
    QString unit;
    int beginNumber = 1;
    std::vector<int> shown;
    CalculatedPeriods calculated = CalculatedPeriods::All;
    bool showQuantityCoe = false;
    double risePercent = 0;
    RemoteBase remoteBase = RemoteBase::Freight;
};

/// Compensation for prices that change during construction: on what each period consumes, and on the petrol that
/// hauling from outside yards burns. Its own three tables are not in the undo history.
class TKvPriceDiffData
{
public:
    explicit TKvPriceDiffData(TKvProject& project);
    ~TKvPriceDiffData();
    Q_DISABLE_COPY_MOVE(TKvPriceDiffData)

    void Open();
    bool IsModified() const;
    void Save();

    /// For the periods that the settings name. Brings the working database up to date first.
    void CalculatePriceDiff();

    /// Those that are shown.
    std::vector<int> Periods() const;
    /// By how much freight rises, as a fraction, for each yuan of the petrol price.
    double RiseCoe() const;
    /// Whether falling prices are left uncompensated.
    bool CheckNegative() const;
    void SetCheckNegative(bool on);
    PeriodSettings Settings() const;
    /// False, after a hint, when no period is to be shown.
    bool ApplySettings(const PeriodSettings& settings);
    /// The options dialog opens: what CancelGradesAndPlaces goes back to.
    void KeepGradesAndPlaces();
    /// Drops the edits of grades and yards since the last calculation or save, and the grades given to resources
    /// since KeepGradesAndPlaces.
    void CancelGradesAndPlaces();

    // Typing into these views is the whole edit. They exist from Open on.
    TlmDataView& lmvBills() const { return *m_billsView; }
    /// The bills of lmvBills as the bills page has them, through imports and edits alike.
    TlmIDTree& BillsTree() { return m_billsTree; }
    RecordView<TKvProjectGLJRecord>& lmvOnSite() const { return *m_onSiteView; }
    /// For choosing a resource to haul, and for giving resources their grades.
    RecordView<TKvProjectGLJRecord>& lmvResourceChoice() const { return *m_choiceView; }
    RecordTable<RemoteRecord>& lmsRemote() { return m_remote; }
    RecordView<RemoteRecord>& lmvRemote() { return m_remoteView; }
    RecordView<FreightGradeRecord>& lmvGrades() { return m_gradesView; }
    RecordView<PlaceRecord>& lmvPlaces() { return m_placesView; }
    void ApplyDisplayFormats();
    /// Lists the resources that are in use now.
    void RefreshViews();
    void SetBasePriceFilter(bool hideZero);

    /// Gives that row of lmvRemote, or a new one after the last, the current resource of lmvResourceChoice.
    void AssignRemoteResource(int row);
    // Both for the current row.
    void DeleteRemoteRow();
    void DeletePlace();
    QString GetPlaceName(int id) const;
    /// -1 when there is none.
    int FindPlaceID(const QString& name) const;
    QStringList GetPlaceNames() const;
    static QStringList GradeNames();

private:
    void OpenBillsView();
    void LinkToBills();
    void OpenResourceViews();
    void InstallRemoteRules();
    void InstallPlaceRules();
    void AddDefaultGrades();
    void OnSiteValueChanged(TlmValue value);
    void RemoteValueChanged(TlmValue value);
    void CheckHauledQuantity(const RemoteRecord& row) const;

    std::vector<int> PeriodsToCalculate() const;
    void CalculatePeriod(int period);
    void UpdateOnSiteDiff(TKvProjectGLJRecord& resource, int period) const;
    void RemotePriceDiff(RemoteRecord& row, int period) const;

    TKvProject& m_project;
    RecordTable<FreightGradeRecord> m_grades;
    RecordTable<PlaceRecord> m_places;
    RecordTable<RemoteRecord> m_remote;
    RecordView<FreightGradeRecord> m_gradesView;
    RecordView<PlaceRecord> m_placesView;
    RecordView<RemoteRecord> m_remoteView;
    std::unique_ptr<TlmDataView> m_billsView;
    TlmIDTree m_billsTree;
    QMetaObject::Connection m_followingBills;
    std::unique_ptr<RecordView<TKvProjectGLJRecord>> m_onSiteView;
    std::unique_ptr<RecordView<TKvProjectGLJRecord>> m_choiceView;
    std::vector<std::pair<int, std::optional<int>>> m_savedGrades;
    bool m_hideZeroBasePrice = false;
};

} // namespace kovalt
