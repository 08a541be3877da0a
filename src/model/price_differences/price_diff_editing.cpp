// The views of the price-difference page, and what typing into them does.

#include "model/price_differences/price_diff_data.h"

#include "foundation/messages/message_boxes.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/resources/project_glj.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

namespace kovalt {
namespace {

using Resource = TKvProjectGLJRecord;
using RemoteCol = RemoteRecord::Col;

constexpr QStringView kOldPetrolCode = u"862";
constexpr QStringView kCodeColumn = u"GLJCode";

// Columns for periods come grouped by period: "Quantity UnitFee" gives Quantity1, UnitFee1,
// Quantity2, UnitFee2 and so on.
void AddColumns(TlmDataView& view, QStringView names, QStringView periodNames = {})
{
    for (const QStringView name : SplitFieldNames(names))
        view.AddColumn(name.toString());
    for (int period = 1; period <= kPricePeriodCount; ++period) {
        for (const QStringView name : SplitFieldNames(periodNames))
            view.AddColumn(name.toString() + QString::number(period));
    }
}

// The filter of both resource views. The resource with the old petrol code is listed even when its
// amount is zero, but it too has to be a material or labour.
bool IsConsumed(const Resource& resource)
{
    return (resource.Is(ResourceType::Material) || resource.Is(ResourceType::Labour)) &&
           (resource.Amount() > Currency{} || resource.Code() == kOldPetrolCode);
}

/// The period of a field among the twelve that begin with `first`; 0 for any other field.
int PeriodOf(TlmValue value, ColumnId first)
{
    // Relies on the fields of a series having consecutive indexes: the one four places after
    // `first` is period 5. Fields before the series come out below 1 and those after it above the
    // count, and both become 0, which callers test as false.
    const int period = value.GetFieldIndex() - first + 1;
    return period >= 1 && period <= kPricePeriodCount ? period : 0;
}

template <typename Record>
void NumberAddedRows(RecordView<Record>& view, const RecordTable<Record>& table)
{
    // One above the highest ID: 1, 2 and 5 give 6, and an empty table starts at 1. Gaps are not
    // refilled, but the number of a deleted last row is given out again. The hook holds a
    // reference to the table, which therefore has to outlive the view.
    view.AfterAddRecord = ForRecord<Record>([&table](Record& added) {
        int highest = 0;
        for (const Record& row : table.Records())
            highest = std::max(highest, row.ID());
        added.SetID(highest + 1);
    });
}

} // namespace

void TKvPriceDiffData::OpenBillsView()
{
    m_billsView = std::make_unique<TlmDataView>(&m_project.BillsModule().lmsBills(), u"idxID"_s);
    AddColumns(*m_billsView, u"ID ParentID NextSiblingID Code B_Code Name Units Quantity CheckQuantity", u"PeriodQty");
    // Changes the shown text only: a quantity of 0 appears blank while the record keeps its 0.
    m_billsView->OnGetText = [](QString& text, TlmDataRecord&, TlmValue value, const TlmViewColumn&, TextPurpose) {
        if (value.GetFieldIndex() == TKvBillsRecord::Col::Quantity && value.GetAsFloat() == 0)
            text.clear();
    };
    m_billsView->Open();

    m_billsTree.SetFieldNames(u"ID"_s, u"ParentID"_s, u"NextSiblingID"_s);
    m_billsTree.SetExpandNewNodes(true);
    m_billsTree.SetDataView(m_billsView.get());
    // Links to the tree as it stands now; the connection below takes care of later attachments.
    LinkToBills();
    // An import builds the bills tree anew from the records' links.
    QObject::disconnect(m_followingBills);
    // The earlier connection is dropped first, so that opening twice does not link the tree twice
    // for each signal.
    m_followingBills = QObject::connect(&m_project.BillsData(), &TKvBillsData::TreeAttached, [this] { LinkToBills(); });
}

void TKvPriceDiffData::LinkToBills()
{
    // Off and on again before linking, because this also runs after an import, when nodes made
    // from the earlier records no longer fit.
    m_billsTree.SetActive(false);
    m_billsTree.SetActive(true);
    m_billsTree.LinkTree(m_project.BillsTree(), TlmIDTree::Structure::Copy);
}

void TKvPriceDiffData::OpenResourceViews()
{
    // Both views show this one table, so a grade given in the choice list is on the very record
    // that the haul calculation reads.
    RecordTable<Resource>& resources = m_project.ProjectGLJ().lmsProjectGLJ();

    m_onSiteView = std::make_unique<RecordView<Resource>>(resources, u"idxCode"_s);
    AddColumns(*m_onSiteView, u"Code Name Unit Specs BasePrice BudgetPrice RiskRange PeriodQtyCoe PeriodBasePrice",
               u"PeriodQuantity PeriodUnitPrice PeriodTotalPrice");
    // Reads the flag each time a record is tested, so changing the flag takes effect once the view
    // is filtered again.
    m_onSiteView->SetFilterPredicate([this](const Resource& resource) {
        return IsConsumed(resource) && (!m_hideZeroBasePrice || resource.PeriodBasePrice() != 0);
    });
    m_onSiteView->AfterValueChanged = [this](TlmValue value) { OnSiteValueChanged(value); };
    // A difference is money, kept to the fen.
    for (int period = 1; period <= kPricePeriodCount; ++period)
        m_onSiteView->FindColumn(u"PeriodTotalPrice%1"_s.arg(period))->SetDisplayFormat(u"0.00"_s);

    m_choiceView = std::make_unique<RecordView<Resource>>(resources, u"idxCode"_s);
    AddColumns(*m_choiceView, u"Code Name Specs Unit CategoryID");
    m_choiceView->SetFilterPredicate(IsConsumed);
    // The field holds the grade's ID; the cell shows its name from the grade table.
    m_choiceView->OnGetText = [this](QString& text, TlmDataRecord&, TlmValue value, const TlmViewColumn&, TextPurpose) {
        if (value.GetFieldIndex() == Resource::Col::CategoryID)
            text = m_grades.Lookup(u"ID", value.GetAsInteger(), u"Name").ToString();
    };
    m_choiceView->OnSetText = [](QString& text, TlmDataRecord&, TlmValue value, const TlmViewColumn&) {
        // Turns the typed name into its ID: 二等 is at index 1 and becomes 2. An unknown name gives
        // index -1, hence 0, and ends as empty text. Typed text is accepted in the grade column
        // alone.
        const qsizetype grade = GradeNames().indexOf(text) + 1;
        text = grade > 0 ? QString::number(grade) : QString();
        return value.GetFieldIndex() == Resource::Col::CategoryID;
    };

    for (TlmDataView* view : {m_onSiteView.get(), m_choiceView.get()}) {
        view->SetFiltered(true);
        view->Open();
    }
}

void TKvPriceDiffData::ApplyDisplayFormats()
{
    // Before Open there is no bills view, and the call does nothing.
    if (m_billsView)
        m_billsView->FindColumn(u"Quantity")
            ->SetDisplayFormat(m_project.Digits().GetDisplayFormat(Digit::BillQuantity));
}

void TKvPriceDiffData::RefreshViews()
{
    // Both views are used without a test, so Open must have run.
    m_onSiteView->Refilter();
    m_choiceView->Refilter();
}

void TKvPriceDiffData::SetBasePriceFilter(bool hideZero)
{
    // Set before filtering, since the predicate reads it.
    m_hideZeroBasePrice = hideZero;
    m_onSiteView->Refilter();
}

void TKvPriceDiffData::OnSiteValueChanged(TlmValue value)
{
    Resource& resource = RecordOf<Resource>(value);
    switch (value.GetFieldIndex()) {
    case Resource::Col::PeriodBasePrice:
    case Resource::Col::RiskRange:
    case Resource::Col::PeriodQtyCoe:
        // These three fields enter the difference of every period, but only the shown periods are
        // worked out here; the others keep their figures until a calculation covers them.
        for (const int period : Periods())
            UpdateOnSiteDiff(resource, period);
        break;
    default:
        // A unit price touches its own period alone. Other fields give 0 here and change nothing
        // further.
        if (const int period = PeriodOf(value, Resource::Col::PeriodUnitPrice1))
            UpdateOnSiteDiff(resource, period);
    }
}

void TKvPriceDiffData::InstallRemoteRules()
{
    // This column is added apart from the others because its text comes from the hauled resource,
    // by way of OnGetText below.
    m_remoteView.AddColumn(kCodeColumn.toString());
    AddColumns(m_remoteView, u"GLJID PlaceID BaseUnitFee", u"Quantity UnitFee PriceDiff");
    NumberAddedRows(m_remoteView, m_remote);

    m_remoteView.OnGetText = [this](QString& text, TlmDataRecord& record, TlmValue value, const TlmViewColumn& column,
                                    TextPurpose) {
        const auto& row = static_cast<const RemoteRecord&>(record);
        // -1 stands for a row that has no resource yet.
        const int resourceId = row.IsNull(RemoteCol::GLJID) ? -1 : row.GLJID();
        if (column.FieldName() == kCodeColumn)
            text = m_project.ProjectGLJ().GetCode(resourceId);
        else if (value.GetFieldIndex() == RemoteCol::GLJID)
            text = m_project.ProjectGLJ().GetName(resourceId);
        else if (value.GetFieldIndex() == RemoteCol::PlaceID)
            text = GetPlaceName(row.PlaceID());
    };
    m_remoteView.OnSetText = [this](QString& text, TlmDataRecord&, TlmValue value, const TlmViewColumn&) {
        // The cell shows the yard's name while the field stores its ID. An unknown name is stored
        // as -1; yards are numbered from 1, so it matches none and the plain freight becomes 0.
        if (value.GetFieldIndex() == RemoteCol::PlaceID)
            text = QString::number(FindPlaceID(text));
        // The resource is picked from a list.
        return value.GetFieldIndex() != RemoteCol::GLJID;
    };
    m_remoteView.AfterValueChanged = [this](TlmValue value) { RemoteValueChanged(value); };
}

void TKvPriceDiffData::RemoteValueChanged(TlmValue value)
{
    RemoteRecord& row = RecordOf<RemoteRecord>(value);
    if (const int changed = PeriodOf(value, RemoteCol::Quantity1)) {
        // Only warns: a quantity above the limit stays in the row and is priced all the same.
        CheckHauledQuantity(row);
        RemotePriceDiff(row, changed);
    } else if (value.GetFieldIndex() == RemoteCol::GLJID || value.GetFieldIndex() == RemoteCol::PlaceID) {
        // Another resource or yard changes the plain freight, which all periods share, so the
        // hidden ones are worked out again too.
        for (int period = 1; period <= kPricePeriodCount; ++period)
            RemotePriceDiff(row, period);
    }
}

void TKvPriceDiffData::CheckHauledQuantity(const RemoteRecord& row) const
{
    const Resource* resource = row.IsNull(RemoteCol::GLJID) ? nullptr : m_project.ProjectGLJ().FindByID(row.GLJID());
    Extended hauled = 0;
    // Sums all periods, shown or not, because the amount it is compared with is the resource's
    // total: 40 + 35 + 30 = 105 against 100 brings up the hint.
    for (int period = 1; period <= kPricePeriodCount; ++period)
        hauled += row.Get(RemoteRecord::QuantityColumn(period));
    // Compared as Currency, so that a tiny binary remainder in the sum does not count as exceeding
    // the amount. A row without a resource has no limit to check.
    if (resource && Currency::FromFloat(hauled) > resource->Amount()) {
        ShowHintMessage(u"各季消耗量之和[%1]不能大于总消耗量[%2]，请重新设置！"_s.arg(
            FormatFixed(hauled, 2), FormatFixed(resource->Amount(), 2)));
    }
}

void TKvPriceDiffData::AssignRemoteResource(int row)
{
    const Resource* chosen = m_choiceView->CurrentRecord();
    if (!chosen)
        return;
    // A row number at or past the record count asks for a new row.
    RemoteRecord* target = row < m_remoteView.RecordCount() ? m_remoteView.GetRecord(row) : m_remoteView.AppendRecord();
    if (!target)
        return;
    // Lives until the function returns, so that the change of the resource falls within the edit.
    const RecordEdit edit(m_remoteView, *target);
    target->SetGLJID(chosen->ID());
}

void TKvPriceDiffData::DeleteRemoteRow()
{
    if (RemoteRecord* row = m_remoteView.CurrentRecord())
        m_remoteView.DeleteRecord(row);
}

void TKvPriceDiffData::InstallPlaceRules()
{
    NumberAddedRows(m_placesView, m_places);
    m_placesView.BeforeValueChange = [this](TlmValue value, const Variant& newValue) {
        // Only the name is checked for duplicates. Finding the yard itself is no conflict, so
        // typing its present name again is accepted.
        const int namesake = value.GetFieldIndex() == PlaceRecord::Col::Name ? FindPlaceID(newValue.ToString()) : -1;
        if (namesake < 0 || namesake == RecordOf<PlaceRecord>(value).ID())
            return true;
        ShowHintMessage(u"该料场名称已存在，请重新设置！"_s);
        return false;
    };
    m_placesView.BeforeDeleteRecord = ForRecord<PlaceRecord>([this](PlaceRecord& place) {
        // Haul rows hold the yard's ID. Deleting a used yard would leave them without one, and if
        // it had the highest ID, the next new yard would get that number and silently become
        // theirs.
        const bool used = m_remote.Locate(u"PlaceID", place.ID()) != nullptr;
        if (used)
            ShowHintMessage(u"该料场已被使用，不允许删除！"_s);
        return !used;
    });
}

void TKvPriceDiffData::DeletePlace()
{
    if (PlaceRecord* place = m_placesView.CurrentRecord())
        m_placesView.DeleteRecord(place);
}

QString TKvPriceDiffData::GetPlaceName(int id) const
{
    return m_places.Lookup(u"ID", id, u"Name").ToString();
}

int TKvPriceDiffData::FindPlaceID(const QString& name) const
{
    for (const PlaceRecord& place : m_places.Records()) {
        // An empty name matches no yard, not even an unnamed one, so emptying the yard cell of a
        // haul row gives -1 and several yards may be unnamed at once.
        if (!name.isEmpty() && SameText(place.Name(), name))
            return place.ID();
    }
    return -1;
}

QStringList TKvPriceDiffData::GetPlaceNames() const
{
    QStringList names;
    for (const PlaceRecord& place : m_places.SortRecords(u"Name"))
        names << place.Name();
    return names;
}

} // namespace kovalt
