#include "interchange/clipboard/bills_paste.h"

#include "data/dataset/guards.h"
#include "data/history/operation_manager.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "interchange/clipboard/clip_document.h"
#include "interchange/clipboard/library_numbers.h"
#include "interchange/clipboard/paste_guard.h"
#include "interchange/clipboard/ration_reader.h"
#include "interchange/clipboard/record_reading.h"
#include "interchange/clipboard/unit_price_files.h"
#include "model/adjustments/adjust_data.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/formulas/exprs_data.h"
#include "model/project/project.h"
#include "model/rations/project_ration_libs.h"
#include "model/rations/ration_data.h"
#include "platform/strings.h"

namespace kovalt {
namespace {

/// A bulk update of the adjustment tables.
class AdjustBulkUpdate
{
public:
    explicit AdjustBulkUpdate(TKvRAdjustData& adjust)
        : m_adjust(adjust)
    {
        m_adjust.BeginBulkUpdate();
    }
    ~AdjustBulkUpdate() { m_adjust.EndBulkUpdate(); }
    Q_DISABLE_COPY_MOVE(AdjustBulkUpdate)

private:
    TKvRAdjustData& m_adjust;
};

/// A bill without `包含定额` has rations; an empty one reads as False.
bool ClaimsRations(const ClipRecord& bill)
{
    return !bill.Has(u"包含定额") || BoolOf(bill, u"包含定额");
}

/// The place of the first pasted bill.
struct Place
{
    int parentId = kNoNode;
    int nextSiblingId = kNoNode;
};

class BillsPaster
{
public:
    BillsPaster(TKvProject& project, const ClipDocument& document, const BillsPaste& paste, LibraryNumbers& libraries)
        : m_project(project)
        , m_bills(project.BillsData())
        , m_paste(paste)
        , m_reader(project, libraries)
        , m_nextId(m_bills.NewBillID())
    {
        m_reader.zeroQuantities = paste.zeroQuantities;
        m_reader.xmlVersion = document.XmlVersion();
        m_reader.docBillItemType = document.BillItemType();
    }

    int PasteBill(ClipBill& element, Place place);
    void SetQDYSOfParent(int parentId)
    {
        const TKvBillsItem* parent = m_project.BillsTree().FindItem(parentId);
        m_parentIsQDYS = !parent || parent->GetIsQDYS();
    }

private:
    void ApplyValues(TKvBillsRecord& record, const ClipRecord& element) const;
    /// A budget's bill from a document that has no design quantities takes its quantities for them.
    bool TakesDesignFromQuantities(const ClipRecord& element) const
    {
        return m_project.IsBudgetType() && !element.Has(u"设计数量1") && !element.Has(u"设计数量2");
    }
    double DesignQuantityOf(const ClipRecord& element) const
    {
        return TakesDesignFromQuantities(element) ? FloatOf(element, u"数量")
                                                  : MoneyOf(element, u"设计数量1").ToDouble();
    }
    int CalcFlagOf(const ClipRecord& element, const QString& bCode) const;

    TKvProject& m_project;
    TKvBillsData& m_bills;
    const BillsPaste& m_paste;
    RationReader m_reader;
    int m_nextId;
    bool m_parentIsQDYS = true;
};

int BillsPaster::CalcFlagOf(const ClipRecord& element, const QString& bCode) const
{
    if (element.Has(u"计算标识"))
        return IntOf(element, u"计算标识");
    const bool bills = m_project.IsBillsProject();
    if (const auto flag = element.Find(u"标识"); flag && !flag->isEmpty()) {
        const int value = IntOf(element, u"标识");
        if (bills)
            return value == 1 ? 2 : value;
        return value == 2 ? 3 : value;
    }
    if (bills)
        return 1;
    return bCode.isEmpty() ? 3 : 2;
}

void BillsPaster::ApplyValues(TKvBillsRecord& record, const ClipRecord& element) const
{
    const RecordEdit edit(record);
    const int id = record.ID();
    record.SetCode(element.Text(u"编号"));
    record.SetName(element.Text(u"名称"));
    record.SetUnits(element.Text(u"单位"));
    record.SetUnitPrice(MoneyOf(element, u"单价"));
    record.SetTotalPrice(MoneyOf(element, u"金额"));
    record.SetQuantity(m_paste.zeroQuantities ? 1 : FloatOf(element, u"数量"));
    record.SetQuantity2(FloatOf(element, u"数量2"));
    record.SetIsCreatePriceAnalysis(element.Has(u"产生单价分析表") && (element.Text(u"产生单价分析表") == u"是" ||
                                                                       element.Text(u"产生单价分析表") == u"True"));
    record.SetGLJPriceLib(ResolveUnitPriceFile(element.Text(u"分项单价文件")).value_or(QString()));
    record.SetIsSpecialInterim(BoolOf(element, u"专项暂定"));
    if (element.Has(u"计算类型"))
        record.SetCalcKinds(IntOf(element, u"计算类型"));
    record.SetB_Code(element.Text(u"清单编号"));
    record.SetDesignPrice(MoneyOf(element, u"经济指标").ToDouble());
    record.SetIsQDYS(element.Has(u"清单预算标记") && m_parentIsQDYS);
    record.SetDesignQuantity(DesignQuantityOf(element));
    if (TakesDesignFromQuantities(element)) {
        record.SetDesignQuantity2(FloatOf(element, u"数量2"));
        record.SetDesignPrice(record.UnitPrice().ToDouble());
    } else {
        record.SetDesignQuantity2(MoneyOf(element, u"设计数量2").ToDouble());
    }
    if (ClaimsRations(element)) {
        record.SetPricing(BillPricing::Derived);
        m_project.ExprsData().DeleteExpr(AmountFormulaKey(id));
    } else {
        record.SetCalcFlag(CalcFlagOf(element, record.B_Code()));
    }
    record.SetIsLeaf(BoolOf(element, element.Has(u"包含子项") ? u"包含子项" : u"叶子结点"));
    if (const int interim = IntOf(element, u"专项暂定类型"); interim != 0)
        record.SetInterimType(interim);
    record.SetEnglishName(element.Text(u"英文名称"));
    record.SetEnglishUnits(element.Text(u"英文单位"));
    record.SetMemoStr(element.Text(u"备注"));
}

int BillsPaster::PasteBill(ClipBill& element, Place place)
{
    const int id = m_nextId;
    m_nextId = TKvBillsData::BillIDAfter(id);
    TKvBillsItem* item = m_project.BillsTree().AddItemWithID(id, place.parentId, place.nextSiblingId);
    if (!item)
        throw Error(u"不能在此处粘贴清单。"_s);
    if (m_project.GetMaxBillID() < m_nextId)
        m_project.SetMaxBillID(m_nextId);
    const ClipRecord& bill = element.bill;
    // A bill that sums its rations loses only its amount formula, when its values are applied.
    if (const auto formula = bill.Find(u"公式")) {
        const ExprKey key{ExprOwner::Bill, static_cast<ExprKind>(IntOf(bill, u"辅助编号")), id};
        m_project.ExprsData().SetExprTexts(key, formula->toString(), bill.Text(u"公式说明"));
    }

    const double quantity = m_paste.zeroQuantities ? 1 : FloatOf(bill, u"数量");
    const TargetBill target{.id = id,
                            .units = bill.Text(u"单位"),
                            .quantity = m_project.IsBillsProject() ? quantity : DesignQuantityOf(bill),
                            .sectionKind = m_paste.sectionKind};
    m_reader.PasteBillContents(element, target);
    element.rations = {};
    element.items = {};
    element.drawings = {};

    StepProgress(1, bill.Text(u"编号") + u"  "_s + bill.Text(u"名称"));

    for (ClipBill& child : element.children)
        PasteBill(child, {.parentId = id});
    ApplyValues(item->Record(), bill);
    if (const QString priceLib = item->Record().GLJPriceLib(); !priceLib.isEmpty())
        m_bills.SetBillPriceLib(id, priceLib);
    return id;
}

Place PlaceOf(const TKvBillsItem& anchor, PastePosition position)
{
    switch (position) {
    case PastePosition::After:
        return {anchor.ParentID(), anchor.NextSiblingID()};
    case PastePosition::Before:
        return {anchor.ParentID(), anchor.ID()};
    case PastePosition::Child:
    case PastePosition::TextOnly:
        break;
    }
    return {anchor.ID(), kNoNode};
}

int CountBills(const std::vector<ClipBill>& bills)
{
    int count = 0;
    for (const ClipBill& bill : bills)
        count += 1 + CountBills(bill.children);
    return count;
}

/// The pasted bills stay folded, so that the bills around them are still in view; the bill next to the anchor
/// becomes current.
void SelectPasted(const std::vector<int>& topIds, PastePosition position, TKvBillsTree& tree)
{
    const bool forward = position == PastePosition::After;
    TKvBillsItem* current = tree.FindItem(forward ? topIds.front() : topIds.back());
    if (!current)
        return;
    current->MakeCurrent();
    for (const int id : topIds) {
        if (TKvBillsItem* bill = tree.FindItem(id); bill && bill->FirstChild())
            bill->Collapse();
    }
}

bool ReadLibraries(LibraryNumbers& libraries, const ClipDocument& document)
{
    if (libraries.ReadLibraryListOrExplain(document))
        return true;
    ShowHintMessage(u"无法找到定额库，操作已取消。"_s);
    return false;
}

} // namespace

bool PasteBills(TKvProject& project, ClipDocument document, const BillsPaste& paste)
{
    TKvBillsItem* anchor = project.BillsTree().FindItem(paste.anchorId);
    if (!anchor || paste.position == PastePosition::TextOnly)
        return false;
    if (document.IsOldBlock()) {
        ShowErrorMessage(u"抱歉，您的块文件[%1]是比较老的版本，已经不能使用！"_s.arg(paste.fileName));
        return false;
    }
    if (paste.position == PastePosition::Child && anchor->HasOwnRations()) {
        ShowHintMessage(u"该清单下套有定额，不允许插入子项。"_s);
        return false;
    }
    const bool formerLeaf = paste.position == PastePosition::Child && !anchor->FirstChild();
    const Place place = PlaceOf(*anchor, paste.position);
    TKvBillsData& bills = project.BillsData();
    std::vector<int> topIds;
    const bool pasted = RunPaste([&] {
        LibraryAttachments attachments(project);
        UndoStep step(project.OpManager(), paste.caption);
        const ProgressScope progress(CountBills(document.bills), u"正在处理，请稍候>>>"_s);
        LibraryNumbers libraries(project);
        if (!ReadLibraries(libraries, document)) {
            step.Cancel();
            return false;
        }
        bills.NotifyGradeListeners({});
        {
            const BulkUpdate lines(project.RationData().GLJData().lmsGLJ());
            const AdjustBulkUpdate adjustments(project.RationData().AdjustData());
            const TKvBillsData::CurrentChangeLock lock(bills);
            BillsPaster paster(project, document, paste, libraries);
            paster.SetQDYSOfParent(place.parentId);
            for (ClipBill& bill : document.bills)
                topIds.push_back(paster.PasteBill(bill, place));
            SetProgressMessage(u"正在整理数据..."_s);
        }
        if (formerLeaf)
            bills.SetBillIsLeaf(anchor->ID(), false);
        bills.LoadFormulas();
        project.RationLibs().OpenAll();
        bills.NotifyGradeListeners({.ended = true});
        if (project.IsRealTimeCalc()) {
            SetProgressMessage(u"正在进行造价计算..."_s);
            bills.CalculateAll(Side::Budget, WithRations::Yes);
        }
        attachments.Keep();
        return true;
    });
    if (!pasted)
        return false;
    if (!topIds.empty())
        SelectPasted(topIds, paste.position, project.BillsTree());
    SetMainStatusProgress(100);
    return true;
}

} // namespace kovalt
