/*
 * Opens, saves and calculates a project's price differences. A calculation saves the project
 * first, then takes each chosen period in turn: it clears the old results, gathers the consumption
 * anew, prices the resources from it and prices the haul rows from their own quantities. Settings
 * live in the project properties, resource results in the resource records, and grades, yards and
 * haul rows in three tables owned here. Open has to come before a calculation, which ends by
 * refiltering views that Open creates.
 */
#include "model/price_differences/price_diff_data.h"

#include "data/history/operation_manager.h"
#include "data/provider/table_provider.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/numbers/rounding.h"
#include "foundation/settings/version.h"
#include "model/price_differences/period_consumption.h"
#include "model/price_differences/price_diff_rules.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/resources/project_glj.h"
#include "platform/number_format.h"
#include "platform/strings.h"

#include <numeric>

namespace kovalt {
namespace {

using Resource = TKvProjectGLJRecord;

constexpr QStringView kQuantityCoeVersion = u"9.1.0.93";
constexpr QStringView kPetrolKey = u"3003002;汽油;92号;kg";
constexpr double kDefaultRiseCoe = 0.16;
constexpr int kRiseCoeDigits = 4;
constexpr int kQuantityDigits = 3;

// One period announces four long steps and two short ones, 4 × 20 + 2 × 10 = 100. Adding or
// removing a step in CalculatePeriod changes this sum.
constexpr int kProgressPerPeriod = 100;
constexpr int kLongStep = 20;
constexpr int kShortStep = 10;

PriceFalls FallsOf(const TKvPriceDiffData& data)
{
    return data.CheckNegative() ? PriceFalls::Ignored : PriceFalls::Count;
}

RemoteBase RemoteBaseOf(const TKvProjProperty& property)
{
    // A stored number other than 0 counts as PetrolPrice.
    return property.GetRemoteCalcModel() == 0 ? RemoteBase::Freight : RemoteBase::PetrolPrice;
}

// Three distances, each at its own price, times the grade's rate: distances 10, 5 and 0 at prices
// 0.6, 0.8 and 1 give 6 + 4 + 0 = 10, and a rate of 1.1 makes it 11. Without a grade or a yard the
// freight is 0.
double PlainFreight(const FreightGradeRecord* grade, const PlaceRecord* place)
{
    if (!grade || !place)
        return 0;
    const Extended freight = place->Distance1() * grade->Price1().ToExtended() +
                             place->Distance2() * grade->Price2().ToExtended() +
                             place->Distance3() * grade->Price3().ToExtended();
    return static_cast<double>(freight * grade->MZRate());
}

} // namespace

// The class declares the tables ahead of their views, and this order matters: each view's
// initializer adds an index to its table and needs the name of that index.
TKvPriceDiffData::TKvPriceDiffData(TKvProject& project)
    : m_project(project)
    , m_grades(u"GLJCategory"_s)
    , m_places(u"Place"_s)
    , m_remote(u"Remote"_s)
    , m_gradesView(m_grades, m_grades.AddIndex(u"idxID", u"ID")->Name())
    , m_placesView(m_places, m_places.AddIndex(u"idxID", u"ID")->Name())
    , m_remoteView(m_remote, m_remote.AddIndex(u"idxID", u"ID")->Name())
{
    InstallRemoteRules();
    InstallPlaceRules();
}

TKvPriceDiffData::~TKvPriceDiffData()
{
    // The connection is made with a lambda that holds `this` and no receiver object, so Qt would
    // not drop it by itself when this object goes.
    QObject::disconnect(m_followingBills);
}

void TKvPriceDiffData::Open()
{
    m_project.Property().EnsurePeriodDefaults();
    TProjectGLJ& resources = m_project.ProjectGLJ();
    // Both conditions must hold before the coefficients are reset: the file is older than that
    // version, and no resource has a coefficient of 1. One such resource is enough to leave them
    // as they are.
    if (CompareVersionText(m_project.BaseData().StoredFileVersion(), kQuantityCoeVersion) < 0 &&
        !resources.lmsProjectGLJ().Locate(u"PeriodQtyCoe", 1))
        resources.ResetPeriodQtyCoe();

    for (TlmDataView* view : std::initializer_list<TlmDataView*>{&m_gradesView, &m_placesView, &m_remoteView}) {
        OpenTable(*view->DataSet(), m_project.GetConnection(), view->DataSet()->Name());
        view->Open();
    }
    // Tested after loading, since before it a table with stored grades would look empty too.
    if (m_grades.RecordCount() == 0)
        AddDefaultGrades();
    resources.FillCategoryIDs();
    OpenBillsView();
    OpenResourceViews();
}

QStringList TKvPriceDiffData::GradeNames()
{
    // The position plus one is the grade's ID, both for the default records and for a grade typed
    // into the resource list. A new order would give stored IDs another meaning.
    return {u"一等"_s, u"二等"_s, u"三等"_s, u"危险"_s};
}

void TKvPriceDiffData::AddDefaultGrades()
{
    for (int id = 1; const QString& name : GradeNames()) {
        m_grades.AddRecord([&](FreightGradeRecord& grade) {
            grade.SetID(id++);
            grade.SetName(name);
            // With a rate of 0 the plain freight comes out as 0 until a rate is entered.
            grade.SetMZRate(0);
        });
    }
    m_grades.Save();
}

bool TKvPriceDiffData::IsModified() const
{
    // Looks at the three tables only; changed settings or resource records do not show here.
    return m_grades.HasChanges() || m_places.HasChanges() || m_remote.HasChanges();
}

void TKvPriceDiffData::Save()
{
    // Open loads this table last of the three, so once it is active the other two have been opened
    // as well.
    if (!m_remote.Active())
        return;
    m_grades.Save();
    m_places.Save();
    m_remote.Save();
    // Writes the coefficient in effect, so a property still at 0 becomes 0.16 on saving.
    m_project.Property().SetRiseCoe_QY(RiseCoe());
}

namespace {

// Keeps "no grade" apart from a grade number, so that cancelling can empty the field again instead
// of writing a 0.
std::optional<int> GradeOf(const TKvProjectGLJRecord& resource)
{
    if (resource.IsNull(TKvProjectGLJRecord::Col::CategoryID))
        return std::nullopt;
    return resource.CategoryID();
}

} // namespace

void TKvPriceDiffData::KeepGradesAndPlaces()
{
    // Keeps IDs instead of pointers, so a resource that is gone by the time of the cancel is
    // simply skipped.
    m_savedGrades.clear();
    for (const TKvProjectGLJRecord& resource : m_project.ProjectGLJ().lmsProjectGLJ().Records())
        m_savedGrades.emplace_back(resource.ID(), GradeOf(resource));
}

void TKvPriceDiffData::CancelGradesAndPlaces()
{
    m_grades.Refresh();
    m_places.Refresh();
    // The grades given to the resources are kept with them, not in the grade table.
    const TProjectGLJ& resources = m_project.ProjectGLJ();
    for (const auto& [id, grade] : m_savedGrades) {
        TKvProjectGLJRecord* resource = resources.FindByID(id);
        if (!resource || GradeOf(*resource) == grade)
            continue;
        if (grade)
            resource->SetCategoryID(*grade);
        else
            resource->Clear(TKvProjectGLJRecord::Col::CategoryID);
    }
    // The snapshot serves one cancel; another one without KeepGradesAndPlaces before it restores
    // no resource grades.
    m_savedGrades.clear();
}

std::vector<int> TKvPriceDiffData::Periods() const
{
    std::vector<int> periods;
    for (const QString& piece : m_project.Property().GetPeriodNumsStr().split(u',')) {
        // Text that is no number becomes 0 and is dropped like other numbers out of range: "1,x,3"
        // gives 1 and 3. Order and repeats stay as stored.
        if (const int period = StrToIntDef(piece, 0); period >= 1 && period <= kPricePeriodCount)
            periods.push_back(period);
    }
    return periods;
}

double TKvPriceDiffData::RiseCoe() const
{
    // 0 means not set, so it can't serve as a coefficient of its own.
    const double stored = m_project.Property().GetRiseCoe_QY();
    return stored != 0 ? stored : kDefaultRiseCoe;
}

bool TKvPriceDiffData::CheckNegative() const
{
    return m_project.Property().GetCheckNegative();
}

void TKvPriceDiffData::SetCheckNegative(bool on)
{
    m_project.Property().SetCheckNegative(on);
}

PeriodSettings TKvPriceDiffData::Settings() const
{
    const TKvProjProperty& property = m_project.Property();
    return {.unit = property.GetPeriodUnit(),
            .beginNumber = property.GetPeriodBeginNum(),
            .shown = Periods(),
            .calculated = static_cast<CalculatedPeriods>(property.GetPeriodCalcNo()),
            .showQuantityCoe = property.GetShowPeriodQtyCoe(),
            .risePercent = ToDecimal(RiseCoe() * 100),
            .remoteBase = RemoteBaseOf(property)};
}

bool TKvPriceDiffData::ApplySettings(const PeriodSettings& settings)
{
    // Checked before the first property is written, so refused settings leave the old ones whole.
    if (settings.shown.empty()) {
        ShowHintMessage(u"至少应该显示一%1，请重新设置！"_s.arg(settings.unit));
        return false;
    }
    QStringList shown;
    for (const int period : settings.shown)
        shown << QString::number(period);

    TKvProjProperty& property = m_project.Property();
    // Four digits of the fraction are two decimals of the percentage: 16.256 is stored as 0.1626
    // and shown again as 16.26.
    property.SetRiseCoe_QY(RoundToDigits(settings.risePercent / 100, kRiseCoeDigits));
    property.SetPeriodUnit(settings.unit);
    property.SetPeriodBeginNum(settings.beginNumber);
    property.SetPeriodNumsStr(shown.join(u','));
    property.SetPeriodCalcNo(static_cast<int>(settings.calculated));
    property.SetShowPeriodQtyCoe(settings.showQuantityCoe);
    property.SetRemoteCalcModel(static_cast<int>(settings.remoteBase));
    return true;
}

// None, or a stored number that matches no value of the enum, gives an empty list; a calculation
// then only saves the project and refreshes the views.
std::vector<int> TKvPriceDiffData::PeriodsToCalculate() const
{
    std::vector<int> periods = Periods();
    switch (static_cast<CalculatedPeriods>(m_project.Property().GetPeriodCalcNo())) {
    case CalculatedPeriods::Shown:
        return periods;
    case CalculatedPeriods::LastShown:
        // The last in stored order, not the highest number: "3,1" gives 1. The test for empty is
        // needed because back() must not be called on an empty vector.
        return periods.empty() ? periods : std::vector{periods.back()};
    case CalculatedPeriods::All:
        // Overwrites the shown periods with 1, 2, 3 and so on up to the period count.
        periods.resize(kPricePeriodCount);
        std::iota(periods.begin(), periods.end(), 1);
        return periods;
    default:
        return {};
    }
}

void TKvPriceDiffData::CalculatePriceDiff()
{
    const std::vector<int> periods = PeriodsToCalculate();
    const ProgressScope progress(static_cast<int>(periods.size()) * kProgressPerPeriod + 2 * kLongStep,
                                 u"正在价差计算，请稍候>>>"_s);
    StepProgress(kLongStep, u"正在保存数据..."_s);
    // Runs ahead of the calculation, so the results worked out below are not part of this save.
    m_project.BaseData().SaveData();
    {
        // Half of the results lie outside the history, and the next calculation replaces them all.
        const HistoryPause pause(m_project.OpManager());
        const BulkUpdate bulk(m_project.ProjectGLJ().lmsProjectGLJ());
        const ControlsLock lock(m_remote);
        for (const int period : periods)
            CalculatePeriod(period);
    }
    // Outside the block above, so the pause, the bulk update and the lock have ended when the
    // views filter again.
    RefreshViews();
}

void TKvPriceDiffData::CalculatePeriod(int period)
{
    const auto announce = [period](int step, QStringView text) {
        StepProgress(step, u"正在计算第 %1 期：%2..."_s.arg(QString::number(period), text));
    };
    TProjectGLJ& resources = m_project.ProjectGLJ();

    announce(kLongStep, u"清理旧的计算数据");
    // PeriodConsumption adds to what the column holds, so without this a second calculation would
    // double the quantities.
    resources.ClearColumns(
        std::array{Resource::PeriodQuantityColumn(period), Resource::PeriodTotalPriceColumn(period)});
    // RemotePriceDiff leaves a row without a resource untouched, so old figures would otherwise
    // stay in it.
    for (RemoteRecord& row : m_remote.Records()) {
        row.Set(RemoteRecord::UnitFeeColumn(period), 0);
        row.Set(RemoteRecord::PriceDiffColumn(period), 0);
    }

    // A new object for each period, because the machine shifts pile up inside it.
    PeriodConsumption consumption(m_project, period);
    announce(kLongStep, u"统计定额工料机消耗量");
    consumption.GatherRationLines();
    announce(kLongStep, u"统计燃料消耗量");
    consumption.AddMachineFuel();
    announce(kLongStep, u"统计自采材料的工料机消耗量");
    consumption.AddSelfMadeMaterials();

    announce(kShortStep, u"计算场内材料价差费用");
    for (Resource& resource : resources.Records())
        UpdateOnSiteDiff(resource, period);
    announce(kShortStep, u"计算远运汽油价差费用");
    for (RemoteRecord& row : m_remote.Records())
        RemotePriceDiff(row, period);
}

void TKvPriceDiffData::UpdateOnSiteDiff(Resource& resource, int period) const
{
    // An empty coefficient is filled in as 1 in the record itself, not just for this calculation.
    // Typing into the on-site view leads here too.
    if (resource.IsNull(Resource::Col::PeriodQtyCoe))
        resource.SetPeriodQtyCoe(1);
    // The stored quantity is a sum of rounded doubles, which can carry a tiny binary remainder, as
    // 0.1 + 0.2 does; rounding again removes it before pricing.
    const PeriodPurchase purchase{
        .quantity = RoundToDigits(resource.Get(Resource::PeriodQuantityColumn(period)), kQuantityDigits),
        .quantityCoe = resource.PeriodQtyCoe(),
        .price = resource.Get(Resource::PeriodUnitPriceColumn(period)),
        .basePrice = resource.PeriodBasePrice(),
        .riskPercent = resource.RiskRange(),
    };
    resource.Set(Resource::PeriodTotalPriceColumn(period), PeriodPriceDiff(purchase, FallsOf(*this)));
}

void TKvPriceDiffData::RemotePriceDiff(RemoteRecord& row, int period) const
{
    const TProjectGLJ& resources = m_project.ProjectGLJ();
    // Leaves the row as it is when it names no resource or one that is gone.
    const Resource* hauled = row.IsNull(RemoteRecord::Col::GLJID) ? nullptr : resources.FindByID(row.GLJID());
    if (!hauled)
        return;

    PeriodHaul haul{
        .quantity = row.Get(RemoteRecord::QuantityColumn(period)),
        .plainFreight =
            PlainFreight(m_grades.Locate(u"ID", hauled->CategoryID()), m_places.Locate(u"ID", row.PlaceID())),
        .riseCoe = RiseCoe(),
    };
    // When the project has no such petrol, these three fields keep the defaults of PeriodHaul.
    if (const Resource* petrol = resources.FindByKey(kPetrolKey)) {
        haul.petrolPrice = petrol->Get(Resource::PeriodUnitPriceColumn(period));
        haul.petrolBasePrice = petrol->PeriodBasePrice();
        haul.petrolRiskPercent = petrol->RiskRange();
    }
    const HaulDifference result = HaulPriceDiff(haul, RemoteBaseOf(m_project.Property()), FallsOf(*this));
    // The base fee has one column for the whole row, so each period calculated writes it again.
    row.SetBaseUnitFee(result.baseFee);
    row.Set(RemoteRecord::UnitFeeColumn(period), result.periodFee);
    row.Set(RemoteRecord::PriceDiffColumn(period), result.difference);
}

} // namespace kovalt
