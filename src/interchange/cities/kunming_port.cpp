/*
 * Writes one project section as a Kunming exchange document, a tree of XML elements built from the
 * section's bills, rations and resources. WriteRoot names the root; WriteDetail checks that the
 * section can be exported, works out where the bill list ends and hands over to WriteUnitProject,
 * which adds the tables in order. The export kind decides how much goes in: a tender carries
 * quantities with most prices blanked, while a bid also gets the summary, norms, price analyses,
 * materials and resources. The serial numbers, electromechanical total and fee-file ID found at
 * the start are members that the later table writers rely on.
 */
#include "interchange/cities/kunming_port.h"

#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "interchange/tender/tender_rules.h"
#include "libraries/fee_rates/fee_rate_lib.h"
#include "libraries/unit_prices/unit_price_lib.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/bills/calculation/remark_source.h"
#include "model/fees/project_fee_rate_lib.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/project_catalogue.h"
#include "model/rations/glj_data.h"
#include "model/rations/ration_data.h"
#include "model/rations/ration_record.h"
#include "model/resources/project_glj.h"
#include "model/resources/project_glj_record.h"
#include "model/unit_prices/project_unit_price_lib.h"
#include "platform/number_format.h"
#include "platform/paths.h"
#include "platform/sqlite.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"

#include <map>

namespace kovalt {
namespace {

// Stands for IDs and amounts that have no value to give, as well as for prices withheld from a
// tender.
const QString kZero = u"0"_s;
const QString kFalse = u"False"_s;
// Used both for fixed two-decimal text and for the rounding in WriteResources, so a change here
// alters the amounts in several tables.
constexpr int kRateDecimals = 2;

/// A fee per unit of quantity, as the standard writes it; nothing to divide gives 0.00.
QString PerUnit(Currency fee, double quantity)
{
    // The test for zero comes first because the division is in floating point and would give
    // infinity or NaN. A fee of 100 over a quantity of 3 gives "33.33".
    return quantity == 0 ? FormatFixed(Currency{}, kRateDecimals)
                         : FormatFixed(static_cast<Extended>(fee.ToDouble()) / quantity, kRateDecimals);
}

/// The tender fees that the standard lists per unit, in the order of its attributes.
constexpr std::pair<QStringView, TwinColumn<FieldType::Currency>> kRates[] = {
    {u"LaborRate", TKvRationRecord::Col::LabourFee},    {u"MaterialRate", TKvRationRecord::Col::MaterialFee},
    {u"MachineRate", TKvRationRecord::Col::MachineFee}, {u"OtherRate", TKvRationRecord::Col::OtherDirectFee},
    {u"OverheadRate", TKvRationRecord::Col::ManageFee}, {u"RegulateRate", TKvRationRecord::Col::LocaleFee},
    {u"ProfitRate", TKvRationRecord::Col::Profit},      {u"TaxRate", TKvRationRecord::Col::Tax},
};

/// The chapters of traffic electromechanical works, and the kind by which the standard counts their spare parts.
constexpr std::pair<QStringView, QStringView> kElectChapters[] = {
    {u"900", u"1"}, {u"1000", u"2"}, {u"1100", u"3"}, {u"1200", u"4"}, {u"1300", u"5"}};

// Decides where FindLayout cuts the bill list. A chapter has no code of its own, so the number has
// to be found within its name, together with the words that introduce a chapter of the list.
bool IsElectChapter(const TKvBillsItem& chapter)
{
    const QString& name = chapter.GetName();
    return chapter.GetCode().isEmpty() && name.contains(u"清单 第") &&
           std::ranges::any_of(kElectChapters, [&name](const auto& entry) { return name.contains(entry.first); });
}

// Compares the whole chapter number, unlike IsElectChapter, which looks for the number anywhere in
// the name. Chapter "1000" gives kind "2"; a chapter outside the table gives an empty kind.
QString ElectKindOf(const QString& chapterName)
{
    const QString number = TXMLPort::ChapterNoOfName(chapterName);
    for (const auto& [chapter, kind] : kElectChapters) {
        if (number == chapter)
            return kind.toString();
    }
    return {};
}

/// CostKind of a project resource: materials and their main ones apart.
QString ResourceKindOf(const TKvProjectGLJRecord& resource)
{
    // Type 3 splits by the main flag into "2" and "9". Both results differ from the type's own
    // number, so the fallback at the end must not be reached for this type.
    if (resource.Type() == 3)
        return resource.Main() ? u"2"_s : u"9"_s;
    // A main resource of type 4 becomes "3"; one that is not main falls through and keeps "4".
    if (resource.Type() == 4 && resource.Main())
        return u"3"_s;
    return QString::number(resource.Type());
}

// One row of the bid's summary. Its place in the table gives its number and decides which source
// its total comes from.
struct SummaryRow
{
    QStringView name;
    // The key by which the import recognises a total that it can compare with a bill of the
    // section. Changing one here without the import's table makes that comparison drop out
    // silently.
    QStringView remark;
};

// The order matters twice: the first seven rows pair by index with kSummaryFees, and the six after
// them with kSummaryBills. A row added or moved here needs the same change in the matching table.
constexpr SummaryRow kSummaryRows[] = {
    {u"工程量清单人工费", u"VZ_RGF"},
    {u"工程量清单材料费", u"VZ_CLF"},
    {u"工程量清单机械费", u"VZ_JXF"},
    {u"工程量清单管理费", u"VZ_GLF"},
    {u"工程量清单利润费", u"VZ_LR"},
    {u"工程量清单税金", u"VZ_SJ"},
    {u"工程量清单其他费", u"VZ_QTF"},
    {u"工程量清单合计", u"VZ_HJ"},
    {u"计日工合计", u"LXXM_HJ"},
    {u"暂估价合计", u"ZGJ_HJ"},
    {u"交通机电设施备品备件合计", u"JTJD_HJ"},
    {u"不可预见费合价", u"BKYJF_HJ"},
    {u"总造价", u"VZ_ZZJ"},
};

/// The ration fees that the first seven summary rows add up.
constexpr TwinColumn<FieldType::Currency> kSummaryFees[] = {
    TKvRationRecord::Col::LabourFee,      TKvRationRecord::Col::MaterialFee, TKvRationRecord::Col::MachineFee,
    TKvRationRecord::Col::IndirectFee,    TKvRationRecord::Col::Profit,      TKvRationRecord::Col::Tax,
    TKvRationRecord::Col::OtherDirectFee,
};

/// The bills whose tender totals the other rows give, by the row's number from 8 on; 0 for the electromechanical total.
constexpr int kSummaryBills[] = {FixedBill::Chapters,       FixedBill::DayWork,   FixedBill::SpecialInterim, 0,
                                 FixedBill::ProvisionalSum, FixedBill::GrandTotal};

} // namespace

// FileType is the numeric value of the export kind, so renumbering that enumeration would change
// what the files say about themselves.
void TkmXMLPort::WriteRoot()
{
    SetRootName(u"ConstructProject"_s);
    Root()
        .SetAttribute(u"Code"_s, kZero)
        .SetAttribute(u"Name"_s, Project().GetBuildProjectName())
        .SetAttribute(u"Tenderee"_s, {})
        .SetAttribute(u"TendereeProxy"_s, {})
        .SetAttribute(u"Standard"_s, u"昆明市工程造价数据交换标准"_s)
        .SetAttribute(u"StandardVer"_s, u"1.0"_s)
        .SetAttribute(u"FileType"_s, QString::number(static_cast<int>(GetExportKind())))
        .SetAttribute(u"InterfaceCode"_s, {});
}

// The checks stand before the first child is added to the root. Each failure shows its own message
// and then throws Abort to end the export, so nothing after it runs with a missing library or
// section.
void TkmXMLPort::WriteDetail()
{
    TKvProject& project = Project();
    // A file without its fee rates or prices would mislead whoever reads it: write none.
    if (!project.FeeRateLib().IsLinked()) {
        ShowWarningMessage(u"操作失败：请先选择费率文件然后再导出！"_s);
        throw Abort();
    }
    if (!project.UnitPriceLib().HasOpenFile()) {
        ShowWarningMessage(u"操作失败：请先选择单价文件然后再导出！"_s);
        throw Abort();
    }
    const TKvProjBaseData& file = project.BaseData();
    // Both the record ID and the name go into the UnitProject element, and the import reads the
    // section's name back from there, so a section without them is refused.
    if (file.GetManagerRecordID() < 0 || file.Catalogue().GetProjectName(file.GetManagerRecordID()).isEmpty()) {
        ShowWarningMessage(u"操作失败：无法找到该标段的相关信息！"_s);
        throw Abort();
    }
    const bool bid = GetExportKind() == ExportKind::Bid;
    StepProgress(10, u"正在导出%1文件：%2..."_s.arg(bid ? u"投标"_s : u"招标"_s, u"建设项目"_s));
    // These two calls fill the members that WriteUnitProject and the writers below it read: the
    // serial limits, the electromechanical total and the fee-file ID. They have to run before the
    // first table is written.
    FindLayout();
    m_feeFileId = FeeFileID();

    XmlElement& root = Root();
    root.AddChild(u"TenderInfo"_s)
        .SetAttribute(u"Tenderer"_s, {})
        .SetAttribute(u"Total"_s, {})
        .SetAttribute(u"Duration"_s, {})
        .SetAttribute(u"NoncompetitiveCost"_s, {})
        .SetAttribute(u"Deposit"_s, {})
        .SetAttribute(u"SuretyKind"_s, {})
        .SetAttribute(u"QualityPromise"_s, {});
    // Added without children. The import loops over this element's children to set project
    // properties, so reading such a file back changes none of them.
    root.AddChild(u"ProjectAddInfo"_s);
    XmlElement& single = root.AddChild(u"SingleProject"_s);
    single.SetAttribute(u"ProjectID"_s, kZero)
        .SetAttribute(u"Code"_s, kZero)
        .SetAttribute(u"Name"_s, project.GetBuildProjectName())
        .SetAttribute(u"Total"_s, kZero)
        .SetAttribute(u"Sequence"_s, kZero);
    WriteUnitProject(single);
}

// True for a bid and for a control price. This is a wider test than the one for a bid alone, which
// guards the summary, norms, price analyses, materials and resources: a control price has its
// rates and totals but not those tables.
bool TkmXMLPort::PricesShown() const
{
    return GetExportKind() != ExportKind::Tender;
}

// A tender hands the bidders quantities: the owner's prices stay with him, apart from the provisional ones.
QString TkmXMLPort::Money(Currency value) const
{
    // A withheld price is "0", not an empty text. The import takes a total only when the rate is
    // not zero, so a bill from a tender comes back unpriced.
    return PricesShown() ? value.ToString() : kZero;
}

// With prices shown the memo goes out unconditionally. In a tender it goes out only if
// RemarkGoesToBidders lets it through; otherwise the attribute is left empty.
QString TkmXMLPort::Remark(const TKvBillsItem& bill) const
{
    return PricesShown() || RemarkGoesToBidders(bill, false) ? bill.Record().MemoStr() : QString{};
}

// Divides the bills by serial number into the part for the bill list and the part for the
// electromechanical table, and adds up the latter for the summary.
void TkmXMLPort::FindLayout()
{
    m_summarySerial = GetBillSerialNo(FixedBill::SpecialInterim);
    // Start and total are reset here, since they are members and would otherwise carry over from
    // an earlier export by the same object. A start of -1 means that no electromechanical chapter
    // was found.
    m_electStartSerial = -1;
    m_electTotal = {};
    if (const TKvBillsItem* chapters = FindBill(FixedBill::Chapters)) {
        for (const TKvBillsItem* chapter : chapters->Children()) {
            if (m_electStartSerial < 0 && IsElectChapter(*chapter))
                m_electStartSerial = chapter->Record().SerialNo();
            // Once the first such chapter is met, the chapters after it count too, whatever their
            // names. This agrees with WriteElectEquipment, which takes its bills by serial range
            // and not by chapter name.
            if (m_electStartSerial >= 0)
                m_electTotal += chapter->Record().TenderTotalPrice();
        }
    }
    // The last serial that still belongs to the bill list. With the electromechanical part
    // starting at 120 the list ends at 119; without one, and with the special interim bill at 150,
    // it ends at 149.
    m_lastListSerial = (m_electStartSerial >= 0 ? m_electStartSerial : m_summarySerial) - 1;
}

// Expects FindLayout and FeeFileID to have run. The order of the calls below is the order of the
// tables in the file.
void TkmXMLPort::WriteUnitProject(XmlElement& single)
{
    TKvProject& project = Project();
    const TKvProjBaseData& file = project.BaseData();
    const int id = file.GetManagerRecordID();
    const ProjectCatalogue& catalogue = file.Catalogue();
    XmlElement& unit = single.AddChild(u"UnitProject"_s);
    unit.SetAttribute(u"ProjectID"_s, QString::number(id))
        .SetAttribute(u"Code"_s, catalogue.GetValue(id, SummaryColumn::DataFileNo))
        .SetAttribute(u"Name"_s, catalogue.GetProjectName(id))
        .SetAttribute(u"BuildingArea"_s, catalogue.GetValue(id, SummaryColumn::EditRange))
        .SetAttribute(u"NoncompetitiveCost"_s, kZero)
        .SetAttribute(u"Total"_s, PricesShown() ? catalogue.GetValue(id, SummaryColumn::Total) : kZero)
        .SetAttribute(u"MarketPriceStandard"_s, {})
        .SetAttribute(u"NormLibrary"_s, m_normLibrary)
        .SetAttribute(u"Sequence"_s, kZero);
    // The ID given to this item is repeated in each NormsItem that WriteNorm writes, which ties
    // the norm to its fee file.
    unit.AddChild(u"FeeFileTable"_s)
        .AddChild(u"FeeFileItem"_s)
        .SetAttribute(u"FeeFileID"_s, m_feeFileId)
        .SetAttribute(u"FeeFileName"_s, ExtractFileName(project.FeeRateLib().GetFeeFileTitle()))
        .SetAttribute(u"NormLibrary"_s, m_normLibrary);
    const bool bid = GetExportKind() == ExportKind::Bid;
    if (bid)
        WriteSummary(unit);
    StepProgress(10, u"清单"_s);
    WriteBillList(unit);
    StepProgress(10, u"计日工"_s);
    WriteDayWork(unit);
    WriteProvisionalPrices(unit);
    // The check is needed by WriteElectEquipment itself: with a start of -1 its lower limit would
    // hold nothing back, and leaf bills already in the list would be written a second time.
    if (m_electStartSerial >= 0) {
        StepProgress(10, u"交通机电设施备品备件"_s);
        WriteElectEquipment(unit);
    }
    if (bid) {
        StepProgress(10, u"工料机单价"_s);
        WriteMaterials(unit);
        StepProgress(10, u"项目工料机"_s);
        WriteResources(unit);
    }
}

// The fee-rate file's row among the construction project's library files.
QString TkmXMLPort::FeeFileID() const
{
    // Looks for the row whose type is fee rates and whose path names the linked file; the first
    // match gives the ID. A catalogue of another class, no fee-rate file or no matching row gives
    // "0".
    const TKvProject& project = Project();
    const auto* catalogue = dynamic_cast<const TManageProjects*>(&project.BaseData().Catalogue());
    const TKvFeeRateLib* feeFile = project.FeeRateLib().FeeRateFile();
    if (!catalogue || !feeFile)
        return kZero;
    for (const RelaFileRecord& row : catalogue->RelaFilesOf(project.BaseData().BuildProjectID())) {
        if (row.IsOfType(RelatedFileType::FeeRate) && SameFileName(row.Path(), feeFile->FileName()))
            return QString::number(row.ID());
    }
    return kZero;
}

// Called for bids only, which is why the totals are written directly and not through Money. The
// fees are gathered in one pass over the section's rations before the first row is written.
void TkmXMLPort::WriteSummary(XmlElement& unit)
{
    const TKvProject& project = Project();
    std::array<Currency, std::size(kSummaryFees)> fees{};
    for (const TKvRationRecord& ration : project.RationData().lmsRations().Records()) {
        for (std::size_t i = 0; i < fees.size(); ++i)
            fees[i] += ration.Get(kSummaryFees[i][Side::Tender]);
    }
    XmlElement& summary = unit.AddChild(u"Summary"_s);
    for (std::size_t row = 0; row < std::size(kSummaryRows); ++row) {
        const QString number = QString::number(row + 1);
        Currency total;
        if (row < fees.size()) {
            total = fees[row];
        } else if (const int bill = kSummaryBills[row - fees.size()]; bill == 0) {
            total = m_electTotal;
        } else if (const TKvBillsItem* item = FindBill(bill)) {
            total = item->Record().TenderTotalPrice();
        }
        summary.AddChild(u"SummaryItem"_s)
            .SetAttribute(u"CostID"_s, number)
            .SetAttribute(u"CostKind"_s, number)
            .SetAttribute(u"CostCode"_s, number)
            .SetAttribute(u"Name"_s, kSummaryRows[row].name.toString())
            .SetAttribute(u"CostBase"_s, {})
            .SetAttribute(u"CostRate"_s, {})
            .SetAttribute(u"Total"_s, total.ToString())
            .SetAttribute(u"Remark"_s, kSummaryRows[row].remark.toString())
            .SetAttribute(u"IsNoncompetitiveCost"_s, u"false"_s)
            .SetAttribute(u"Sequence"_s, number);
    }
}

// Walks the chapters' descendants as one flat sequence. The nesting of the bills is not written as
// nested elements: the import rebuilds it from the dashes in the codes.
void TkmXMLPort::WriteBillList(XmlElement& unit)
{
    XmlElement& table = unit.AddChild(u"BQTable"_s);
    const TKvBillsItem* chapters = FindBill(FixedBill::Chapters);
    if (!chapters)
        return;
    // Kept across the loop, because WriteBillRow sets it at each title and puts the following
    // items below it. It is null until the first title.
    XmlElement* title = nullptr;
    int row = 0;
    for (const TKvBillsItem* bill : chapters->Descendants()) {
        // Stopping here, and not merely skipping the bill, relies on the descendants coming in
        // rising serial order.
        if (bill->Record().SerialNo() > m_lastListSerial)
            break;
        // Stored in a member so that WriteBillRow can append the stage it is working on to the
        // same row number.
        m_rowProgress = u"清单第 %1 条"_s.arg(++row);
        SetProgressMessage(m_rowProgress);
        WriteBillRow(*bill, table, title);
        // Each row goes into the text once it is written: the list is most of the file.
        SetAside(title ? *title : table);
    }
}

// Writes either a title or an item. The title is passed as a reference to a pointer, so the change
// made for one row is seen by the rows that follow.
void TkmXMLPort::WriteBillRow(const TKvBillsItem& bill, XmlElement& table, XmlElement*& title)
{
    const TKvBillsRecord& record = bill.Record();
    const QString code = record.FullCode();
    // The lack of a code is what makes a bill a title, at whatever depth it lies. Titles are added
    // to the table itself and so never nest in one another.
    if (code.isEmpty()) {
        title = &table.AddChild(u"BQTitle"_s);
        title->SetAttribute(u"BQTitleID"_s, QString::number(bill.ID()))
            .SetAttribute(u"Name"_s, record.Name())
            .SetAttribute(u"Remark"_s, Remark(bill))
            .SetAttribute(u"Sequence"_s, QString::number(record.SerialNo()));
        // Remembered for the items that follow, which carry it as their ZJID.
        m_chapter = ChapterNoOfName(record.Name());
        return;
    }
    // Items that come before the first title go straight into the table.
    XmlElement& item = (title ? *title : table).AddChild(u"BQItem"_s);
    item.SetAttribute(u"BQItemID"_s, QString::number(bill.ID()))
        .SetAttribute(u"Code"_s, code)
        .SetAttribute(u"Name"_s, record.Name())
        .SetAttribute(u"ZJID"_s, m_chapter)
        .SetAttribute(u"Unit"_s, NormalizeUnit(record.Units()))
        .SetAttribute(u"Quantity"_s, FloatToStr(record.Quantity()))
        .SetAttribute(u"Rate"_s, Money(record.TenderUnitPrice()))
        .SetAttribute(u"Total"_s, Money(record.TenderTotalPrice()))
        .SetAttribute(u"Remark"_s, Remark(bill))
        .SetAttribute(u"Sequence"_s, QString::number(record.SerialNo()))
        .SetAttribute(u"IsPriceCeiling"_s, kFalse);
    // A parent bill gets its own rate and total but no breakdown, as the fees are gathered from
    // rations attached directly to a leaf.
    if (!bill.IsLeaf())
        return;
    SetProgressMessage(m_rowProgress + u"：规费利润税金等"_s);
    WriteLeafRates(bill, item);
    // Norms and analysis would show how a price was built, so they go into a bid alone, and only
    // where the bill has rations of its own to show.
    if (GetExportKind() == ExportKind::Bid && bill.HasOwnRations()) {
        SetProgressMessage(m_rowProgress + u"：定额、工料机"_s);
        WriteNorms(bill, item);
        SetProgressMessage(m_rowProgress + u"：汇总分析"_s);
        WritePriceAnalysis(bill, item);
    }
}

// A bill without rations of its own gets none of these attributes. In a tender the sums stay at
// zero, so the attributes are there and read "0.00".
void TkmXMLPort::WriteLeafRates(const TKvBillsItem& bill, XmlElement& item) const
{
    if (!bill.HasOwnRations())
        return;
    // A tender keeps the attributes but not the owner's fees in them.
    std::array<Currency, std::size(kRates)> sums{};
    if (PricesShown()) {
        for (const TKvRationRecord& ration : Project().RationData().ListBillRations(bill.ID())) {
            for (std::size_t i = 0; i < sums.size(); ++i)
                sums[i] += ration.Get(kRates[i].second[Side::Tender]);
        }
    }
    // The fees are added up first and divided once, so rounding happens a single time. Labour fees
    // of 30 and 50 on a bill with a quantity of 20 give "4.00".
    const double quantity = bill.Record().Quantity();
    for (std::size_t i = 0; i < sums.size(); ++i)
        item.SetAttribute(kRates[i].first.toString(), PerUnit(sums[i], quantity));
}

void TkmXMLPort::WriteNorms(const TKvBillsItem& bill, XmlElement& item) const
{
    XmlElement& norms = item.AddChild(u"Norms"_s);
    for (const TKvRationRecord& ration : Project().RationData().ListBillRations(bill.ID()))
        WriteNorm(ration, norms);
}

// The rates here are per unit of the ration's own quantity, not of the bill's as in
// WriteLeafRates, so the two sets of figures are not expected to add up to each other.
void TkmXMLPort::WriteNorm(const TKvRationRecord& ration, XmlElement& norms) const
{
    using Col = TKvRationRecord::Col;
    const double quantity = ration.Quantity();
    const auto rate = [&](TwinColumn<FieldType::Currency> fee) {
        return PerUnit(ration.Get(fee[Side::Tender]), quantity);
    };
    XmlElement& norm = norms.AddChild(u"NormsItem"_s);
    norm.SetAttribute(u"NormItemID"_s, QString::number(ration.ID()))
        .SetAttribute(u"Code"_s, ration.Code())
        .SetAttribute(u"Name"_s, ration.Name())
        .SetAttribute(u"Unit"_s, NormalizeUnit(ration.Unit()))
        .SetAttribute(u"Quantity"_s, FloatToStr(quantity))
        .SetAttribute(u"LaborRate"_s, rate(Col::LabourFee))
        .SetAttribute(u"MaterialRate"_s, rate(Col::MaterialFee))
        .SetAttribute(u"MachineRate"_s, rate(Col::MachineFee))
        .SetAttribute(u"OverheadRate"_s, rate(Col::ManageFee))
        .SetAttribute(u"RegulateRate"_s, rate(Col::LocaleFee))
        .SetAttribute(u"ProfitRate"_s, rate(Col::Profit))
        .SetAttribute(u"TaxRate"_s, rate(Col::Tax))
        .SetAttribute(u"OtherRate"_s, rate(Col::OtherDirectFee))
        .SetAttribute(u"Rate"_s, rate(Col::BuildingFee))
        .SetAttribute(u"Total"_s, ration.TenderBuildingFee().ToString())
        .SetAttribute(u"Remark"_s, {})
        .SetAttribute(u"StandardCode"_s, ration.Code())
        .SetAttribute(u"NormLibrary"_s, m_normLibrary)
        .SetAttribute(u"FeeFileID"_s, m_feeFileId)
        .SetAttribute(u"Sequence"_s, QString::number(ration.SerialNo()))
        .SetAttribute(u"IsPriceCeiling"_s, kFalse);
    for (const TKvGLJRecord& line : Project().GLJData().GetLinesOfRation(ration.ID())) {
        norm.AddChild(u"NormResUsageItem"_s)
            .SetAttribute(u"ResourceID"_s, QString::number(line.RGLJID()))
            .SetAttribute(u"Usage"_s, FloatToStr(line.Quantity()));
    }
}

// The bill's resources per unit of its quantity, at their tender prices, in code order.
void TkmXMLPort::WritePriceAnalysis(const TKvBillsItem& bill, XmlElement& item) const
{
    // Keyed by resource, so one that is used by several rations of the bill is added up into a
    // single row.
    std::map<int, double> quantities;
    for (const TKvGLJRecord& line : Project().GLJData().GetLinesOfBill(bill.ID())) {
        if (line.Code() != u"1999" && line.Quantity() != 0)
            quantities[line.GLJID()] += line.TenderQuantity() * line.RationItemQuantity();
    }
    // Read once as the divisor for the rows below; a bill quantity of zero gives 0 per unit
    // instead of a division by zero.
    const double billQuantity = bill.Record().Quantity();
    // A multimap, because two resources may share a code and both must keep their rows. The order
    // is that of text, so "10" comes before "9".
    std::multimap<QString, std::pair<const TKvProjectGLJRecord*, double>> rows;
    for (const auto& [id, quantity] : quantities) {
        if (const TKvProjectGLJRecord* resource = Project().ProjectGLJ().FindByID(id))
            rows.emplace(resource->Code(), std::pair(resource, billQuantity == 0 ? 0 : quantity / billQuantity));
    }
    for (const auto& [code, row] : rows) {
        const auto& [resource, perUnit] = row;
        // The total below is taken from the unrounded quantity per unit. For 0.126 at a price of
        // 100 the file shows "0.13" and "12.60", so multiplying the printed figures need not give
        // the printed total.
        const Currency price = resource->TenderPrice();
        item.AddChild(u"BQPriceAnalysisItem"_s)
            .SetAttribute(u"Code"_s, code)
            .SetAttribute(u"XHGG"_s, resource->Specs())
            .SetAttribute(u"Name"_s, resource->Name())
            .SetAttribute(u"Unit"_s, NormalizeUnit(resource->Unit()))
            .SetAttribute(u"Quantity"_s, FormatFixed(static_cast<Extended>(perUnit), kRateDecimals))
            .SetAttribute(u"Rate"_s, FormatFixed(price, kRateDecimals))
            .SetAttribute(u"Total"_s, FormatFixed(static_cast<Extended>(perUnit) * price.ToDouble(), kRateDecimals))
            .SetAttribute(u"Sequence"_s, code);
    }
}

// Writes no table at all when the day work is absent or has nothing below it.
void TkmXMLPort::WriteDayWork(XmlElement& unit)
{
    const TKvBillsItem* dayWork = FindBill(FixedBill::DayWork);
    if (!dayWork || dayWork->IsLeaf())
        return;
    // The position in this array, counted from 1, becomes CostKind. The import adds that number to
    // the day-work ID to find the group again, so the order must stay labour, materials, machines.
    const int groups[] = {FixedBill::DayWorkLabour, FixedBill::DayWorkMaterial, FixedBill::DayWorkMachine};
    // One group with serial number 0 is enough to leave the table out, even if the other two have
    // items.
    if (std::ranges::any_of(groups, [this](int id) { return GetBillSerialNo(id) == 0; }))
        return;
    XmlElement& table = unit.AddChild(u"DayWorkTable"_s);
    for (std::size_t kind = 0; kind < std::size(groups); ++kind) {
        const TKvBillsItem* group = FindBill(groups[kind]);
        if (!group)
            continue;
        const QString costKind = QString::number(kind + 1);
        // Starts at null for each group, so that items of one group cannot land below the last
        // title of the group before.
        XmlElement* title = nullptr;
        for (const TKvBillsItem* bill : group->Descendants()) {
            const TKvBillsRecord& record = bill->Record();
            if (!bill->IsLeaf()) {
                title = &table.AddChild(u"DayWorkTitle"_s);
                title->SetAttribute(u"DayWorkTitleID"_s, QString::number(bill->ID()))
                    .SetAttribute(u"Code"_s, record.Code())
                    .SetAttribute(u"Name"_s, record.Name())
                    .SetAttribute(u"Total"_s, Money(record.TenderTotalPrice()))
                    .SetAttribute(u"CostKind"_s, costKind)
                    .SetAttribute(u"Remark"_s, Remark(*bill))
                    .SetAttribute(u"Sequence"_s, QString::number(record.SerialNo()));
                continue;
            }
            // An item directly below the group goes into the table even if a title came before it;
            // one lying deeper goes below the latest title.
            XmlElement& parent = bill->Parent() == group || !title ? table : *title;
            parent.AddChild(u"DayWorkItem"_s)
                .SetAttribute(u"DayWorkItemID"_s, QString::number(bill->ID()))
                .SetAttribute(u"Code"_s, record.Code())
                .SetAttribute(u"Name"_s, record.Name())
                .SetAttribute(u"Unit"_s, NormalizeUnit(record.Units()))
                .SetAttribute(u"Quantity"_s, FloatToStr(record.Quantity()))
                .SetAttribute(u"Rate"_s, Money(record.TenderUnitPrice()))
                .SetAttribute(u"Total"_s, Money(record.TenderTotalPrice()))
                .SetAttribute(u"CostKind"_s, costKind)
                .SetAttribute(u"Remark"_s, Remark(*bill))
                .SetAttribute(u"Sequence"_s, QString::number(record.SerialNo()));
        }
    }
}

// One table per kind of provisional price, written even when no bill is of that kind. Prices are
// written without Money, so unlike those of the bill list they appear in a tender too. The import
// finds the bills again by the Name given here.
void TkmXMLPort::WriteProvisionalPrices(XmlElement& unit) const
{
    struct Table
    {
        QStringView progress;
        QStringView table;
        QStringView item;
        InterimKind kind;
    };
    static constexpr Table kTables[] = {
        {u"材料暂估价", u"MaterialProvisionalPriceTable", u"MaterialProvisionalPriceItem", InterimKind::Material},
        {u"工程设备暂估价", u"ProjEquipmentPriceTable", u"ProjEquipmentPriceItem", InterimKind::Equipment},
        {u"专业工程暂估价", u"ProjProvisionalPriceTable", u"ProjProvisionalPriceItem", InterimKind::SpecialistWorks},
    };
    for (const Table& entry : kTables) {
        StepProgress(10, entry.progress.toString());
        XmlElement& table = unit.AddChild(entry.table.toString());
        // Looks through the whole bill tree and not just the chapters, since the kind is a mark on
        // the record and does not depend on where the bill lies.
        for (const TKvBillsItem* bill : Project().BillsTree().Nodes()) {
            const TKvBillsRecord& record = bill->Record();
            if (record.InterimType() != static_cast<int>(entry.kind))
                continue;
            XmlElement& item = table.AddChild(entry.item.toString());
            item.SetAttribute(u"ItemID"_s, QString::number(bill->ID()))
                .SetAttribute(u"Code"_s, record.FullCode())
                .SetAttribute(u"Name"_s, record.Name());
            if (entry.kind == InterimKind::SpecialistWorks) {
                // Specialist works are given as one sum, so they have a Price in place of unit,
                // quantity, rate and total.
                item.SetAttribute(u"Content"_s, {}).SetAttribute(u"Price"_s, record.TenderTotalPrice().ToString());
            } else {
                item.SetAttribute(u"Unit"_s, NormalizeUnit(record.Units()))
                    .SetAttribute(u"Quantity"_s, FloatToStr(record.Quantity()))
                    .SetAttribute(u"Rate"_s, record.TenderUnitPrice().ToString())
                    .SetAttribute(u"Total"_s, record.TenderTotalPrice().ToString());
            }
            // The bidders take these prices as they stand.
            item.SetAttribute(u"Remark"_s, RemarkGoesToBidders(*bill, true) ? record.MemoStr() : QString{})
                .SetAttribute(u"Sequence"_s, QString::number(record.SerialNo()));
        }
    }
}

// Must be called only when FindLayout has found an electromechanical chapter.
void TkmXMLPort::WriteElectEquipment(XmlElement& unit) const
{
    XmlElement& table = unit.AddChild(u"ElectEquipmentTable"_s);
    for (const TKvBillsItem* bill : Project().BillsTree().Nodes()) {
        const TKvBillsRecord& record = bill->Record();
        // Takes leaves from the start serial up to, but not including, the special interim bill.
        // With 120 and 150 these are serials 120 to 149, which joins on to the bill list ending at
        // 119 without overlap.
        if (record.SerialNo() < m_electStartSerial || record.SerialNo() >= m_summarySerial || !bill->IsLeaf())
            continue;
        // The kind comes from the chapter's name and not from the bill itself; a bill whose
        // chapter is not found gets an empty kind.
        const TKvBillsItem* chapter = FindBill(bill->GetChapterID());
        table.AddChild(u"ElectEquipmentItem"_s)
            .SetAttribute(u"ItemID"_s, QString::number(bill->ID()))
            .SetAttribute(u"Name"_s, record.Name())
            .SetAttribute(u"Spec"_s, {})
            .SetAttribute(u"Unit"_s, NormalizeUnit(record.Units()))
            .SetAttribute(u"Rate"_s, Money(record.TenderUnitPrice()))
            .SetAttribute(u"Quantity"_s, FloatToStr(record.Quantity()))
            .SetAttribute(u"Total"_s, Money(record.TenderTotalPrice()))
            .SetAttribute(u"CostKind"_s, chapter ? ElectKindOf(chapter->GetName()) : QString{})
            .SetAttribute(u"Remark"_s, Remark(*bill))
            .SetAttribute(u"Sequence"_s, QString::number(record.SerialNo()));
    }
}

// The prices of the unit-price file, read from its own database.
void TkmXMLPort::WriteMaterials(XmlElement& unit) const
{
    XmlElement& table = unit.AddChild(u"MaterialTable"_s);
    const TKvUnitPriceLib* lib = Project().UnitPriceLib().Lib();
    // The table has been added by now, so without an open library it stays in the file, empty.
    if (!lib)
        return;
    SqlDatabase& database = lib->GetConnection();
    const SqlSandbox sandbox(database);
    // Types 3 and 4 become 2 and 3 here whatever the main flag, whereas ResourceKindOf also looks
    // at that flag, so one resource can have different kinds in the two tables. Sorting by ID
    // after Code keeps rows with equal codes in a fixed order.
    SqlStatement row = database.Prepare(
        u"SELECT Code, Name, Specs, Unit, Price, CASE Type WHEN 3 THEN '2' WHEN 4 THEN '3' ELSE Type END "
        u"FROM GLJList ORDER BY Code, ID");
    while (row.Step()) {
        const QString code = row.TextAt(0);
        // The code also serves as ItemID and Sequence, as no ID is read from the database.
        table.AddChild(u"MaterialItem"_s)
            .SetAttribute(u"ItemID"_s, code)
            .SetAttribute(u"Code"_s, code)
            .SetAttribute(u"Name"_s, row.TextAt(1))
            .SetAttribute(u"Spec"_s, row.TextAt(2))
            .SetAttribute(u"Unit"_s, NormalizeUnit(row.TextAt(3)))
            .SetAttribute(u"Rate"_s, row.CurrencyAt(4).ToString())
            .SetAttribute(u"CostKind"_s, row.TextAt(5))
            .SetAttribute(u"Remark"_s, {})
            .SetAttribute(u"Sequence"_s, code);
    }
}

// Lists the resources of the project with their tender prices and amounts, while WriteMaterials
// lists what the price file holds, used or not.
void TkmXMLPort::WriteResources(XmlElement& unit) const
{
    XmlElement& table = unit.AddChild(u"Resource"_s);
    for (const TKvProjectGLJRecord& resource : Project().ProjectGLJ().Records()) {
        // Both are kept unrounded until after the multiplication. A price of 1.004 and an amount
        // of 100 give a rate of 1 but a total of 100.4. Ties round to the even digit, so 0.125
        // becomes 0.12.
        const Currency price = resource.TenderPrice();
        const Currency amount = resource.TenderAmount();
        table.AddChild(u"ResourceItem"_s)
            .SetAttribute(u"ResourceID"_s, QString::number(resource.ID()))
            .SetAttribute(u"Code"_s, resource.Code())
            .SetAttribute(u"Name"_s, resource.Name())
            .SetAttribute(u"Spec"_s, resource.Specs())
            .SetAttribute(u"Unit"_s, NormalizeUnit(resource.Unit()))
            .SetAttribute(u"Rate"_s, FloatToStr(RoundHalfEven(price.ToDouble(), kRateDecimals)))
            .SetAttribute(u"Quantity"_s, FloatToStr(RoundHalfEven(amount.ToDouble(), kRateDecimals)))
            .SetAttribute(u"Total"_s, FloatToStr(RoundHalfEven((price * amount).ToDouble(), kRateDecimals)))
            .SetAttribute(u"CostKind"_s, ResourceKindOf(resource))
            .SetAttribute(u"Remark"_s, resource.Remark())
            .SetAttribute(u"ProducingArea"_s, {})
            .SetAttribute(u"Supplier"_s, {})
            .SetAttribute(u"Provider"_s, {})
            .SetAttribute(u"StandardCode"_s, resource.Code())
            .SetAttribute(u"NormLibrary"_s, QString::number(resource.LibID()));
    }
}

} // namespace kovalt
