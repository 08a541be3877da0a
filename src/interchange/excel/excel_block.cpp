#include "interchange/excel/excel_block.h"

#include "data/dataset/guards.h"
#include "data/history/operation_manager.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "interchange/excel/bills_export.h"
#include "interchange/excel/excel_texts.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "model/rations/project_ration_lib.h"
#include "model/rations/project_ration_libs.h"
#include "model/rations/ration_data.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "reporting/workbook/sheet_grid.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace kovalt {
namespace {

enum BlockColumn {
    LevelColumn = 0,
    CodeColumn,
    ListCodeColumn,
    FeeKindColumn,
    RationCodeColumn,
    NameColumn,
    UnitsColumn,
    QuantityColumn,
    Design1Column,
    Design2Column,
    AdjustColumn,
    SpecsColumn,
    LibraryColumn,
    MemoColumn,
    PriceAnalysisColumn,
    InterimColumn,
};

const QString kFirstHeader = u"层次"_s;

struct RowList
{
    QString kind;
    QString list;
    QString element;
};
const RowList kRowLists[] = {
    {u"DE"_s, u"RationList"_s, u"Ration"_s},
    {u"SL"_s, u"MultiList"_s, u"Multi"_s},
    {u"JD"_s, u"DeviceList"_s, u"Device"_s},
};

const RowList* RowListOf(const QString& level)
{
    for (const RowList& list : kRowLists) {
        if (level == list.kind)
            return &list;
    }
    return nullptr;
}

XmlElement& ListOf(XmlElement& bill, const QString& name)
{
    XmlElement* list = bill.FindChild(name);
    return list ? *list : bill.AddChild(name);
}

void AddBill(XmlElement& bill, const SheetGrid& sheet, int row, bool billsProject)
{
    const auto cell = [&](int column) { return TrimmedCellText(sheet, row, column); };
    bill.SetAttribute(u"Level"_s, cell(LevelColumn));
    bill.SetAttribute(u"Code"_s, cell(CodeColumn));
    bill.SetAttribute(u"B_Code"_s, cell(ListCodeColumn));
    bill.SetAttribute(u"Name"_s, cell(NameColumn));
    bill.SetAttribute(u"Units"_s, cell(UnitsColumn));
    if (billsProject) {
        bill.SetAttribute(u"Quantity"_s, cell(QuantityColumn));
    } else {
        bill.SetAttribute(u"DgnQuantity1"_s, cell(Design1Column));
        bill.SetAttribute(u"DgnQuantity2"_s, cell(Design2Column));
    }
    for (const QString& price : {u"UnitPrice"_s, u"DgnPrice"_s, u"TotalPrice"_s})
        bill.SetAttribute(price, u"0"_s);
    bill.SetAttribute(u"MemoStr"_s, cell(MemoColumn));
    bill.SetAttribute(u"DrawingCode"_s, {});
    if (billsProject) {
        bill.SetAttribute(u"IsCreatePriceAnalysis"_s, cell(PriceAnalysisColumn));
        bill.SetAttribute(u"InterimType"_s, cell(InterimColumn));
    }
}

void AddRow(XmlElement& bill, const RowList& list, const SheetGrid& sheet, int row)
{
    const auto cell = [&](int column) { return TrimmedCellText(sheet, row, column); };
    XmlElement& element = ListOf(bill, list.list).AddChild(list.element);
    element.SetAttribute(u"Code"_s, cell(RationCodeColumn));
    element.SetAttribute(u"Name"_s, cell(NameColumn));
    element.SetAttribute(u"Units"_s, cell(UnitsColumn));
    element.SetAttribute(u"Quantity"_s, cell(QuantityColumn));
    element.SetAttribute(u"FeeType"_s, cell(FeeKindColumn));
    QString adjustment = cell(AdjustColumn);
    if (list.kind == kRowLists[0].kind && !adjustment.isEmpty())
        adjustment += u"; "_s;
    element.SetAttribute(u"AdjustStr"_s, adjustment);
    element.SetAttribute(u"MinorMemo"_s, {});
    element.SetAttribute(u"Specs"_s, cell(SpecsColumn));
    element.SetAttribute(u"BelongLibFileName"_s, cell(LibraryColumn));
}

std::vector<const XmlElement*> ChildrenOf(const XmlElement& bill, const QString& list)
{
    const XmlElement* found = bill.FindChild(list);
    std::vector<const XmlElement*> rows;
    if (found) {
        for (const XmlElement& row : found->Children())
            rows.push_back(&row);
    }
    return rows;
}

/// Writes the block into the project, bill after bill, and then the rows of each.
class BlockWriter
{
public:
    explicit BlockWriter(TKvProject& project)
        : m_project(project)
        , m_tree(project.BillsTree())
    {
    }

    /// The top bills of the block at their place, each with everything below it. The first one's ID.
    int PlaceTop(const XmlElement& billList, int parentId, int nextSiblingId)
    {
        int first = -1;
        for (const XmlElement* bill : billList.ChildrenNamed(u"Bills")) {
            const int id = Place(*bill, parentId, nextSiblingId);
            if (first < 0)
                first = id;
        }
        for (const auto& [element, id] : m_leaves)
            AddRows(*element, *m_tree.FindItem(id));
        return first;
    }

private:
    // Loops over levels with an explicit list, so that a deep block cannot exhaust the stack.
    int Place(const XmlElement& top, int parentId, int nextSiblingId)
    {
        struct Pending
        {
            const XmlElement* element;
            int parentId;
            int nextSiblingId;
        };
        std::vector<Pending> pending{{&top, parentId, nextSiblingId}};
        int topId = -1;
        while (!pending.empty()) {
            const Pending next = pending.back();
            pending.pop_back();
            const int id = AddBill(*next.element, next.parentId, next.nextSiblingId);
            if (topId < 0)
                topId = id;
            const auto children = next.element->ChildrenNamed(u"Bills");
            for (auto child = children.rbegin(); child != children.rend(); ++child)
                pending.push_back({*child, id, kNoNode});
            if (children.empty())
                m_leaves.emplace_back(next.element, id);
        }
        return topId;
    }

    int AddBill(const XmlElement& element, int parentId, int nextSiblingId)
    {
        const int id = m_project.BillsData().NewBillID();
        TKvBillsItem* bill = m_tree.AddItemWithID(id, parentId, nextSiblingId);
        if (!bill)
            throw Error(u"该位置不能插入清单，Excel块未导入。"_s);
        TKvBillsRecord& record = bill->Record();
        const RecordEdit edit(record);
        const auto number = [&](QStringView name) {
            return static_cast<double>(TryStrToFloat(element.Attribute(name)).value_or(0));
        };
        record.SetCode(element.Attribute(u"Code"));
        record.SetB_Code(element.Attribute(u"B_Code"));
        record.SetName(element.Attribute(u"Name"));
        record.SetUnits(element.Attribute(u"Units"));
        record.SetMemoStr(element.Attribute(u"MemoStr"));
        if (element.HasAttribute(u"Quantity"))
            record.SetQuantity(number(u"Quantity"));
        if (element.HasAttribute(u"DgnQuantity1")) {
            record.SetDesignQuantity(number(u"DgnQuantity1"));
            record.SetDesignQuantity2(number(u"DgnQuantity2"));
        }
        if (element.HasAttribute(u"IsCreatePriceAnalysis"))
            record.SetIsCreatePriceAnalysis(element.Attribute(u"IsCreatePriceAnalysis") != u"False");
        if (const QString interim = element.Attribute(u"InterimType"); !interim.isEmpty()) {
            record.SetIsSpecialInterim(true);
            record.SetInterimType(interim.toInt());
        }
        return id;
    }

    void AddRows(const XmlElement& element, const TKvBillsItem& bill)
    {
        TKvRationData& rations = m_project.RationData();
        int serialNo = 1;
        rations.ImportRationsXML(bill, ChildrenOf(element, u"RationList"_s), serialNo);
        rations.ImportItemsXML(bill, ChildrenOf(element, u"MultiList"_s), serialNo, PickedAs::QuantityPriceItems);
        rations.ImportEquipmentXML(bill, ChildrenOf(element, u"DeviceList"_s));
    }

    TKvProject& m_project;
    TKvBillsTree& m_tree;
    std::vector<std::pair<const XmlElement*, int>> m_leaves;
};

/// A library named in the sheet becomes the file of the project's library of that name, which the reader opens.
void PointLibrariesAtFiles(TKvProject& project, XmlElement& billList)
{
    std::vector<XmlElement*> pending{&billList};
    while (!pending.empty()) {
        XmlElement* element = pending.back();
        pending.pop_back();
        if (const QString* name = element->FindAttribute(u"BelongLibFileName"); name && !name->isEmpty()) {
            if (const TKvProjectRationLib* lib = project.RationLibs().LibByName(*name))
                element->SetAttribute(u"BelongLibFileName"_s, lib->GetFileName());
        }
        for (XmlElement& child : element->Children())
            pending.push_back(&child);
    }
}

} // namespace

std::optional<XmlDocument> ConvertExcelBlock(const SheetGrid& sheet, const QString& fileName, bool billsProject)
{
    if (TrimmedCellText(sheet, 0, LevelColumn) != kFirstHeader)
        return std::nullopt;
    XmlDocument document(u"Data"_s);
    XmlElement& root = document.Root();
    root.AddChild(u"Info"_s)
        .SetAttribute(u"ProjectName"_s, fileName)
        .SetAttribute(u"DataType"_s, billsProject ? u"Gcl"_s : u"Xmj"_s);
    XmlElement& billList = root.AddChild(u"BillList"_s);
    std::vector<XmlElement*> latestOfLevel; // the latest bill of each level
    XmlElement* latest = nullptr;
    for (int row = 1; row < sheet.RowCount(); ++row) {
        const QString level = TrimmedCellText(sheet, row, LevelColumn);
        if (level.isEmpty() && TrimmedCellText(sheet, row, NameColumn).isEmpty())
            continue;
        if (const RowList* list = RowListOf(level)) {
            if (latest)
                AddRow(*latest, *list, sheet, row);
            continue;
        }
        const int number = std::max(level.toInt(), 0);
        XmlElement* parent =
            number > 0 && number <= static_cast<int>(latestOfLevel.size()) ? latestOfLevel[number - 1] : &billList;
        latest = &parent->AddChild(u"Bills"_s);
        AddBill(*latest, sheet, row, billsProject);
        latestOfLevel.resize(number + 1);
        latestOfLevel[number] = latest;
    }
    return document;
}

std::optional<XmlDocument> ReadExcelBlock(const QString& path, bool billsProject)
{
    const QString fileName = QFileInfo(path).fileName();
    const QString refusal = u"[%1]不是有效的Excel块文件，请重新选择！"_s.arg(fileName);
    LoadedWorkbook workbook;
    try {
        workbook = LoadWorkbook(path);
    } catch (const FileError& error) {
        ShowErrorMessage(error.Message());
        return std::nullopt;
    }
    std::optional<XmlDocument> block;
    if (!workbook.sheets.empty())
        block = ConvertExcelBlock(workbook.sheets.front(), fileName, billsProject);
    if (!block)
        ShowErrorMessage(refusal);
    return block;
}

bool ImportExcelBlock(TKvProject& project, const XmlDocument& block, int anchorId, PastePosition position)
{
    TKvBillsTree& tree = project.BillsTree();
    const TKvBillsItem* anchor = tree.FindItem(anchorId);
    if (!anchor)
        return false;
    if (position == PastePosition::Child && anchor->HasOwnRations()) {
        ShowWarningMessage(u"该清单下套有定额，不允许插入子项。"_s);
        return false;
    }
    const XmlElement* source = block.Root().FindChild(u"BillList");
    if (!source || !source->FindChild(u"Bills"))
        return false;
    XmlElement billList(u"BillList"_s);
    billList.AddCopy(*source);
    PointLibrariesAtFiles(project, billList);

    const TKvWaitCursor wait;
    const ProgressScope progress(100, u"导入Excel块文件"_s);
    UndoStep step(project.OpManager(), u"导入Excel块"_s);
    int firstId = -1;
    {
        const auto restore = qScopeGuard([&project, was = project.IsRealTimeCalc()] { project.SetRealTimeCalc(was); });
        project.SetRealTimeCalc(false);
        SetProgress(10, u"正在导入清单、定额、图纸算量..."_s);
        const int parentId = position == PastePosition::Child ? anchor->ID() : anchor->ParentID();
        const int nextId = position == PastePosition::Child    ? kNoNode
                           : position == PastePosition::Before ? anchor->ID()
                                                               : anchor->NextSiblingID();
        try {
            firstId = BlockWriter(project).PlaceTop(*billList.FindChild(u"BillList"), parentId, nextId);
        } catch (const Error& error) {
            step.Cancel();
            ShowWarningMessage(error.Message());
            return false;
        }
    }
    SetProgress(60, u"正在进行造价计算..."_s);
    project.Calculate();
    if (TKvBillsItem* first = tree.FindItem(firstId))
        first->MakeCurrent();
    return true;
}

} // namespace kovalt
