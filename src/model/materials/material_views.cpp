/*
 * Connects five table views to the material calculation, so that an edit in a grid leads to
 * changed rows, new prices and a notification. Materials are the master of transport and origin
 * rows, and each kind of row is the master of its own view of the one rations table. Text handlers
 * turn what is shown into what is stored, value handlers check, round or mark single values, and
 * record handlers then recalculate. Calculation runs upwards: ration, row, material. Handlers of
 * deleted records first remove what lay underneath, so that it no longer counts.
 */
#include "model/materials/material_views.h"

#include "data/dataset/change_mark.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/numbers/number_texts.h"
#include "foundation/settings/config_info.h"
#include "model/fees/fee_rates.h"
#include "model/materials/editing/price_commands.h"
#include "model/materials/exact_amounts.h"
#include "model/materials/freight.h"
#include "model/materials/material_data.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/rations/project_ration_libs.h"
#include "model/resources/project_glj.h"

namespace kovalt {

namespace {

constexpr MaterialCalc kAndNotify{.notifyCurrent = true};
constexpr int kTypedQuantityDigits = 5;
constexpr int kConvertedQuantityDigits = 6;

// The key field is the detail's column that holds the master's ID: OwnerID for the rows of a
// material, BillsID for the rations of a row.
void MakeDetail(TlmDataView& detail, TlmDataView& master, const QString& keyField)
{
    detail.SetMasterField(u"ID"_s);
    detail.SetKeyField(keyField);
    detail.SetMasterDataView(&master);
}

/// The 100 of "100m3".
double UnitFactor(const TKvMaterialRationsRecord& ration)
{
    // Callers divide by the factor, so a zero becomes 1.
    const double factor = StrToFloatDefOne(ration.Unit());
    return factor == 0 ? 1 : factor;
}

/// Empty for a text that is neither a number nor the name of a fee kind.
QString FeeKindFromText(const TKvFeeRates& rates, const QString& text)
{
    // A number is taken as a code just as it stands, without a look in the list. Other text must
    // match the name of an entry exactly.
    if (TryStrToInt(text))
        return text;
    for (const FeeKindEntry& kind : rates.GetFeeKindList()) {
        if (kind.text == text)
            return QString::number(kind.code);
    }
    return {};
}

// Leaves by throwing Abort, so nothing after the call runs in the handler that uses it. A pending
// update of the record is cancelled first.
[[noreturn]] void AbortEdit(TlmDataRecord& record)
{
    if (record.IsUpdating())
        record.Cancel();
    throw Abort();
}

} // namespace

// Both ration views read the same table, and SetUpRations filters each down to its side.
MaterialViews::MaterialViews(TMaterialData& data)
    : materials(data.lmsMtPrice(), u"idxCode"_s)
    , transRows(data.lmsMtTransPrice(), u"idxSort"_s)
    , orgRows(data.lmsMtOrgPrice(), u"idxSort"_s)
    , transRations(data.lmsMtRations(), u"idxSort"_s)
    , orgRations(data.lmsMtRations(), u"idxSort"_s)
    , m_data(data)
    , m_expert(data)
{
    SetUpMaterials();
    SetUpTransRows();
    SetUpOrgRows();
    SetUpRations(MaterialSide::Transport);
    SetUpRations(MaterialSide::Origin);
}

void MaterialViews::SetActive(bool active)
{
    // Current records move while views open and close, so the switch is wrapped in Rearrange, as
    // in PrepareRation. The list names masters before their details.
    link.Rearrange([&] {
        for (TlmDataView* view :
             std::initializer_list<TlmDataView*>{&materials, &transRows, &orgRows, &transRations, &orgRations})
            view->SetActive(active);
    });
}

TlmDataView& MaterialViews::Rows(MaterialSide side)
{
    // The two views have different record types, so one operand needs the cast to their common
    // base for the conditional to compile.
    return side == MaterialSide::Transport ? static_cast<TlmDataView&>(transRows) : orgRows;
}

// A new row takes the current material as its owner, so without one the user sees the refusal and
// the row is not added.
bool MaterialViews::AllowsNewRow(const QString& refusal) const
{
    if (!materials.CurrentRecord())
        ShowWarningMessage(refusal);
    return materials.CurrentRecord() != nullptr;
}

// Works from IDs because the row's record has already been deleted. The rations go first, so that
// the pricing below no longer finds them. The material is looked up afresh, and when it is gone
// too there is nothing to price.
void MaterialViews::RowDeleted(int rowId, int materialId, MaterialSide side)
{
    m_data.Tables().DeleteRationsOfRow(rowId, side);
    if (side == MaterialSide::Origin)
        m_data.UpdateProvidePlace(materialId);
    if (Material* material = m_data.FindMaterialPrice(materialId))
        m_data.PriceMaterial(*material, true, side);
}

void MaterialViews::RoundTypedPrice(TlmValue price) const
{
    // Keeps one digit more than the budget price has: with two digits there, a typed 12.3456
    // becomes 12.346.
    price.SetAsCurrency(RoundMoney(price.GetAsCurrency(), m_data.Project().Digits().GetBudgetPriceDigit() + 1));
}

void MaterialViews::SetUpMaterials()
{
    materials.ResetColumns();
    TlmViewColumn& price = materials.AddColumn(u"Price"_s);
    // The price is not a column of the material. It is looked up in the project's resources, where
    // the material's resource has the same ID.
    price.SetLookup(&m_data.Resources().lmsProjectGLJ(), u"ID"_s, u"ID"_s, u"BudgetPrice"_s);
    price.SetDisplayFormat(u"0.00"_s);
    for (const auto* name :
         {u"OrgPrice", u"TransPrice", u"ZXRate", u"SHRate", u"SHValue", u"BGRate", u"BGValue", u"HSValue"})
        materials.FindColumn(name)->SetDisplayFormat(u"0.###"_s);
    materials.FindColumn(u"MZRate")->SetDisplayFormat(u"0.#######"_s);
    // Materials flagged as deleted stay in the table with their rows and are hidden here.
    materials.SetFilterPredicate([](const Material& material) { return !material.Deleted(); });
    materials.SetFiltered(true);

    // A calculated material is made from a resource, and its price is a result.
    materials.BeforeAddRecord = [](TlmDataRecord&) { return false; };
    materials.OnSetText = [this](QString&, TlmDataRecord& record, TlmValue value, const TlmViewColumn& column) {
        // The looked-up price belongs to the resource, so text typed into it is refused.
        if (column.IsLookup())
            return false;
        const QString note =
            value ? WorkedOutFigureNote(m_data, static_cast<Material&>(record), value.GetFieldIndex()) : QString{};
        // A note means that the figure is worked out from others. The user is told so and the edit
        // is dropped, since the calculation would overwrite it.
        if (!note.isEmpty()) {
            ShowHintMessage(note);
            AbortEdit(record);
        }
        return true;
    };
    materials.AfterValueChanged = [](TlmValue value) {
        // Leaves a mark for AfterRecordChanged, which otherwise could not tell which column was
        // edited.
        if (value.GetFieldIndex() == Material::Col::MZRate)
            value.SetChanged(true);
    };
    materials.AfterRecordChanged = ForRecord<Material>([this](Material& material) {
        // Transport rows depend on MZRate, so they are recalculated before the price that is made
        // from them. Other columns go straight to CalcPrice.
        if (TakeMark(material.GetValue(Material::Col::MZRate))) {
            for (TransRow& row : m_data.Tables().TransRowsOf(material.ID()))
                m_data.CalcTransRow(&row);
        }
        m_data.CalcPrice(&material, kAndNotify);
    });
    materials.AfterDeleteRecord = ForRecord<Material>([this](const Material& material) {
        // Rows, rations and lines are found by the owner's ID, which the deleted record still
        // supplies. Without this they would stay behind with no material.
        m_data.Tables().DeleteRowsOf(material.ID(), MaterialSide::Transport);
        m_data.Tables().DeleteRowsOf(material.ID(), MaterialSide::Origin);
        m_data.NotifyCurrentMaterial();
    });
    materials.OnCurrentChanged = [this](TlmDataRecord*) {
        // The resource view moves along only while the link follows. Listeners hear of the new
        // current material in either case.
        if (link.Follows())
            m_data.Resources().LocateID(m_data.CurrentMaterialID());
        m_data.NotifyCurrentMaterial();
    };
}

void MaterialViews::SetUpOrgRows()
{
    MakeDetail(orgRows, materials, u"OwnerID"_s);
    orgRows.BeforeAddRecord = [this](TlmDataRecord&) {
        return AllowsNewRow(u"请先添加计算材料，再添加原价计算项。"_s);
    };
    orgRows.AfterAddRecord =
        ForRecord<OrgRow>([this](OrgRow& row) { m_data.InitOrgRow(row, m_data.CurrentMaterialID()); });
    orgRows.AfterValueChanged = [this](TlmValue value) {
        if (value.GetFieldIndex() == OrgRow::Col::Price)
            RoundTypedPrice(value);
    };
    orgRows.AfterRecordChanged = ForRecord<OrgRow>([this](OrgRow& row) {
        // The row comes before its material, whose price is made from the row's result.
        m_data.CalcOrgRow(&row);
        m_data.CalcPriceByID(row.OwnerID(), kAndNotify);
    });
    orgRows.AfterDeleteRecord =
        ForRecord<OrgRow>([this](const OrgRow& row) { RowDeleted(row.ID(), row.OwnerID(), MaterialSide::Origin); });
}

void MaterialViews::SetUpTransRows()
{
    MakeDetail(transRows, materials, u"OwnerID"_s);
    SetUpTransTexts();
    transRows.BeforeAddRecord = [this](TlmDataRecord&) {
        return AllowsNewRow(u"请先添加计算材料，再添加运费计算项。"_s);
    };
    transRows.AfterAddRecord =
        ForRecord<TransRow>([this](TransRow& row) { m_data.InitTransRow(row, m_data.CurrentMaterialID()); });
    transRows.AfterValueChanged = [this](TlmValue value) { TransValueChanged(value); };
    transRows.AfterRecordChanged = ForRecord<TransRow>([this](TransRow& row) {
        // After a change to a conveyance that is not priced by rations, the row's old rations have
        // no further use. They must go before the row is calculated. The mark limits this to edits
        // that touched the conveyance.
        if (TakeMark(row.GetValue(TransRow::Col::Conveyance)) && !row.IsPricedByRations())
            m_data.Tables().DeleteRationsOfRow(row.ID(), MaterialSide::Transport);
        m_data.CalcTransRow(&row);
        m_data.CalcPriceByID(row.OwnerID(), kAndNotify);
        emit m_data.TransportKindChanged(row.IsPricedByRations());
    });
    transRows.AfterDeleteRecord = ForRecord<TransRow>(
        [this](const TransRow& row) { RowDeleted(row.ID(), row.OwnerID(), MaterialSide::Transport); });
    transRows.OnCurrentChanged = [this](TlmDataRecord*) {
        const TransRow* row = transRows.CurrentRecord();
        // With no current row the kind is reported as not priced by rations.
        emit m_data.TransportKindChanged(row && row->IsPricedByRations());
    };
}

void MaterialViews::SetUpTransTexts()
{
    using Col = TransRow::Col;
    // These three columns store numbers and show names; OnSetText below does the reverse. A null
    // MaterialType keeps its text as it is, so a row whose type was cleared shows no type name.
    transRows.OnGetText = [this](QString& text, TlmDataRecord&, TlmValue value, const TlmViewColumn&, TextPurpose) {
        if (value.GetFieldIndex() == Col::Conveyance)
            text = m_data.ConveyanceName(value.GetAsInteger());
        else if (value.GetFieldIndex() == Col::CalculateType)
            text = CalculateTypeText(value.GetAsInteger());
        else if (value.GetFieldIndex() == Col::MaterialType && !value.GetIsNull())
            text = MaterialTypeText(value.GetAsInteger());
    };
    transRows.OnSetText = [this](QString& text, TlmDataRecord&, TlmValue value, const TlmViewColumn&) {
        if (value.GetFieldIndex() == Col::Conveyance)
            text = QString::number(m_data.ConveyanceIDByName(text));
        else if (value.GetFieldIndex() == Col::CalculateType)
            text = QString::number(CalculateTypeFromText(text));
        else if (value.GetFieldIndex() == Col::MaterialType)
            text = QString::number(MaterialTypeFromText(text));
        return true;
    };
}

void MaterialViews::TransValueChanged(TlmValue value)
{
    using Col = TransRow::Col;
    auto& row = RecordOf<TransRow>(value);
    switch (value.GetFieldIndex()) {
    case Col::Locations:
        // The route fills several fields at once, so the conveyance is marked and the unit price
        // rounded here, just as if the user had typed them. When no route is found the row stays
        // as it is.
        if (m_data.FillTransRowFromRoute(row)) {
            row.GetValue(Col::Conveyance).SetChanged(true);
            RoundTypedPrice(row.GetValue(Col::UnitPrice));
        }
        break;
    case Col::Conveyance:
        // The mark is taken in AfterRecordChanged, where rations that no longer fit are deleted.
        value.SetChanged(true);
        // Freight built from rations does not use these figures, so what the former conveyance
        // left in them is emptied.
        if (row.IsPricedByRations()) {
            row.SetZXCount(0);
            for (const MoneyColumn column : {Col::Length, Col::ZXPrice, Col::AddRate})
                row.Set(column, {});
        }
        break;
    case Col::UnitPrice:
        RoundTypedPrice(value);
        break;
    case Col::CalculateType:
        // The national rule works without a material type, so an earlier choice is cleared and not
        // left to show.
        if (row.Follows(FreightRule::National))
            row.Clear(Col::MaterialType);
        break;
    }
}

void MaterialViews::SetUpRations(MaterialSide side)
{
    RecordView<Ration>& view = Rations(side);
    // BillsID alone is not enough to select rations: a transport row and an origin row can have
    // the same ID, and without this filter each would show the other's rations.
    view.SetFilterPredicate([side](const Ration& ration) { return ration.PriceSide() == side; });
    view.SetFiltered(true);
    MakeDetail(view, Rows(side), u"BillsID"_s);
    SetUpRationTexts(view);

    view.BeforeAddRecord = [this, side](TlmDataRecord&) { return AllowsNewRation(side); };
    view.AfterAddRecord = ForRecord<Ration>([this, side](Ration& ration) { InitRation(ration, side); });
    // Runs before the value is stored. CheckRationValue refuses by throwing, so reaching the
    // return means that the value is accepted.
    view.BeforeValueChange = [this](TlmValue value, const Variant& newValue) {
        CheckRationValue(value, newValue);
        return true;
    };
    view.AfterValueChanged = [this](TlmValue value) { RationValueChanged(value); };
    view.AfterRecordChanged = ForRecord<Ration>([this](Ration& ration) { m_data.RecalcRationAndOwner(ration); });
    view.AfterDeleteRecord = ForRecord<Ration>([this, side](const Ration& ration) {
        // The content is deleted first, so that its lines are out of the way when the row is
        // calculated, and the material's price follows from the row.
        m_data.Tables().DeleteRationContent(ration.ID());
        m_data.CalcRow(ration.BillsID(), side, WithoutSources::Clear);
        m_data.CalcPriceByID(ration.OwnerID(), kAndNotify);
    });
    view.OnCurrentChanged = [this, side](TlmDataRecord*) {
        const Ration* ration = Rations(side).CurrentRecord();
        // An ID of -1 stands for no current ration.
        m_data.ShowRationParams(ration ? ration->ID() : -1, side);
    };
}

void MaterialViews::SetUpRationTexts(RecordView<Ration>& view)
{
    // Conversion concerns the quantity alone, and only while the setting is on. Both handlers
    // below share this test, so that reading and writing stay inverse to each other.
    const auto isConverted = [](TlmValue value) {
        return value.GetFieldIndex() == Ration::Col::Quantity && GetConfigInfo().GetAutoConvertAmount();
    };
    view.OnGetText = [this, isConverted](QString& text, TlmDataRecord& record, TlmValue value, const TlmViewColumn&,
                                         TextPurpose purpose) {
        const auto& ration = static_cast<const Ration&>(record);
        if (value.GetFieldIndex() == Ration::Col::GYFeeKind) {
            text = m_data.Project().FeeRates().GetFeeKindText(ration.GYFeeKind());
        } else if (purpose == TextPurpose::Edit) {
            // The editor gets the quantity in plain units: a stored 0.35 of "100m3" is edited as
            // 35. The grid itself goes on showing 0.35.
            if (isConverted(value))
                text = FloatToStr(ration.Quantity() * UnitFactor(ration));
        } else if (value.GetFieldIndex() == Ration::Col::Code && !text.isEmpty()) {
            // The prefix is for display. The editor gets the bare code, so the prefix does not
            // find its way into what is stored.
            if (const TKvProjectRationLib* library = m_data.Project().RationLibs().LibByID(ration.LibID()))
                text.prepend(library->GetCodePrefix());
        }
    };
    view.OnSetText = [this, isConverted](QString& text, TlmDataRecord& record, TlmValue value, const TlmViewColumn&) {
        // The way back from the editor: 35 typed for "100m3" is stored as 35 / 100 = 0.35. Empty
        // text is passed on unconverted.
        if (isConverted(value) && !text.isEmpty())
            text = FloatToStr(StrToFloat(text) / UnitFactor(static_cast<const Ration&>(record)));
        else if (value.GetFieldIndex() == Ration::Col::GYFeeKind)
            text = FeeKindFromText(m_data.Project().FeeRates(), text);
        return true;
    };
}

bool MaterialViews::AllowsNewRation(MaterialSide side)
{
    const TlmDataView& rows = Rows(side);
    if (rows.CurrentRecord())
        return true;
    // Asks the user to add a row when there are none, and to select one when rows exist but none
    // is current.
    ShowWarningMessage(u"请先%1%2计算项，再套用定额。"_s.arg(rows.RecordCount() == 0 ? u"添加"_s : u"选择"_s,
                                                             side == MaterialSide::Transport ? u"运费"_s : u"原价"_s));
    // Refusing the record is not enough, since the operation under way has to be cancelled as
    // well.
    m_data.Project().OpManager().CancelOperation();
    return false;
}

// Relies on AllowsNewRation having made sure of a current row, which is read here without a null
// check. The fee kind is carried over from the row's last ration by SerialNo; the first ration of
// a row has none to copy.
void MaterialViews::InitRation(Ration& ration, MaterialSide side)
{
    const int rowId = side == MaterialSide::Transport ? transRows.CurrentRecord()->ID() : orgRows.CurrentRecord()->ID();
    const auto others = m_data.Tables().RationsOfRow(rowId, side);
    ration.SetID(m_data.Tables().NewRationID());
    ration.SetOwnerID(m_data.CurrentMaterialID());
    ration.SetBillsID(rowId);
    ration.SetType(static_cast<int>(side));
    ration.SetSerialNo(m_data.NextRationSerialNo(rowId, side));
    if (!others.empty())
        ration.GetValue(Ration::Col::GYFeeKind).Assign(others.back().GetValue(Ration::Col::GYFeeKind));
}

// The resources that it adds shift the rows of the resource view, which must not take the user to another material.
bool MaterialViews::PrepareRation(const Ration& ration, const QString& code)
{
    bool prepared = false;
    link.Rearrange([&] {
        // Remembered by ID, since a position would point to another resource once rows have been
        // added.
        const int current = m_data.Resources().CurrentID();
        prepared = m_expert.PrepareRation(ration, code, m_data.RationLibID());
        m_data.Resources().LocateID(current);
    });
    return prepared;
}

void MaterialViews::CheckRationValue(TlmValue value, const Variant& newValue)
{
    auto& ration = RecordOf<Ration>(value);
    if (value.GetFieldIndex() == Ration::Col::Code) {
        // The code is prepared while the ration still holds its old one, so a failure can drop the
        // edit before anything is stored. ApplyRation follows in RationValueChanged.
        if (!PrepareRation(ration, newValue.ToString()))
            AbortEdit(ration);
    } else if (ration.IsInserting() && ration.Code().isEmpty()) {
        // A new ration has to get its code before any other value, because quantity and fee kind
        // mean nothing without it. Rations that are no longer being inserted pass.
        ShowWarningMessage(u"请先输入定额号套定额。"_s);
        AbortEdit(ration);
    }
}

void MaterialViews::RationValueChanged(TlmValue value)
{
    auto& ration = RecordOf<Ration>(value);
    if (value.GetFieldIndex() == Ration::Col::Code) {
        // Prices are not touched in this method: RecalcRationAndOwner does that when the whole
        // record has changed.
        if (!m_expert.ApplyRation(ration, value.GetAsString(), m_data.RationLibID()))
            AbortEdit(ration);
        m_data.ShowRationParams(ration.ID(), ration.PriceSide());
        // Starts with one plain unit of work: 1 / 100 = 0.01 for "100m3". A factor of 3 gives
        // 0.333333.
        if (GetConfigInfo().GetAutoConvertAmount())
            ration.SetQuantity(static_cast<double>(RoundedExtended(1 / UnitFactor(ration), kConvertedQuantityDigits)));
        // Comes after the quantity is settled, so that the items are matched to the final figure.
        m_data.SyncRationItemQuantity(ration);
    } else if (value.GetFieldIndex() == Ration::Col::Quantity) {
        // Rounding applies to the stored figure, after any conversion: 12.3456 typed for "100m3"
        // arrives as 0.123456 and is kept as 0.12346, which the editor then shows as 12.346.
        ration.SetQuantity(RoundToDigits(ration.Quantity(), kTypedQuantityDigits));
        m_data.SyncRationItemQuantity(ration);
    }
}

} // namespace kovalt
