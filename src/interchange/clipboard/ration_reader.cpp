/*
 * Rebuilds rations, count-price items and all that hangs on them from clipboard elements. Each
 * element becomes a row through ReadRation, gets its quantity from FitQuantity, and a ration then
 * receives its resource lines and adjustments. Resources are matched by a key of four texts,
 * looked up in a cache and then in the project, and added to the project when a full description
 * comes with the element. The map from old to new ration IDs is filled while rations are read and
 * used afterwards by the drawings, so rations must come first.
 */
#include "interchange/clipboard/ration_reader.h"

#include "data/dataset/guards.h"
#include "foundation/numbers/rounding.h"
#include "foundation/resources/resource_key.h"
#include "foundation/settings/version.h"
#include "interchange/clipboard/record_reading.h"
#include "libraries/resources/correct_glj.h"
#include "model/adjustments/adjust_data.h"
#include "model/bills/bills_data.h"
#include "model/bills/drawing_quantities.h"
#include "model/formulas/exprs_data.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/rations/quantities.h"
#include "model/rations/ration_data.h"
#include "model/resources/project_glj.h"
#include "platform/strings.h"

#include <QSet>

#include <algorithm>

namespace kovalt {
namespace {

namespace Names = ClipboardNames;

// Start for items without a 序号 of their own. Rations of a bill count from 1, so items sort behind
// them until the rows are renumbered.
constexpr int kFirstItemSerial = 200;
// Stored as the resource ID of an item whose named resource could be neither resolved nor obtained
// by key.
constexpr int kUnresolvedItemResource = kNoPriceBackResource;

// The four texts that together identify a resource; two resources differing only in unit are
// different ones.
struct ResourceTexts
{
    QString code;
    QString name;
    QString specs;
    QString unit;

    QString Key() const { return MakeGLJKey(code, name, specs, unit); }
};

/// The texts as the resource correction table renames them, when it does.
ResourceTexts Corrected(ResourceTexts texts)
{
    const TKvCorrectGLJ& table = GetCorrectGLJ();
    if (!table.IsActive())
        return texts;
    const ResourceKey key{texts.code, texts.name, texts.specs, texts.unit};
    const auto& corrections = table.Corrections();
    // All four old texts have to match. The replacement is returned as it is and not looked up
    // again, so corrections do not chain.
    const auto found = std::ranges::find(corrections, key, &GLJCorrection::oldKey);
    if (found == corrections.end())
        return texts;
    return {found->newKey.code, found->newKey.name, found->newKey.specs, found->newKey.unit};
}

// The attribute names are parameters because a resource line carries two sets of texts, one for
// the resource in use and one for the library's.
ResourceTexts TextsOf(const ClipRecord& element, QStringView code, QStringView name, QStringView specs,
                      QStringView unit)
{
    return Corrected({element.Text(code), element.Text(name), element.Text(specs), element.Text(unit)});
}

} // namespace

RationReader::RationReader(TKvProject& project, LibraryNumbers& libraries)
    : m_project(project)
    , m_libraries(libraries)
    , m_nextRationId(project.RationData().NewRationID())
{
}

// Only hits are cached. A key that fails now can still be found later, once ResolveResource has
// added its resource.
TKvProjectGLJRecord* RationReader::FindResource(const QString& key)
{
    if (TKvProjectGLJRecord* cached = m_resources.value(key))
        return cached;
    TKvProjectGLJRecord* resource = m_project.ProjectGLJ().FindByKey(key);
    if (resource)
        m_resources.insert(key, resource);
    return resource;
}

TKvProjectGLJRecord* RationReader::ResolveResource(const std::optional<ClipRecord>& detail)
{
    if (!detail)
        return nullptr;
    // Code and name must have text, while the specs only have to be present: an empty 规格 is part
    // of a valid key, a missing one makes the description incomplete.
    if (detail->Text(u"编号").isEmpty() || detail->Text(u"名称").isEmpty() || !detail->Has(u"规格"))
        return nullptr;
    const ResourceTexts texts = TextsOf(*detail, u"编号", u"名称", u"规格", u"单位");
    const QString key = texts.Key();
    // A resource the project already has is used unchanged, so the prices in the element do not
    // replace the project's own.
    if (TKvProjectGLJRecord* found = FindResource(key))
        return found;
    // The block's prices are all the project has for a resource it lacks.
    TKvProjectGLJRecord* added = m_project.ProjectGLJ().AppendRecord([&](TKvProjectGLJRecord& resource) {
        // The fields are read first so that the setters below win: the corrected texts replace the
        // copied ones, and library, category, sorting and amount start afresh.
        ReadFields(*detail, resource);
        resource.SetLibID(0);
        resource.SetCode(texts.code);
        resource.SetName(texts.name);
        resource.SetSpecs(texts.specs);
        resource.SetUnit(texts.unit);
        resource.SetBasePrice(MoneyOf(*detail, u"定额价"));
        resource.SetBudgetPrice(MoneyOf(*detail, u"预算价"));
        resource.SetCategoryID(-1);
        resource.SetSortParam(0);
        resource.SetTypeAndSort(IntOf(*detail, u"类型"));
        resource.SetAmount(Currency{});
    });
    // Further elements naming the same resource now reuse this record instead of adding another.
    m_resources.insert(key, added);
    return added;
}

// The order of steps matters. FitQuantity runs before ReadResourceLines because every line copies
// the ration's quantity, and ReadAdjustments runs last because it only finds resources, some of
// which the lines have just added.
int RationReader::PasteRations(std::span<const ClipRation> elements, const TargetBill& bill, int& serialNo)
{
    int count = 0;
    for (const ClipRation& element : elements) {
        TKvRationRecord& row = ReadRation(element, bill.id, serialNo, false);
        FitQuantity(row, element.ration, bill);
        const int libId = m_libraries.RationLibrary(element.ration);
        {
            const RecordEdit edit(row);
            row.SetLibID(libId);
        }
        ReadResourceLines(element, libId, row);
        ReadAdjustments(element, row.ID());
        ++count;
    }
    return count;
}

// The old IDs are cleared first so that a drawing cannot bind to a ration of the previous bill,
// and the drawings come after the rations that fill the map again.
void RationReader::PasteBillContents(const ClipBill& element, const TargetBill& bill)
{
    StartBill();
    int serialNo = 1;
    PasteRations(element.rations, bill, serialNo);
    PasteItems(element.items, bill);
    PasteDrawings(element.drawings, bill.id);
    m_project.RationData().RenumberBillRows(bill.id);
}

int RationReader::PasteItems(std::span<const ClipRation> elements, const TargetBill& bill)
{
    int serialNo = kFirstItemSerial;
    int count = 0;
    for (const ClipRation& element : elements) {
        // Equipment items are pasted only into a section of the same kind as the block they came
        // from. With a block type of 1 and a target kind of 0 they are skipped and not counted;
        // other items go in regardless.
        if (bill.sectionKind != docBillItemType && BoolOf(element.ration, u"是否机电"))
            continue;
        TKvRationRecord& row = ReadRation(element, bill.id, serialNo, true);
        FitQuantity(row, element.ration, bill);
        ++count;
    }
    return count;
}

void RationReader::BindResource(TKvRationRecord& row, const ClipRation& element)
{
    const auto key = element.ration.Find(u"工料机关键字");
    // Without a key the item keeps what ReadRation gave it and stays unbound.
    if (!key || key->isEmpty())
        return;
    TKvProjectGLJRecord* resource = ResolveResource(element.resource);
    const RecordEdit edit(row);
    // A resolved resource also supplies the prices, replacing those read from the element. When
    // only the key is available, the element's prices stay and just the ID is set.
    if (resource) {
        row.SetGLJID(resource->ID());
        (row.IsMECalc() ? row.Set(TKvRationRecord::Col::UnitPrice, resource->BasePrice())
                        : row.SetRationUnitDirectFee(resource->BasePrice()));
        row.SetUnitDirectFee(resource->BudgetPrice());
    } else {
        const int id = m_project.ProjectGLJ().AddGLJGetID(0, key->toString(), ResourceSearch::Everywhere);
        row.SetGLJID(id >= 0 ? id : kUnresolvedItemResource);
    }
    row.SetGLJMode(1);
    row.SetCountPriceType(IntOf(element.ration, u"数量单价类型"));
}

// Creates the row and its basic fields; `countPrice` is true for the items of a bill and false for
// a ration list. The caller still has to fit the quantity and add the lines.
TKvRationRecord& RationReader::ReadRation(const ClipRation& source, int billId, int& serialNo, bool countPrice)
{
    const ClipRecord& element = source.ration;
    const int id = m_nextRationId;
    TKvRationRecord* row = m_project.RationData().lmsRations().AddFilledRecord([&](TKvRationRecord& ration) {
        ration.SetID(id);
        ration.SetBillsItemID(billId);
        ReadFields(element, ration);
        if (!countPrice) {
            // Remembered for PasteDrawings. Items are not entered, so a drawing can only be bound
            // to a ration.
            m_rationIds.insert(element.Has(u"ID") ? IntOf(element, u"ID") : -1, id);
            if (apportionBillId) {
                ration.SetBillsItemID(*apportionBillId);
                ration.SetFTBillsItemID(*apportionBillId);
                ration.SetFTItemFlag(static_cast<int>(RowOwner::Apportionment));
            }
        } else {
            // Only rations carry these as they stand.
            ration.Clear(TKvRationRecord::Col::BuildingFee);
            ration.Clear(TKvRationRecord::Col::IsGatherQ);
        }
        const int serial = element.Has(u"序号") ? IntOf(element, u"序号") : serialNo++;
        ration.SetSerialNo(serial);
        serialNo = std::max(serialNo, serial);
        // An element without 类型 leaves the type as it stands; the test for an item below depends
        // on it.
        if (element.Has(u"类型"))
            ration.SetType(IntOf(element, u"类型"));
        ration.SetQuantityXS(FloatOf(element, u"工程量系数"));
        ration.SetIsCalcProfit(BoolOf(element, u"是否计算利润"));
        ration.SetCountPriceType(IntOf(element, u"数量单价类型"));
        ration.SetIsCalcEquipmentFee(BoolOf(element, u"计算技术装备费"));
        ration.SetIsCalcTax(BoolOf(element, u"计算税金"));
        ration.SetIsEvaluate(BoolOf(element, u"暂估"));
        ration.SetUnitDirectFee(MoneyOf(element, u"单价"));
        // What follows applies to count-price items alone; an ordinary ration is complete here.
        if (ration.Type() != RowType::Item)
            return;
        ration.SetIsMECalc(element.Has(u"是否机电") && BoolOf(element, u"是否机电"));
        if (ration.IsMECalc()) {
            // An empty version compares as 0.0.0.0. A block older than kXmlVersion does not decide
            // the tax flag of equipment: such items are always set to be taxed.
            const bool taxKept = CompareVersionText(xmlVersion.isEmpty() ? u"0.0.0.0"_s : xmlVersion, kXmlVersion) >= 0;
            ration.SetIsCalcTax(taxKept ? BoolOf(element, u"计算税金") : true);
            ration.SetUnitPrice(MoneyOf(element, u"定额单价"));
            ration.SetYZFeeRate(FloatOf(element, u"运杂"));
            ration.SetYBFeeRate(FloatOf(element, u"运保"));
            ration.SetCBFeeRate(FloatOf(element, u"采保"));
        } else {
            // The ration price falls back to 单价 when the element has no 定额单价.
            ration.SetRationUnitDirectFee(MoneyOf(element, element.Has(u"定额单价") ? u"定额单价" : u"单价"));
        }
    });
    // IDs rise by one for each row, which the ration list paste relies on to find its new rows.
    ++m_nextRationId;
    m_project.SetMaxRationID(m_nextRationId);
    // A count-price item stands for one resource, in a ration list as under a bill.
    if (row->Type() == RowType::Item)
        BindResource(*row, source);
    return *row;
}

// Sets the quantity and its coefficient, the ration's share of the bill's quantity, and stores the
// formulas that still hold. It reads the row's unit, so the fields must have been read before.
void RationReader::FitQuantity(TKvRationRecord& row, const ClipRecord& element, const TargetBill& bill)
{
    const RecordEdit edit(row);
    // Returning here also means that no formula is stored, so none can bring a quantity back.
    if (zeroQuantities) {
        row.SetQuantity(0);
        return;
    }
    const int digits = m_project.Digits().GetRationQuantityDigit();
    // Converts the row's unit to the bill's. With unit multiples of 100 and 1 the ratio is 100, so
    // a quantity of 5 under a bill of 500 has the coefficient 5 * 100 / 500 = 1.
    const double ratio = UnitMultiple(row.Unit()) / UnitMultiple(bill.units);
    // A bill without a quantity divides by 1, which avoids a division by zero.
    const double divisor = bill.quantity == 0 ? 1 : bill.quantity;
    const double quantity = FloatOf(element, u"数量");
    const double share = FloatOf(element, u"工程量系数");
    const bool shares = keepMode == KeepMode::Share;
    const auto setQuantityAndShare = [&](double value) {
        row.SetQuantity(value);
        row.SetQuantityXS(RoundToDigits(value * ratio / divisor, kCoefficientDigits));
    };

    const bool isRationFormula = element.Has(u"工程量计算公式");
    const QString formula = element.Text(isRationFormula ? u"工程量计算公式" : u"数量计算公式");
    if (formula.isEmpty()) {
        if (!shares)
            setQuantityAndShare(quantity);
        else
            row.SetQuantity(share != 0 ? RoundToDigits(share * bill.quantity / ratio, digits) : quantity);
        return;
    }
    // The formula is evaluated against the target bill's quantity, not the one it was copied from.
    const double value = TKvRationData::EvalQuantityExpr(formula, digits, bill.quantity);
    bool store = true;
    // Such a formula gives its value in the bill's unit. A value of 500 with a ratio of 100
    // becomes a quantity of 5, and the coefficient is worked out from that rounded quantity. This
    // holds in both keep modes.
    if (MentionsBillQuantity(formula)) {
        row.SetQuantity(RoundToDigits(value / ratio, digits));
        row.SetQuantityXS(RoundToDigits(row.Quantity() * ratio / divisor, kCoefficientDigits));
    } else if (!shares) {
        // A formula independent of the bill keeps the quantity the element carries, and the
        // evaluated value is only stored along with the formula.
        setQuantityAndShare(quantity);
    } else if (share != 0) {
        // The quantity now follows the share, so the formula would no longer produce it and is not
        // stored.
        row.SetQuantity(RoundToDigits(share * bill.quantity / ratio, digits));
        store = false;
    } else {
        row.SetQuantity(quantity);
    }
    TKvExprsData& exprs = m_project.ExprsData();
    if (store) {
        // The attribute that held the formula decides its owner: 工程量计算公式 belongs to a ration,
        // 数量计算公式 to an item.
        const ExprOwner owner = isRationFormula ? ExprOwner::Ration : ExprOwner::Item;
        exprs.SetExpr({owner, ExprKind::Quantity, row.ID()}, formula, value);
    }
    // The price formula does not depend on `store`; it is kept even when the quantity formula is
    // dropped.
    if (const QString price = element.Text(u"单价计算公式"); !price.isEmpty())
        exprs.SetExpr({ExprOwner::Item, ExprKind::UnitPrice, row.ID()}, price,
                      TKvRationData::EvalQuantityExpr(price, digits, bill.quantity));
}

// Each line links two resources: the one in use and the one the library prescribes. A line is
// dropped when either cannot be found.
void RationReader::ReadResourceLines(const ClipRation& element, int libId, const TKvRationRecord& ration)
{
    TKvGLJData& lines = m_project.RationData().GLJData();
    QSet<QString> libraryKeys;
    for (const ClipLine& line : element.lines) {
        const ClipRecord& attributes = line.line;
        const ResourceTexts texts = TextsOf(attributes, u"编号", u"名称", u"规格", u"单位");
        // The attached description is tried first because it can add a missing resource; the
        // line's own texts can only find one that exists.
        TKvProjectGLJRecord* resource = ResolveResource(line.resource);
        if (!resource)
            resource = FindResource(texts.Key());
        if (!resource)
            continue;
        ResourceTexts libraryTexts = texts;
        TKvProjectGLJRecord* library = resource;
        // Equal serials mean the library's resource is the one in use, and both links point to it.
        // Different serials mean it was replaced, so the library's texts are read separately.
        if (attributes.Text(u"定额工料机序号") != attributes.Text(u"工料机序号")) {
            libraryTexts =
                TextsOf(attributes, u"定额工料机编号", u"定额工料机名称", u"定额工料机规格", u"定额工料机单位");
            library = ResolveResource(line.libraryResource);
            if (!library)
                library = FindResource(libraryTexts.Key());
            if (!library)
                continue;
        }
        // One line for each resource of the library.
        if (const QString key = libraryTexts.Key().toLower(); !libraryKeys.contains(key))
            libraryKeys.insert(key);
        else
            continue;
        lines.lmsGLJ().AddFilledRecord([&](TKvGLJRecord& added) {
            ReadFields(attributes, added);
            added.SetBillsItemID(ration.BillsItemID());
            added.SetRationID(ration.ID());
            // Links and prices come from the project's resource and override what ReadFields
            // copied, as the IDs of the source project mean nothing here.
            added.SetGLJID(resource->ID());
            added.SetBudgetPrice(resource->BudgetPrice());
            added.SetRationPrice(resource->BasePrice());
            added.SetRGLJID(library->ID());
            added.SetRCode(libraryTexts.code);
            added.SetRName(libraryTexts.name);
            added.SetRSpecs(libraryTexts.specs);
            added.SetRUnit(libraryTexts.unit);
            added.SetCode(texts.code);
            added.SetName(texts.name);
            added.SetSpecs(texts.specs);
            added.SetUnit(texts.unit);
            added.SetLibID(libId);
            added.SetRationItemQuantity(ration.Quantity());
        });
    }
}

// Adjustments get the new ration's ID. Those that refer to a resource are skipped when the project
// lacks it, since they need its ID and code.
void RationReader::ReadAdjustments(const ClipRation& element, int rationId)
{
    TKvRAdjustData& adjust = m_project.RationData().AdjustData();
    for (const ClipRecord& proportion : element.proportions) {
        if (const TKvProjectGLJRecord* resource = FindResource(proportion.Text(u"工料机关键字"))) {
            adjust.lmsPBAdjust().AddFilledRecord([&](TKvPBAdjustRecord& added) {
                ReadFields(proportion, added);
                added.SetRationID(rationId);
                added.SetGLJID(resource->ID());
                added.SetGLJCode(resource->Code());
            });
        }
    }
    for (const ClipRecord& parameter : element.parameters) {
        adjust.lmsFZAdjust().AddFilledRecord([&](TKvFZAdjustRecord& added) {
            ReadFields(parameter, added);
            added.SetRationID(rationId);
        });
    }
    for (const ClipRecord& coefficient : element.coefficients) {
        const int coeId = IntOf(coefficient, u"编号");
        // A ration has one record for each coefficient number. If a number occurs twice, the
        // second element is written over the first record instead of adding another.
        TKvXSAdjustRecord* existing = adjust.FindCoefficient(rationId, coeId);
        const auto fill = [&](TKvXSAdjustRecord& record) {
            record.SetRationID(rationId);
            record.SetCoeID(coeId);
            ReadFields(coefficient, record);
        };
        if (existing) {
            const RecordEdit edit(*existing);
            fill(*existing);
        } else {
            adjust.lmsXSAdjust().AddFilledRecord(fill);
        }
    }
    if (element.asphaltRate) {
        adjust.lmsYSRate().AddFilledRecord([&](TKvYSRateRecord& added) {
            ReadFields(*element.asphaltRate, added);
            added.SetRationID(rationId);
        });
    }
    for (const ClipRecord& variant : element.minorRations) {
        adjust.lmsMultiMinorRation().AddFilledRecord([&](TKvMultiMinorRationRecord& added) {
            ReadFields(variant, added);
            added.SetRationID(rationId);
        });
    }
    for (const ClipRecord& variantLine : element.minorLines) {
        // As with the proportions above, a line without a known resource is left out while the
        // others still go in.
        if (const TKvProjectGLJRecord* resource = FindResource(variantLine.Text(u"工料机关键字"))) {
            adjust.lmsMultiMinorGLJ().AddFilledRecord([&](TKvMultiMinorGLJRecord& added) {
                ReadFields(variantLine, added);
                added.SetRationID(rationId);
                added.SetGLJID(resource->ID());
                added.SetGLJCode(resource->Code());
            });
        }
    }
}

void RationReader::PasteDrawings(std::span<const ClipRecord> elements, int billId)
{
    TDrawingQuantityDM& drawings = m_project.BillsData().DrawingQuantities();
    // The next ID is asked for once and then counted here, so the new drawings are numbered
    // consecutively.
    int nextId = drawings.GetNextID();
    for (const ClipRecord& element : elements) {
        drawings.lmsDrawingQuantity().AddFilledRecord([&](TKvDrawingQuantityRecord& added) {
            ReadFields(element, added);
            added.SetID(nextId++);
            added.SetBillsID(billId);
            // The element's ID is that of its old ration. One that was not pasted with this bill
            // gives -1.
            if (element.Has(u"ID"))
                added.SetRationID(m_rationIds.value(IntOf(element, u"ID"), -1));
        });
    }
}

} // namespace kovalt
