#include "model/tender/tender_data.h"

#include "data/history/operation_manager.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/numbers/rounding.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/tender/tender_calculate.h"
#include "platform/number_format.h"
#include "platform/strings.h"

#include <memory>

namespace kovalt {

namespace {

using Col = TKvBillsRecord::Col;

const QString kCapsPrice = u"CapsPrice"_s;
const QString kLowerPrice = u"LowerPrice"_s;

const TKvBillsItem* ItemOf(const TlmDataRecord& record)
{
    return static_cast<const TKvBillsRecord&>(record).GetBillsItem();
}

double Rounded(Extended x, int digits)
{
    return static_cast<double>(RoundExtendedTo(-digits, RoundMode::Nearest, x));
}

// A target equal to the total means that nothing below it is to be adjusted.
bool LiesUnderPinnedBill(const TKvBillsItem& item)
{
    for (const TKvBillsItem* above = item.Parent(); above; above = above->Parent()) {
        const TKvBillsRecord& bill = above->Record();
        if (!bill.IsNull(Col::TenderTargetPrice) && bill.TotalPrice() == Currency::FromFloat(bill.TenderTargetPrice()))
            return true;
    }
    return false;
}

bool AcceptsText(QString& text, TlmDataRecord& record, TlmValue value, const TlmViewColumn&)
{
    if (value.GetFieldIndex() != Col::TenderTargetPrice && value.GetFieldIndex() != Col::TenderTargetUnitPrice)
        return true;
    if (const TKvBillsItem* item = ItemOf(record); item && LiesUnderPinnedBill(*item)) {
        ShowWarningMessage(u"父项已设置反向调价目标金额为调价前总金额，不可设置反向调价目标金额"_s);
        return false;
    }
    return text.isEmpty() || TryStrToFloat(text).has_value();
}

/// What 费率/单价调整 sets.
struct TenderRates
{
    double fee = 1;
    double price = 1;
    bool profit = true;
    bool tax = false;
    bool equipmentFee = true;
};

TenderRates ReadRates(const TKvProjProperty& property)
{
    return {.fee = property.GetFeeTenderXS(),
            .price = property.GetGLJPriceXS(),
            .profit = property.GetIsTenderProfit(),
            .tax = property.GetIsTenderTax(),
            .equipmentFee = property.GetIsTenderEquipmentFee()};
}

void WriteRates(TKvProjProperty& property, const TenderRates& rates)
{
    property.SetFeeTenderXS(rates.fee);
    property.SetGLJPriceXS(rates.price);
    property.SetIsTenderProfit(rates.profit);
    property.SetIsTenderTax(rates.tax);
    property.SetIsTenderEquipmentFee(rates.equipmentFee);
}

/// The rates are project settings, which have no history of their own. Their change is filed with the bills, and
/// each undo or redo of it swaps the rates in force with the ones kept.
struct RatesSwap
{
    TKvTenderData* tender;
    std::shared_ptr<TenderRates> kept;
};

class RatesFiler final : public IlmHistoryObject
{
public:
    void ReplayHistory(const std::any& data) override
    {
        const auto* swap = std::any_cast<RatesSwap>(&data);
        if (!swap)
            return;
        TKvProjProperty& property = swap->tender->Project().Property();
        const TenderRates current = ReadRates(property);
        WriteRates(property, *swap->kept);
        *swap->kept = current;
        if (swap->tender->OnRatesChanged)
            swap->tender->OnRatesChanged();
    }
};

} // namespace

TKvTenderData::TKvTenderData(TKvProject& project)
    : m_project(project)
    , m_view(project.BillsModule().lmsBills(), u"idxID"_s)
{
    m_view.ResetColumns();
    m_view.AddColumn(kCapsPrice);
    m_view.AddColumn(kLowerPrice);
    m_view.OnSetText = AcceptsText;
    m_view.AfterValueChanged = [this](TlmValue value) { FollowChange(value); };
    m_view.OnGetText = [this](QString& text, TlmDataRecord& record, TlmValue value, const TlmViewColumn& column,
                              TextPurpose purpose) {
        if (const TKvBillsItem* item = ItemOf(record); item && purpose == TextPurpose::Display)
            text = DisplayText(text, *item, value, column);
    };

    m_tree.SetFieldNames(u"ID"_s, u"ParentID"_s, u"NextSiblingID"_s);
    m_tree.SetExpandNewNodes(true);
    m_tree.SetDataView(&m_view);
}

void TKvTenderData::SetActive(bool active)
{
    disconnect(m_followingBills);
    if (!active) {
        m_tree.SetActive(false);
        m_view.Close();
        return;
    }
    LinkToBills();
    m_followingBills = connect(&m_project.BillsData(), &TKvBillsData::TreeAttached, this, &TKvTenderData::LinkToBills);
}

void TKvTenderData::LinkToBills()
{
    m_tree.SetActive(false);
    m_tree.SetActive(true);
    m_tree.LinkTree(m_project.BillsTree(), TlmIDTree::Structure::Copy);
}

void TKvTenderData::ApplyDisplayFormats()
{
    const TKvDigitManager& digits = m_project.Digits();
    m_view.GetColumn(Col::Quantity)->SetDisplayFormat(digits.GetDisplayFormat(Digit::BillQuantity));
    for (const int column :
         std::initializer_list<int>{Col::UnitPrice, Col::TenderTargetUnitPrice, Col::TenderUnitPrice})
        m_view.GetColumn(column)->SetDisplayFormat(digits.GetDisplayFormat(Digit::UnitPrice));
    for (const int column :
         std::initializer_list<int>{Col::TotalPrice, Col::TenderTargetPrice, Col::TenderTotalPrice}) {
        m_view.GetColumn(column)->SetDisplayFormat(digits.GetDisplayFormat(Digit::TotalPrice, NumberStyle::Thousands));
        m_view.GetColumn(column)->SetEditFormat(digits.GetDisplayFormat(Digit::TotalPrice));
    }
}

void TKvTenderData::ClearCoefficients()
{
    const UndoStep step(m_project.OpManager(), u"清空消耗量系数"_s);
    const BulkUpdate bulk(*m_view.DataSet());
    for (TKvBillsRecord& bill : m_view.Records()) {
        for (const DecimalColumn column : {Col::XS_Labour, Col::XS_Material, Col::XS_Machine})
            bill.Clear(column);
    }
}

void TKvTenderData::SetCoefficientsInBatches(const ConsumptionCoefficients& coefficients, std::span<const int> billIds)
{
    struct Kind
    {
        const std::optional<double>& coefficient;
        BooleanColumn applies;
        DecimalColumn value;
    };
    const Kind kinds[] = {{coefficients.labour, Col::IsTender_Labour, Col::XS_Labour},
                          {coefficients.material, Col::IsTender_Material, Col::XS_Material},
                          {coefficients.machine, Col::IsTender_Machine, Col::XS_Machine}};
    // A kind left empty is switched off, and keeps the coefficient that it had.
    const auto apply = [&kinds](TKvBillsRecord& bill) {
        const RecordEdit edit(bill);
        for (const Kind& kind : kinds) {
            bill.Set(kind.applies, kind.coefficient.has_value());
            if (kind.coefficient)
                bill.Set(kind.value, *kind.coefficient);
        }
    };

    const UndoStep step(m_project.OpManager(), u"成批调整消耗"_s);
    const BulkUpdate bulk(*m_view.DataSet());
    const TKvBillsTree& tree = m_project.BillsTree();
    if (billIds.empty()) {
        for (const TKvBillsItem* item : tree.Nodes())
            apply(item->Record());
    }
    for (const int id : billIds) {
        if (const TKvBillsItem* item = tree.FindItem(id))
            apply(item->Record());
    }
}

bool TKvTenderData::SetRateCoefficients(const TenderRateInput& input)
{
    const std::optional<Extended> fee = TryStrToFloat(input.feeCoefficient.trimmed());
    const std::optional<Extended> price = TryStrToFloat(input.priceCoefficient.trimmed());
    // Taken as 0, a text that is not a number would bid nothing at all.
    if (!fee || !price) {
        ShowWarningMessage(u"%1不是有效的数值，请重新输入。"_s.arg(fee ? u"工料机单价调整系数"_s : u"费率调整系数"_s));
        return false;
    }
    const UndoStep step(m_project.OpManager(), u"费率/单价调整"_s);
    TKvProjProperty& property = m_project.Property();
    static RatesFiler filer;
    m_view.DataSet()->RecordExternalOperation(HistoryKind::Changed, filer,
                                              RatesSwap{this, std::make_shared<TenderRates>(ReadRates(property))});
    WriteRates(property, {.fee = static_cast<double>(*fee),
                          .price = static_cast<double>(*price),
                          .profit = input.profit,
                          .tax = input.tax,
                          .equipmentFee = input.equipmentFee});
    if (OnRatesChanged)
        OnRatesChanged();
    return true;
}

int TKvTenderData::ForwardAdjust()
{
    const TKvWaitCursor wait;
    const UndoStep step(m_project.OpManager(), u"正向调价"_s);
    TTenderCalculate calculator(m_project);
    calculator.ForwardAdjust();
    return calculator.FullCalculations();
}

int TKvTenderData::ReverseAdjust()
{
    const TKvWaitCursor wait;
    const UndoStep step(m_project.OpManager(), u"反向调价"_s);
    TTenderCalculate calculator(m_project);
    calculator.ReverseAdjust();
    return calculator.FullCalculations();
}

QString TKvTenderData::DisplayText(const QString& text, const TKvBillsItem& item, TlmValue value,
                                   const TlmViewColumn& column) const
{
    const TKvProjProperty& property = m_project.Property();
    switch (value.GetFieldIndex()) {
    case Col::Quantity:
    case Col::UnitPrice:
    case Col::TenderUnitPrice:
        if (item.HasChildren() && !property.GetAllowEditParent())
            return {};
        [[fallthrough]];
    case Col::TenderTargetPrice:
    case Col::TenderTargetUnitPrice:
    case Col::DesignQuantity:
    case Col::DesignQuantity2:
    case Col::DesignPrice:
    case Col::TenderDesignPrice:
        return value.GetAsFloat() == 0 ? QString() : text;
    }
    if (value || item.HasChildren() || item.Record().StandardPrice() == 0)
        return text;
    if (column.FieldName() == kCapsPrice)
        return FloatToStr(item.GetUpperLimitPrice(property.GetLimitCaps()));
    if (column.FieldName() == kLowerPrice)
        return FloatToStr(item.GetLowerLimitPrice(property.GetLimitLower()));
    return text;
}

void TKvTenderData::FollowChange(TlmValue value) const
{
    const TKvBillsItem* item = ItemOf(value.GetRecord());
    if (!item)
        return;
    TKvBillsRecord& bill = item->Record();
    switch (value.GetFieldIndex()) {
    case Col::XS_Labour:
    case Col::XS_Material:
    case Col::XS_Machine:
    case Col::IsTender_Labour:
    case Col::IsTender_Material:
    case Col::IsTender_Machine:
        for (const TKvBillsItem* below : item->Descendants())
            below->Record().GetValue(value.GetFieldIndex()).Assign(value);
        break;
    case Col::TenderTargetPrice:
        if (value.GetIsNull() || bill.TenderTargetPrice() != 0)
            bill.Clear(Col::TenderTargetUnitPrice);
        else
            DeriveTarget(*item);
        break;
    case Col::TenderTargetUnitPrice:
        if (bill.TenderTargetUnitPrice() != 0) {
            bill.SetTenderTargetUnitPrice(Rounded(value.GetAsFloat(), m_project.Digits().GetUnitPriceDigit()));
            DeriveTarget(*item);
        }
        break;
    }
}

void TKvTenderData::DeriveTarget(const TKvBillsItem& item) const
{
    const Extended target = Extended(item.Record().TenderTargetUnitPrice()) * item.GetCalcQuantity();
    item.Record().SetTenderTargetPrice(Rounded(target, m_project.Digits().GetTotalPriceDigit()));
}

} // namespace kovalt
