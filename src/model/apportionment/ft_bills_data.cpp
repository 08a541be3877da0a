/*
 * Keeps the apportionment bills and the detail rows of the shares they gave out, and prices each
 * bill from its rations. The details view hangs on the bills view, so moving to another bill
 * changes the listed shares, and in apportion mode also refilters the rations and refreshes the
 * sums. A share exists twice, as a detail row here and as a ration in the receiving bill, and
 * cancelling removes both before it clears the bill's own marks. Receivers are named by ID inside
 * the Accepter text, which is rewritten when an ID changes and turned into codes for display.
 */
#include "model/apportionment/ft_bills_data.h"

#include "data/history/operation_manager.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/numbers/rounding.h"
#include "model/bills/bills_data.h"
#include "model/project/data_module.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "model/recycle/recycle_bin.h"
#include "platform/strings.h"

#include <QRegularExpression>

#include <algorithm>

namespace kovalt {

namespace {

using Col = TKvFTBillsRecord::Col;

// CalcFTBill negates this to get the rounding place: a total of 100 over a quantity of 3 gives
// 33.33.
constexpr int kUnitPriceDigits = 2;

double WholeYuan(double amount)
{
    return RoundToDigits(amount, 0);
}

// Relies on the index running upwards by ID, so the first record from the end that has an ID holds
// the highest. Null when there is none.
template <typename Record>
const Record* HighestOf(RecordIndex<Record> byId)
{
    // A record that is just being added has no ID yet.
    for (int position = byId.RecordCount() - 1; position >= 0; --position) {
        if (const Record* record = byId.GetRecord(position); !record->IsNull(Record::Col::ID))
            return record;
    }
    return nullptr;
}

// Swaps the receiver of each entry for what nameOf gives and leaves the rest alone. With 27 named
// as 31, "15:30%; 27:70%" becomes "15:30%; 31:70%". An entry without a leading number and a colon
// stays as it is.
QString WithReceiversNamed(const QString& accepter, const std::function<QString(int billId)>& nameOf)
{
    // The lookahead keeps the colon out of the match, and the replaced span starts at the digits,
    // so the blank after a semicolon and the percent both survive.
    static const QRegularExpression kReceiver(uR"(^\s*(\d+)[^:]*(?=:))"_s);
    QStringList entries = accepter.split(u';');
    for (QString& entry : entries) {
        if (const auto match = kReceiver.match(entry); match.hasMatch())
            entry.replace(match.capturedStart(1), match.capturedEnd() - match.capturedStart(1),
                          nameOf(match.captured(1).toInt()));
    }
    return entries.join(u';');
}

// Text and flag are cleared together: ReplaceReceiver goes by the text only while the flag is set,
// and ReleaseForDeletion refuses a bill that still has the flag.
void MarkNotApportioned(TKvFTBillsRecord& bill)
{
    const RecordEdit edit(bill);
    bill.Clear(Col::Accepter);
    bill.SetAlreadyFT(false);
}

} // namespace

// Indexes and views are built on the two tables, so the tables must stay declared before them in
// the class; members are initialised in that order.
TKvFTBillsData::TKvFTBillsData(TKvProject& project)
    : m_project(project)
    , m_bills(u"lmsFTBills"_s)
    , m_details(u"lmsFTDetail"_s)
    , m_billsById(m_bills.AddIndex(u"idxID", u"ID"))
    , m_detailsById(m_details.AddIndex(u"idxID", u"ID"))
    , m_detailsByOwner(m_details.AddIndex(u"idxSort", u"BillsItemID;ID"))
    , m_detailsByReceiver(m_details.AddIndex(u"idxBillsID", u"BillsID"))
    , m_billsView(m_bills, u"idxID"_s)
    , m_detailsView(m_details, u"idxSort"_s)
{
    project.DM().BindForgivingTable(m_bills, u"FTBills"_s);
    project.DM().BindForgivingTable(m_details, u"FTRation"_s);
    project.OpManager().AddDataSet(m_bills);
    project.OpManager().AddDataSet(m_details);

    m_billsView.ResetColumns();
    m_detailsView.SetMasterField(u"ID"_s);
    m_detailsView.SetKeyField(u"BillsItemID"_s);
    m_detailsView.SetMasterDataView(&m_billsView);

    // IDs come from the same source as those of ordinary bills, because rations are looked up by
    // bill ID for both kinds.
    m_bills.AfterAddRecord =
        ForRecord<TKvFTBillsRecord>([this](TKvFTBillsRecord& bill) { bill.SetID(m_project.BillsData().NewBillID()); });
    m_bills.BeforeDeleteRecord =
        ForRecord<TKvFTBillsRecord>([this](TKvFTBillsRecord& bill) { return ReleaseForDeletion(bill); });
    // A cleared quantity stays null instead of being rounded into 0.
    m_bills.AfterValueChanged = [this](TlmValue value) {
        if (value.GetFieldIndex() == Col::Quantity && !value.GetIsNull())
            value.SetAsFloat(RoundToDigits(value.GetAsFloat(), m_project.Digits().GetBillQuantityDigit()));
    };
    // A new apportionment bill is begun by its name, which it keeps.
    m_billsView.OnSetText = [](QString& text, TlmDataRecord& record, TlmValue value, const TlmViewColumn&) {
        if (value.GetFieldIndex() == Col::Name)
            return !text.trimmed().isEmpty();
        return !static_cast<TKvFTBillsRecord&>(record).Name().isEmpty();
    };
    m_billsView.OnCurrentChanged = [this](TlmDataRecord*) { FollowCurrentBill(); };
    // Only the displayed text gets codes. For other purposes the stored IDs go through unchanged.
    m_billsView.OnGetText = [this](QString& text, TlmDataRecord&, TlmValue value, const TlmViewColumn&,
                                   TextPurpose purpose) {
        if (purpose == TextPurpose::Display && value.GetFieldIndex() == Col::Accepter)
            text = AccepterText(text);
    };
}

void TKvFTBillsData::SetActive(bool active)
{
    m_bills.SetActive(active);
    m_details.SetActive(active);
    m_billsView.SetActive(active);
    m_detailsView.SetActive(active);
}

void TKvFTBillsData::Save()
{
    m_bills.Save();
    m_details.Save();
}

void TKvFTBillsData::ApplyDisplayFormats()
{
    m_billsView.GetColumn(Col::Quantity)->SetDisplayFormat(m_project.Digits().GetDisplayFormat(Digit::BillQuantity));
}

int TKvFTBillsData::GetCurrentFTBillID() const
{
    const TKvFTBillsRecord* bill = GetCurrentFTBill();
    return bill ? bill->ID() : -1;
}

int TKvFTBillsData::HighestFTBillID() const
{
    const TKvFTBillsRecord* bill = HighestOf(m_billsById);
    return bill ? bill->ID() : 0;
}

bool TKvFTBillsData::IsAlreadyFT(int id) const
{
    const TKvFTBillsRecord* bill = FindFTBill(id);
    return bill && bill->AlreadyFT();
}

void TKvFTBillsData::SetFTMode(int id, ApportionBasis basis)
{
    if (TKvFTBillsRecord* bill = FindFTBill(id))
        bill->SetFTMode(static_cast<int>(basis));
}

// Only rations marked as apportioned count towards the total, which is then divided by the
// quantity.
void TKvFTBillsData::CalcFTBill(TKvFTBillsRecord& bill)
{
    Currency total;
    for (const TKvRationRecord& row : m_project.RationData().ListBillRations(bill.ID())) {
        if (row.IsApportioned())
            total += row.BuildingFee();
    }
    const RecordEdit edit(bill);
    bill.SetTotalPrice(total.ToDouble());
    if (bill.Quantity() != 0) {
        bill.SetUnitPrice(static_cast<double>(
            RoundExtendedTo(-kUnitPriceDigits, RoundMode::Nearest, total.ToExtended() / bill.Quantity())));
    } else {
        // Without a quantity the bill counts as one unit: a total of 1000 gives a unit price of
        // 1000 and a stored quantity of 1, which later calculations divide by.
        bill.SetUnitPrice(total.ToDouble());
        bill.SetQuantity(1);
    }
}

void TKvFTBillsData::CalcFTBillByID(int id)
{
    if (TKvFTBillsRecord* bill = FindFTBill(id))
        CalcFTBill(*bill);
}

void TKvFTBillsData::CalculateAll()
{
    for (TKvFTBillsRecord& bill : m_billsView.Records())
        CalcFTBill(bill);
    // Covers the current bill only; the others get their sums when they become current.
    RefreshDetailSums();
}

// Each part is rounded before the addition, so the shown figures add up: a fee of 100.4 and a
// share of 12.4 give 100 + 12 = 112, where rounding 112.8 would show 113. The rounded share is
// stored back too.
void TKvFTBillsData::RefreshDetailSums()
{
    for (TKvFTDetailRecord& share : m_detailsByOwner.Range(GetCurrentFTBillID())) {
        const TKvBillsItem* receiver = m_project.BillsTree().FindItem(share.BillsID());
        const RecordEdit edit(share);
        share.SetFTSum(WholeYuan(share.FTSum()));
        // A receiver that is no longer in the tree shows a total of 0.
        share.SetTotalSum(receiver ? WholeYuan(receiver->GetTotalPriceValue().ToDouble()) : 0);
        share.SetOldSum(WholeYuan(m_project.RationData().SumBillBuildingFee(share.BillsID())));
        share.SetNewSum(share.OldSum() + share.FTSum());
    }
}

void TKvFTBillsData::AddDetailRow(int ftBillId, int receiverId, double amount, double rate, const QString& name,
                                  const QString& code)
{
    // IDs run through the whole table, not per apportionment bill: after 7 comes 8, and an empty
    // table starts at 0.
    const TKvFTDetailRecord* last = HighestOf(m_detailsById);
    m_details.AddRecord([&](TKvFTDetailRecord& share) {
        share.SetID(last ? last->ID() + 1 : 0);
        share.SetBillsItemID(ftBillId);
        share.SetBillsID(receiverId);
        share.SetCode(code);
        share.SetName(name);
        share.SetFTRate(rate);
        share.SetFTSum(amount);
    });
}

void TKvFTBillsData::DeleteDetailRows(int ftBillId)
{
    for (TKvFTDetailRecord& share : m_detailsByOwner.Range(ftBillId))
        share.Delete();
}

void TKvFTBillsData::DeleteReceiverRows(int billId)
{
    for (TKvFTDetailRecord& share : m_detailsByReceiver.Range(billId)) {
        // Handed to the bin first, while the row still has its values.
        m_project.RecycleBin().AddFTDetail(share);
        share.Delete();
    }
}

bool TKvFTBillsData::ReplaceReceiver(int ftBillId, int oldBillId, int newBillId)
{
    TKvFTBillsRecord* bill = FindFTBill(ftBillId);
    // With its detail row still there, the old ID names a bill that has a share of its own.
    if (!bill || !bill->AlreadyFT() || m_details.Locate(u"BillsID;BillsItemID", {oldBillId, ftBillId}))
        return false;
    // Set by the callback during the rewrite, so the text is stored only if the old ID really
    // occurred in it.
    bool named = false;
    const QString accepter = WithReceiversNamed(bill->Accepter(), [&](int id) {
        named |= id == oldBillId;
        return QString::number(id == oldBillId ? newBillId : id);
    });
    if (named)
        bill->SetAccepter(accepter);
    return named;
}

void TKvFTBillsData::CancelFT(int id)
{
    // CancelAllFT takes a ration as tied to an apportionment bill only when its FTBillsItemID is
    // above 0, so 0 must not be used to look up shares.
    if (id == 0)
        return;
    DeleteDetailRows(id);
    DeleteShares(m_project.RationData().ListRowsByFTBill(id));
    if (TKvFTBillsRecord* bill = FindFTBill(id))
        MarkNotApportioned(*bill);
}

void TKvFTBillsData::CancelAllFT()
{
    // Goes through the table, since the view holds only the shares of the current bill.
    for (TKvFTDetailRecord& share : m_details.Records())
        share.Delete();
    DeleteShares(
        m_project.RationData().lmsRations().Select([](const TKvRationRecord& row) { return row.FTBillsItemID() > 0; }));
    for (TKvFTBillsRecord& bill : m_bills.Records())
        MarkNotApportioned(bill);
}

// Rows marked as apportioned are the apportionment bill's own rations, the ones CalcFTBill adds
// up, and are kept.
void TKvFTBillsData::DeleteShares(const RecordRange<TKvRationRecord>& rows)
{
    std::vector<int> receivers;
    for (TKvRationRecord& row : rows) {
        if (row.IsApportioned())
            continue;
        // The receiver is noted before its ration goes. Shares in bills 15, 27 and 15 give one
        // recalculation of 15 and 27, after all deletions.
        if (std::ranges::find(receivers, row.BillsItemID()) == receivers.end())
            receivers.push_back(row.BillsItemID());
        m_project.RationData().DeleteRation(row);
    }
    if (!receivers.empty())
        m_project.BillsData().RecalcBills(receivers);
}

bool TKvFTBillsData::PassesRationGuard() const
{
    if (!m_rationGuard || m_billsView.RecordCount() > 0)
        return true;
    ShowWarningMessage(u"请先添加分摊清单，然后再添加定额！"_s);
    return false;
}

TKvRationRecord* TKvFTBillsData::AppendRationWithKind(const QString& code, int feeKind)
{
    if (feeKind == 0)
        return m_project.RationData().AppendRation(code, std::nullopt);
    return m_project.RationData().AddRation(code, {.feeKind = feeKind, .feeKindRule = FeeKindRule::AsGiven});
}

void TKvFTBillsData::SetCurrentRationCode(const QString& code)
{
    m_project.RationData().ReplaceCurrentRationCode(code);
}

// Runs before a bill is deleted, and false keeps it. The refusal comes before anything is removed;
// otherwise the bill's rations and detail rows go first, as they refer to it by ID.
bool TKvFTBillsData::ReleaseForDeletion(const TKvFTBillsRecord& bill)
{
    if (bill.AlreadyFT()) {
        ShowWarningMessage(u"当前项已执行分摊，请先取消分摊再删除。"_s);
        return false;
    }
    m_project.RationData().DeleteBillRations(bill.ID(), RowOwner::Apportionment);
    DeleteDetailRows(bill.ID());
    return true;
}

void TKvFTBillsData::FollowCurrentBill()
{
    if (!GetCurrentFTBill() || !m_project.RationData().IsApportionMode())
        return;
    m_project.RationData().FilterByBill(GetCurrentFTBillID());
    // The refresh writes to the detail rows, which must not happen while undo or redo is putting
    // records back.
    if (!m_project.OpManager().IsReplaying())
        RefreshDetailSums();
}

QString TKvFTBillsData::AccepterText(const QString& stored) const
{
    return WithReceiversNamed(stored, [this](int id) { return m_project.BillsData().GetBillFullCode(id); });
}

} // namespace kovalt
