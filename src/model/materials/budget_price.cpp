/*
 * Builds a material's budget price from the bottom up: rations give the prices of origin and
 * transport rows, the weighted rows give the origin price and freight, and loss and storage are
 * percentages on top. PriceMaterial does the last step and reports a changed price to the
 * resources. PropagateResourcePrice brings a resource's new price back into the lines that use it
 * and reprices their owners. The set m_spreading, shared by these two, keeps such a round from
 * running in circles.
 */
#include "foundation/messages/progress.h"
#include "libraries/prices/mt_org_price_file.h"
#include "model/materials/exact_amounts.h"
#include "model/materials/material_data.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/resources/project_glj.h"
#include "platform/text_encoding.h"

#include <QScopeGuard>

#include <algorithm>

namespace kovalt {

namespace {

// How far each stage of RecalcAll moves the status bar's gauge.
constexpr int kRationsShare = 50;
constexpr int kTransRowsShare = 25;
// The three shares come to 90, which leaves the rest of the gauge for the pricing of the
// materials.
constexpr int kOrgRowsShare = 15;

/// The weighted sum of the rows; without rows, what is to stand instead.
template <typename Row>
Currency WeightedPrice(const RecordRange<Row>& rows, Currency withoutRows)
{
    if (rows.empty())
        return withoutRows;
    Currency sum;
    // The weights are not divided by their total: 0.6 at 100 and 0.4 at 110 give 104, but two rows
    // of weight 1 simply add their prices.
    for (const Row& row : rows)
        sum = AmountOfRaw(RawOf(sum) + RawProduct(row.SumRate(), row.Price()));
    return sum;
}

QString QuotedIfNeeded(QString place)
{
    // UpdateProvidePlace joins the places with commas, so a place that holds a comma, blank or
    // quote is wrapped in quotes, with inner quotes doubled, to remain one entry.
    if (std::ranges::none_of(place, [](QChar c) { return c <= u' ' || c == u',' || c == u'"'; }))
        return place;
    return u'"' + place.replace(u'"', u"\"\""_s) + u'"';
}

} // namespace

Currency TMaterialData::GetBudgetPrice(int id) const
{
    const Material* material = FindMaterialPrice(id);
    if (!material)
        return {};
    // The stored parts are added as they are and only the total is rounded. HSValue is the one
    // part taken off.
    const Currency price =
        material->TransPrice() + material->OrgPrice() + material->SHValue() + material->BGValue() - material->HSValue();
    return RoundMoney(price, m_project.Digits().GetBudgetPriceDigit());
}

bool TMaterialData::CalcPrice(Material* material, MaterialCalc calc)
{
    if (!material)
        return false;
    if (calc.recalcChildren)
        RecalcMaterialChildren(material->ID());
    PriceMaterial(*material, calc.notifyCurrent, {});
    return true;
}

// A side without rows keeps its stored figure, which may have been entered directly. Naming that
// side in emptied makes it zero instead, so that a sum left by rows now gone does not linger.
void TMaterialData::PriceMaterial(Material& material, bool notifyCurrent, std::optional<MaterialSide> emptied)
{
    const int id = material.ID();
    const Currency origin =
        WeightedPrice(m_tables.OrgRowsOf(id), emptied == MaterialSide::Origin ? Currency{} : material.OrgPrice());
    const Currency freight = WeightedPrice(m_tables.TransRowsOf(id),
                                           emptied == MaterialSide::Transport ? Currency{} : material.TransPrice());
    // Loss is taken on origin plus freight, and storage on that base with the loss included. With
    // 300 and 100, a loss rate of 2 gives 8, and a storage rate of 2.5 then gives 10.2 on 408.
    const Currency loss = PercentOf(origin + freight, material.LossRate());
    const Currency storage = PercentOf(origin + freight + loss, material.BGRate());
    {
        const RecordEdit edit(material);
        material.SetOrgPrice(origin);
        material.SetTransPrice(freight);
        material.SetSHValue(loss);
        material.SetBGValue(storage);
    }

    if (!m_spreading.contains(id) && m_resources.GetBudgetPrice(id) != GetBudgetPrice(id)) {
        // While the id is in the set, PropagateResourcePrice skips lines owned by this material.
        // The guard takes it out again even if the call throws.
        m_spreading.insert(id);
        const auto done = qScopeGuard([&] { m_spreading.remove(id); });
        m_resources.MaterialPriceChanged(id);
    }
    if (notifyCurrent || id == CurrentMaterialID())
        NotifyCurrentMaterial();
}

void TMaterialData::RecalcMaterialChildren(int id)
{
    // Rations come first because the rows add up their fees; in the other order the rows would
    // hold old sums.
    for (Ration& ration : m_tables.RationsOfMaterial(id))
        CalcRation(&ration);
    for (TransRow& row : m_tables.TransRowsOf(id))
        CalcTransRow(&row);
    for (OrgRow& row : m_tables.OrgRowsOf(id))
        CalcOrgRow(&row);
}

void TMaterialData::RecalcAll()
{
    for (Ration& ration : m_tables.rations.Records())
        CalcRation(&ration);
    StepMainStatusProgress(kRationsShare);
    for (TransRow& row : m_tables.transRows.Records())
        CalcTransRow(&row);
    StepMainStatusProgress(kTransRowsShare);
    for (OrgRow& row : m_tables.orgRows.Records())
        CalcOrgRow(&row);
    StepMainStatusProgress(kOrgRowsShare);
    CalcAllPrices();
}

void TMaterialData::CalcAllPrices()
{
    for (Material& material : m_tables.materials.Records())
        CalcPrice(&material);
}

void TMaterialData::PropagateResourcePrice(int resourceId, Owners owners, Currency price)
{
    // A price that comes back to the material it started from has gone round in a circle, and stops there. Fuel that
    // is hauled by a machine which burns it is the everyday case.
    const auto closesCircle = [this](int materialId) {
        return m_spreading.contains(materialId) ||
               (m_resources.MachinesDirty() && IsFuelPowerGLJKey(GetResourceKey(materialId)));
    };
    // Owners are collected once each and priced after all lines are updated, so a material using
    // the resource in three lines is recalculated once, from complete figures.
    QList<int> changed;
    for (Line& line : m_tables.LinesOfResource(resourceId)) {
        if (line.BudgetPrice() == price || closesCircle(line.OwnerID()))
            continue;
        line.SetBudgetPrice(price);
        if (!changed.contains(line.OwnerID()))
            changed.append(line.OwnerID());
    }
    // The lines already carry the new price here; only the repricing of their owners is left out.
    if (owners == Owners::Leave)
        return;
    for (const int id : changed)
        CalcPriceByID(id, {.notifyCurrent = true, .recalcChildren = true});
}

void TMaterialData::InitOrgRow(OrgRow& row, int materialId) const
{
    const auto others = m_tables.OrgRowsOf(materialId);
    row.SetID(m_tables.NewOrgRowID());
    row.SetOwnerID(materialId);
    row.SetSerialNo(others.empty() ? 1 : others.back().SerialNo() + 1);
    row.SetLibID(0);
    // With weight 1 a lone row passes its whole price on to the material.
    row.SetSumRate(1_yuan);
    for (const MoneyColumn column : {OrgRow::Col::Price, OrgRow::Col::XCPrice, OrgRow::Col::GYPrice})
        row.Set(column, {});
}

void TMaterialData::CalcOrgRow(OrgRow* row, WithoutSources withoutRations)
{
    if (!row)
        return;
    const auto rations = m_tables.RationsOfRow(row->ID(), MaterialSide::Origin);
    // Rations replace the stored price entirely. Without them it survives only under Keep;
    // otherwise the row falls to zero.
    Currency price = rations.empty() && withoutRations == WithoutSources::Keep ? row->Price() : Currency{};
    Currency highAltitude;
    for (const Ration& ration : rations) {
        price += ration.DirectWorkFee();
        highAltitude += ration.GYFee();
    }
    {
        const RecordEdit edit(*row);
        row->SetPrice(RoundMoney(price, kRowPriceDigits));
        row->SetGYPrice(RoundMoney(highAltitude, kRowPriceDigits));
    }
    UpdateProvidePlace(row->OwnerID());
}

void TMaterialData::UpdateProvidePlace(int id)
{
    Material* material = FindMaterialPrice(id);
    if (!material)
        return;
    QStringList places;
    for (const OrgRow& row : m_tables.OrgRowsOf(id)) {
        if (!row.Location().isEmpty())
            places.append(QuotedIfNeeded(row.Location()));
    }
    material->SetProvidePlace(places.join(u','));
}

bool TMaterialData::LoadOrgPriceFile(const QString& fileName, FileSearch search)
{
    const auto path = FindStandardFile(fileName, search);
    if (!path || !m_orgPriceFile->Open(*path))
        return false;
    // The path that was found is recorded, and only once the file has opened, so a failed load
    // leaves the setting as it was.
    m_project.Property().SetMtOrgPriceFile(*path);
    return true;
}

void TMaterialData::RefreshOrgPricesFromFile()
{
    for (Material& material : m_tables.materials.Records()) {
        // The origin price of a material with rows is their weighted sum, so a price from the file
        // would be overwritten at the next calculation.
        if (!m_tables.OrgRowsOf(material.ID()).empty())
            continue;
        // A material the file does not list takes the default SupplyPrice and does not keep its
        // old figure and place. The budget prices are not recalculated here; the caller does that
        // afterwards.
        const auto supply =
            m_orgPriceFile->FindOrgPrice(GetResourceKey(material.ID())).value_or(TMtOrgPriceFileDM::SupplyPrice{});
        if (material.OrgPrice() == supply.price && SameText(material.ProvidePlace(), supply.place))
            continue;
        const RecordEdit edit(material);
        material.SetOrgPrice(supply.price);
        material.SetProvidePlace(supply.place);
    }
}

} // namespace kovalt
