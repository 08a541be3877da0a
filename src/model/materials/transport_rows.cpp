/*
 * Sets up the transport rows of a material, prices them and spells out each price as a formula.
 * CalcTransRow picks one of three rules, stores the row's price and unit price, and then rebuilds
 * its formula; BuildAllExprs renews the formulas alone and joins them per material. Whoever adds a
 * row initialises it, calculates it and then recalculates the material, in that order. The
 * remaining methods translate conveyances between name and ID and exchange rows with the saved
 * routes.
 */
#include "foundation/resources/resource_types.h"
#include "model/materials/exact_amounts.h"
#include "model/materials/freight.h"
#include "model/materials/material_data.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"

namespace kovalt {

namespace {

constexpr int kShownQuantityDigits = 5;
constexpr int kShownFactorDigits = 4;
constexpr int kShownPercentDigits = 2;

/// "0.5×120×0.01": consumption, price and the ration's quantity, without factors of 1.
QString LineTerm(const TKvMaterialGLJListRecord& line, Currency price)
{
    QString term = price.ToString();
    // Rounding comes before the comparison, so a quantity of 1.000004 counts as 1 at five digits
    // and is left out, while 0.5 is put in front as "0.5×".
    if (const double quantity = RoundToDigits(line.Quantity(), kShownQuantityDigits); quantity != 1)
        term.prepend(FloatToStr(quantity) + u'×');
    if (const double units = RoundToDigits(line.RationItemQuantity(), kShownFactorDigits); units != 1)
        term += u'×' + FloatToStr(units);
    return term;
}

QString TimesPercent(double fraction, int digits)
{
    // The digits apply to the percentage, not to the fraction: 0.0325 with two digits becomes
    // "×3.25%".
    return u'×' + FloatToStr(RoundToDigits(fraction * 100, digits)) + u'%';
}

} // namespace

void TMaterialData::InitTransRow(TransRow& row, int materialId) const
{
    const auto others = m_tables.TransRowsOf(materialId);
    row.SetID(m_tables.NewTransRowID());
    row.SetOwnerID(materialId);
    // Numbering continues from the last row and leaves gaps alone: after rows 1 and 3 the new one
    // gets 4.
    row.SetSerialNo(others.empty() ? 1 : others.back().SerialNo() + 1);
    row.SetLibID(0);
    row.SetConveyance(kOwnTransport);
    row.SetCalculateType(static_cast<int>(FreightRule::National));
    row.SetSumRate(1_yuan);
    row.SetZXCount(0);
    using Col = TransRow::Col;
    for (const MoneyColumn column : {Col::UnitPrice, Col::Length, Col::ZXPrice, Col::OtherPrice, Col::AddRate})
        row.Set(column, {});
}

// A null row is ignored, so the result of adding or finding a record can be passed on directly.
// The second argument matters only for rows priced by rations.
void TMaterialData::CalcTransRow(TransRow* row, WithoutSources withoutRations)
{
    if (!row)
        return;
    const double grossWeight = GetMZRate(row->OwnerID());
    const RecordEdit edit(*row);
    Currency unitPrice = row->UnitPrice();
    if (row->Follows(FreightRule::InnerMongolia)) {
        const Currency freight = RegionalFreight(row->MaterialType(), row->Length());
        // Here the freight for the whole distance comes first and the price per kilometre is
        // derived from it: 90 over 30 km gives 3. It is only stored in the row, since
        // RegionalRowPrice does not receive it. A length of zero gives 0 instead of a division by
        // zero.
        const Extended perKilometre = row->Length().IsZero() ? 0 : RawOf(freight) / RawOf(row->Length());
        unitPrice = Currency::FromFloat(RoundedExtended(perKilometre, kRowPriceDigits));
        row->SetPrice(RegionalRowPrice(*row, grossWeight));
    } else if (row->IsPricedByRations()) {
        // A length of zero counts as 1, both in the division and in the price below. Fees of 12
        // then give a unit price of 12.
        const Currency length = row->Length().IsZero() ? 1_yuan : row->Length();
        const auto rations = m_tables.RationsOfRow(row->ID(), MaterialSide::Transport);
        // Without rations a typed unit price stands. With Clear the sum stays at zero and the unit
        // price falls to 0, as is needed when the rations it came from are gone.
        if (!rations.empty() || withoutRations == WithoutSources::Clear) {
            Currency fees;
            for (const Ration& ration : rations)
                fees += ration.DirectWorkFee();
            unitPrice = fees / length;
        }
        // Rations are for a unit of the material, not for a ton.
        row->SetPrice(DistanceRowPrice(*row, unitPrice, length, 1));
    } else {
        row->SetPrice(DistanceRowPrice(*row, unitPrice, row->Length(), grossWeight));
    }
    // Rounded only now: the price above was worked out with the unrounded value, so rounding the
    // stored unit price does not carry over into it.
    row->SetUnitPrice(RoundMoney(unitPrice, kRowPriceDigits));
    // Must come last, because the formula is built from the row with its new values.
    BuildTransExprs(*row, grossWeight);
}

QStringList TMaterialData::RationTerms(const TransRow& row) const
{
    const double auxiliaryRate = m_project.Property().GetFZFeeRate();
    QStringList terms;
    for (const Ration& ration : m_tables.RationsOfRow(row.ID(), MaterialSide::Transport)) {
        // Reset for each ration, so that one without labour does not take over the labour line of
        // the one before. Of several labour lines the last is used.
        const Line* labour = nullptr;
        for (const Line& line : m_tables.LinesOfRation(ration.ID())) {
            const auto type = static_cast<ResourceType>(line.Type());
            if (type != ResourceType::SemiFinished && type != ResourceType::RationBasePrice)
                terms.append(LineTerm(line, line.BudgetPrice()));
            if (type == ResourceType::Labour)
                labour = &line;
        }
        const double altitudeRate = GetGYFeeRate(ration.GYFeeKind());
        // The altitude surcharge applies to labour and machine fees together: 30 and 20 at a rate
        // of 0.05 give a term of 50 times 5%. Without either fee the term is left out.
        if (altitudeRate != 0 && (ration.RLabourFee() > Currency{} || ration.RMachineFee() > Currency{})) {
            terms.append((ration.RLabourFee() + ration.RMachineFee()).ToString() +
                         TimesPercent(altitudeRate, m_project.Digits().GetRateDigit()));
        }
        // The auxiliary fee is a percentage of labour at its ration price, whereas the labour term
        // above uses the budget price.
        if (labour && auxiliaryRate > 0)
            terms.append(LineTerm(*labour, labour->RationPrice()) + TimesPercent(auxiliaryRate, kShownPercentDigits));
    }
    return terms;
}

QString TMaterialData::BuildTransExprs(TransRow& row, double grossWeight)
{
    // Terms are gathered only for a row priced by rations; otherwise the formula gets an empty
    // list.
    row.SetExprs(FreightExpression(row, grossWeight, row.IsPricedByRations() ? RationTerms(row) : QStringList()));
    return row.Exprs();
}

void TMaterialData::BuildAllExprs()
{
    for (Material& material : m_tables.materials.Records()) {
        if (material.Deleted())
            continue;
        QStringList routes;
        for (TransRow& row : m_tables.TransRowsOf(material.ID()))
            routes.append(BuildTransExprs(row, material.MZRate()));
        // Rows without a formula are removed before joining, so "a", "" and "b" become "a+b"
        // without a doubled plus sign.
        routes.removeAll(QString());
        material.SetExprs(routes.join(u'+'));
    }
}

void TMaterialData::AddRegionalFreightRow(const QString& locations, int materialType, Currency length)
{
    Material* material = lmvMtPrice().CurrentRecord();
    if (!material)
        return;
    CalcTransRow(m_tables.transRows.AddRecord([&](TransRow& row) {
        // Has to come first: it sets defaults for conveyance, length and rule that the setters
        // below replace.
        InitTransRow(row, material->ID());
        row.SetLocations(locations);
        row.SetConveyance(kByLorry);
        row.SetLength(length);
        row.SetCalculateType(static_cast<int>(FreightRule::InnerMongolia));
        row.SetMaterialType(materialType);
    }));
    // The material is recalculated only after the new row has its own price.
    CalcPrice(material);
}

QStringList TMaterialData::ListConveyances() const
{
    QStringList names;
    for (const auto& conveyance : m_tables.conveyances.Records())
        names.append(conveyance.Name());
    return names;
}

int TMaterialData::ConveyanceIDByName(const QString& name) const
{
    const auto* conveyance = m_tables.conveyances.Locate(u"Name", name);
    // An unknown name gives -1, and ConveyanceName answers an unknown ID with an empty text, so
    // neither lookup needs a check beforehand.
    return conveyance ? conveyance->ID() : -1;
}

QString TMaterialData::ConveyanceName(int id) const
{
    const auto* conveyance = m_tables.conveyances.Locate(u"ID", id);
    return conveyance ? conveyance->Name() : QString();
}

void TMaterialData::SaveCurrentRoute()
{
    const TransRow* row = lmvMtTransPrice().CurrentRecord();
    if (!row)
        return;
    // Another project may have saved routes since they were read.
    m_routes.LoadUserFile();
    const HistorySuspension unrecorded(m_routes.lmsRoutes());
    m_routes.SaveRowAsRoute(*row, ConveyanceName(row->Conveyance()));
    // Writes the whole table, not just this route, which is why the reload above must come before
    // it: routes missing from the table would vanish from the file.
    m_routes.WriteUserFile();
}

// Looks the route up by the name already in the row. False means that no such route is saved for
// this construction project and that the row is untouched. It does not call CalcTransRow itself,
// so that is left to the caller.
bool TMaterialData::FillTransRowFromRoute(TransRow& row) const
{
    const RouteRecord* route = m_routes.FindRoute(row.Locations());
    if (route)
        route->CopyTo(row);
    return route != nullptr;
}

} // namespace kovalt
