/*
 * Builds the bill tree that the clipboard tests copy, and turns a tree into text and the whole
 * project into a row count, so that a pasted copy can be compared with its source. BuildP keeps
 * only the IDs of the three bills, and the accessors look each bill up again by its ID. Calling
 * BuildP again adds another tree and points the accessors at that one. Describe follows the rows
 * that belong to a bill, while CountRows takes whole tables.
 */
#include "clipboard_fixture.h"

#include "data/dataset/dataset.h"
#include "data/dataset/guards.h"
#include "data/history/operation_manager.h"
#include "interchange/clipboard/clip_writer.h"
#include "model/adjustments/adjust_data.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/bills/drawing_quantities.h"
#include "model/formulas/exprs_data.h"
#include "model/resources/project_glj.h"

#include <QSet>

namespace kovalt {

void ClipboardProject::SetUp()
{
    // The base has to run first, because BuildP hangs P beside a bill of the base project.
    RationProject::SetUp();
    BuildP();
    // BuildP neither renumbers nor calculates, so both are done here once the tree is complete.
    Project().BillsData().RenumberBills();
    Calculate();
}

void ClipboardProject::BuildP()
{
    // The parent of the earthwork becomes the parent of P, which makes the two siblings.
    const int chapter = Earthwork().ParentID();
    m_p = AddBill({.code = u"203-2"_s, .name = u"P"_s, .units = u"m3"_s, .parentId = chapter}).ID();
    m_a = AddBill({.code = u"203-2-1"_s, .name = u"A"_s, .units = u"m3"_s, .quantity = u"100"_s, .parentId = m_p}).ID();
    {
        // A second quantity travels with the bill.
        const UndoStep step(Project().OpManager(), u"数量2"_s);
        TKvBillsRecord& a = Bill(m_a).Record();
        // Locals are destroyed in reverse order, so the edit ends before the undo step around it
        // closes.
        const RecordEdit edit(a);
        a.SetQuantity2(80);
    }
    // Neither this call nor AddResourceItems below names a bill, so everything meant for A has to
    // be added before B is made.
    TKvRationRecord& ration = ApplyRation(u"1-1-1-1"_s);
    Type(ration, u"Quantity", u"QDL*2"_s);
    {
        // One undo step spans the rows of all six adjustment tables. Each row is tied to the
        // ration by its ID.
        const UndoStep step(Project().OpManager(), u"调整"_s);
        TKvRAdjustData& adjust = Rations().AdjustData();
        const int id = ration.ID();
        const TKvProjectGLJRecord& cement = Resource(kCement);
        adjust.lmsFZAdjust().AddRecord([&](TKvFZAdjustRecord& r) {
            r.SetRationID(id);
            r.SetParamIndex(0);
            r.SetParamName(u"厚度"_s);
            // Like fields get different values, here 18 and 15, further down 1.5 and 1, then 4.5
            // and 5, so a copy that swaps two of them reads differently in Describe.
            r.SetNewValue(18);
            r.SetBaseValue(15);
            r.SetIncStep(1);
            r.SetRationCode(u"1-1-1-6"_s);
        });
        adjust.lmsPBAdjust().AddRecord([&](TKvPBAdjustRecord& r) {
            r.SetRationID(id);
            r.SetGLJID(cement.ID());
            r.SetGLJCode(cement.Code());
            r.SetProportion(1.5);
            r.SetRProportion(1);
        });
        adjust.lmsXSAdjust().AddRecord([&](TKvXSAdjustRecord& r) {
            r.SetRationID(id);
            r.SetCoeID(3);
            r.SetSelected(true);
            r.SetData(u"1.2"_s);
            r.SetCalcOrder(1);
        });
        adjust.lmsYSRate().AddRecord([&](TKvYSRateRecord& r) {
            r.SetRationID(id);
            r.SetRYSRate(4.5);
            r.SetYSRate(5);
        });
        adjust.lmsMultiMinorRation().AddRecord([&](TKvMultiMinorRationRecord& r) {
            r.SetRationID(id);
            r.SetMinorIndex(0);
            r.SetParamIndex(0);
            r.SetMinorParam(2);
            r.SetParamName(u"运距"_s);
        });
        adjust.lmsMultiMinorGLJ().AddRecord([&](TKvMultiMinorGLJRecord& r) {
            r.SetRationID(id);
            // Ration ID and minor index repeat those of the row just added to the variants, so the
            // two rows belong together.
            r.SetMinorIndex(0);
            r.SetGLJID(cement.ID());
            r.SetGLJCode(cement.Code());
            r.SetMRQ1(0.5);
        });
    }
    // The two calls differ in how the resource is picked: cement becomes a material item and the
    // pump an equipment item.
    Rations().AddResourceItems({Resource(kCement).Key()}, LibID(), PickedAs::QuantityPriceItems);
    Rations().AddResourceItems({Resource(kPump).Key()}, LibID(), PickedAs::Equipment);

    m_b = AddBill({.code = u"203-2-2"_s, .name = u"B"_s, .units = u"m3"_s, .quantity = u"50"_s, .parentId = m_p}).ID();
    const TKvRationRecord& concrete = ApplyRation(u"1-1-1-4"_s);
    {
        const UndoStep step(Project().OpManager(), u"图纸"_s);
        TDrawingQuantityDM& drawings = Project().BillsData().DrawingQuantities();
        // The two quantities differ, and so do the serial numbers made from them, which keeps the
        // lines apart. Together they make 50, the quantity of B.
        for (const double quantity : {20.0, 30.0}) {
            // The ID is asked for inside the loop, after the previous line is stored, because each
            // line needs its own.
            const int id = drawings.GetNextID();
            drawings.lmsDrawingQuantity().AddRecord([&](TKvDrawingQuantityRecord& r) {
                r.SetID(id);
                r.SetBillsID(m_b);
                r.SetRationID(concrete.ID());
                r.SetName(u"基础"_s);
                r.SetUnits(u"m3"_s);
                r.SetDQuantity1(quantity);
                r.SetSerinalNo(static_cast<int>(quantity));
            });
        }
    }
}

QByteArray ClipboardProject::CopyBills(const TKvBillsItem& first, const TKvBillsItem& last) const
{
    // Rows are positions in the flattened tree. They are taken at the time of the call, since they
    // shift when bills are added above.
    return BillsBlockBytes(Project(), {.firstRow = first.FlatIndex(), .lastRow = last.FlatIndex()});
}

ClipDocument ClipboardProject::Read(const QByteArray& bytes, ClipKind kind)
{
    return ReadClipDocument(bytes, kind);
}

namespace {

/// A document carries no null but that of a few values, so a null reads as the value that stands for nothing.
QString TextOf(TlmValue value)
{
    // A null float reads "0", a null flag "False" and a null text is empty, so a field that was
    // null in the source and came back from the document as a plain zero still compares equal.
    if (!value.GetIsNull())
        return value.GetAsString();
    switch (value.GetDataType()) {
    case FieldType::Boolean:
        return u"False"_s;
    case FieldType::Integer:
    case FieldType::Float:
    case FieldType::FMTBcd:
    case FieldType::BCD:
    case FieldType::Currency:
        return u"0"_s;
    default:
        return {};
    }
}

/// The values of a record but those that name other records.
QString ValuesOf(const TlmDataRecord& record, const QSet<QString>& idFields)
{
    QStringList values;
    // Fields are taken in the record's own order and written as name=value, so two records of one
    // table line up and a difference names its field.
    for (int i = 0; i < record.ValueCount(); ++i) {
        const TlmValue value = record.GetValue(i);
        if (!idFields.contains(value.GetFieldName()))
            values << value.GetFieldName() + u'=' + TextOf(value);
    }
    return values.join(u' ');
}

} // namespace

QStringList ClipboardProject::Describe(const TKvBillsItem& top) const
{
    // Besides the IDs, these fields depend on where the bill stands in the tree, which differs
    // between a source and its copy.
    static const QSet<QString> kBillIds = {u"ID"_s,        u"ParentID"_s, u"NextSiblingID"_s, u"SerialNo"_s,
                                           u"ChapterID"_s, u"FullCode"_s, u"CodeID"_s,        u"Flag"_s};
    // One set serves every table below a bill. A name that a table does not have simply never
    // matches.
    static const QSet<QString> kRowIds = {u"ID"_s, u"BillsItemID"_s, u"RationID"_s, u"BillsID"_s, u"RecdID"_s};
    static const QSet<QString> kItemIds = kRowIds + QSet<QString>{u"IsUserRationName"_s};
    QStringList rows;
    std::vector<const TKvBillsItem*> bills{&top};
    for (const TKvBillsItem* below : top.Descendants())
        bills.push_back(below);
    TKvRAdjustData& adjust = Rations().AdjustData();
    for (const TKvBillsItem* bill : bills) {
        rows << u"bill "_s + ValuesOf(bill->Record(), kBillIds);
        if (const TKvExprsRecord* formula = Project().ExprsData().FindExprRecord(ExprOwner::Bill, bill->ID()))
            rows << u"  formula "_s + ValuesOf(*formula, kRowIds);
        std::map<int, int> rationPlaces;
        for (const TKvRationRecord& row : Rations().ListBillRations(bill->ID())) {
            // The right side of the assignment is evaluated first, so size() is read before the
            // new key goes in: the first row gets 0, the second 1.
            rationPlaces[row.ID()] = static_cast<int>(rationPlaces.size());
            // A count-price item's element does not carry this flag of the item's name.
            rows << u"  row "_s + ValuesOf(row, row.IsItem() ? kItemIds : kRowIds);
            // A row may be a ration or an item, and formulas are kept by owner kind and ID, so
            // both kinds are tried.
            for (const ExprOwner owner : {ExprOwner::Ration, ExprOwner::Item}) {
                if (const TKvExprsRecord* expr = Project().ExprsData().FindExprRecord(owner, row.ID()))
                    rows << u"    expr "_s + ValuesOf(*expr, kRowIds);
            }
            for (const TKvGLJRecord& line : Project().GLJData().GetLinesOfRation(row.ID()))
                rows << u"    line "_s + ValuesOf(line, kRowIds);
            for (const auto& r : adjust.ParametersOf(row.ID()))
                rows << u"    fz "_s + ValuesOf(r, kRowIds);
            for (const auto& r : adjust.ProportionsOf(row.ID()))
                rows << u"    pb "_s + ValuesOf(r, kRowIds);
            for (const auto& r : adjust.CoefficientsOf(row.ID()))
                rows << u"    xs "_s + ValuesOf(r, kRowIds);
            if (const auto* r = adjust.FindYSRate(row.ID()))
                rows << u"    ys "_s + ValuesOf(*r, kRowIds);
            for (const auto& r : adjust.VariantsOf(row.ID()))
                rows << u"    mr "_s + ValuesOf(r, kRowIds);
            for (const auto& r : adjust.VariantLinesOf(row.ID()))
                rows << u"    mg "_s + ValuesOf(r, kRowIds);
        }
        // A drawing line names its ration by ID, which is replaced by the row's place under this
        // bill: both lines of B read "row 0". A line bound to none of the bill's rows reads -1.
        // The contains check comes first because operator[] would add a missing key with the value
        // 0.
        for (const TKvDrawingQuantityRecord& line : Project().BillsData().DrawingQuantities().LinesOfBill(bill->ID()))
            rows << u"  drawing of row %1 "_s.arg(rationPlaces.contains(line.RationID()) ? rationPlaces[line.RationID()]
                                                                                         : -1) +
                        ValuesOf(line, kRowIds);
    }
    return rows;
}

int ClipboardProject::CountRows() const
{
    TKvRAdjustData& adjust = Rations().AdjustData();
    // The tables are counted whole, so rows whose bill or ration is gone still count, though
    // Describe can no longer reach them.
    return Project().BillsModule().lmsBills().RecordCount() + Rations().lmsRations().RecordCount() +
           Project().GLJData().LineCount() + adjust.lmsFZAdjust().RecordCount() + adjust.lmsPBAdjust().RecordCount() +
           adjust.lmsXSAdjust().RecordCount() + adjust.lmsYSRate().RecordCount() +
           adjust.lmsMultiMinorRation().RecordCount() + adjust.lmsMultiMinorGLJ().RecordCount() +
           Project().ExprsData().lmsExprs().RecordCount() +
           Project().BillsData().DrawingQuantities().lmsDrawingQuantity().RecordCount();
}

} // namespace kovalt
