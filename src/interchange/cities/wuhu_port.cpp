#include "interchange/cities/wuhu_port.h"

#include "foundation/messages/progress.h"
#include "foundation/settings/config_info.h"
#include "foundation/settings/product_texts.h"
#include "interchange/tender/tender_rules.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/bills/calculation/remark_source.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/project_properties.h"
#include "model/rations/glj_data.h"
#include "model/rations/ration_data.h"
#include "model/rations/ration_record.h"
#include "platform/machine_identity.h"
#include "platform/number_format.h"
#include "platform/strings.h"

namespace kovalt {
namespace {

const QString kZero = u"0"_s;
const QString kFalse = u"false"_s;
// The version by which the Wuhu standard knows this program's files.
const QString kSoftNum = u"Kovlat10.1"_s;
constexpr int kDayWorkPosition = 4;
constexpr int kDateLength = 10;

/// What each kind of file is called in the root and which element holds its information, by the kind's number.
struct KindNames
{
    QStringView state;
    QStringView information;
};

constexpr KindNames kKindNames[] = {
    {u"招标", u"ZhaoBiaoXx"},
    {u"投标", u"TouBiaoXx"},
    {u"招标控制", u"ZhaoBiaoKzXx"},
};

const KindNames& NamesOf(ExportKind kind)
{
    return kKindNames[static_cast<int>(kind)];
}

/// `Delb`: a ration, an item priced as labour, material or machine, or equipment; nothing for other rows.
std::optional<QString> RationKindOf(const TKvRationRecord& ration)
{
    if (ration.IsRation())
        return u"1"_s;
    if (!ration.IsItem())
        return std::nullopt;
    if (ration.IsMECalc())
        return u"5"_s;
    switch (ration.CountPriceType()) {
    case ItemKind::Labour:
        return u"2"_s;
    case ItemKind::Material:
        return u"3"_s;
    case ItemKind::Machine:
        return u"4"_s;
    default:
        return std::nullopt;
    }
}

} // namespace

void TwhXMLPort::WriteRoot()
{
    SetRootName(u"JingJiBiao"_s);
    const TKvProject& project = Project();
    Root()
        .SetAttribute(u"Xmbh"_s, QString::number(project.BaseData().BuildProjectID()))
        .SetAttribute(u"Xmmc"_s, project.GetBuildProjectName())
        .SetAttribute(u"Bzlx"_s, u"清单"_s)
        .SetAttribute(u"Jjyj"_s, u"【18清单】2018部颁清单计价依据"_s)
        .SetAttribute(u"Xmqzzh"_s, project.Property().GetStartCode())
        .SetAttribute(u"Jsdw"_s, project.Property().GetBuildUnit())
        .SetAttribute(u"Czzt"_s, NamesOf(GetExportKind()).state.toString())
        .SetAttribute(u"Jsfs"_s, u"1"_s)
        .SetAttribute(u"Version"_s, u"1.0"_s);
}

void TwhXMLPort::WriteDetail()
{
    XmlElement& root = Root();
    WriteInformation(root);
    const QString maker = ProductText(ProductKey::Company);
    const QString projectName = Project().GetBuildProjectName();
    XmlElement& single = root.AddChild(u"Dxgcxx"_s);
    single.SetAttribute(u"Dxgcbh"_s, maker).SetAttribute(u"Dxgcmc"_s, projectName);
    XmlElement& unit = single.AddChild(u"Dwgcxx"_s);
    unit.SetAttribute(u"Dwgcbh"_s, maker).SetAttribute(u"Dwgcmc"_s, projectName);
    StepProgress(10, u"正在导出取费信息..."_s);
    WriteFees(unit);
    StepProgress(10, u"正在导出清单项目..."_s);
    WriteBills(unit.AddChild(u"QdXm"_s));
    StepProgress(10, u"正在导出暂估材料表..."_s);
    unit.AddChild(u"ZgCl"_s);
    StepProgress(10, u"正在导出甲评材料表..."_s);
    unit.AddChild(u"JpCl"_s);
    if (GetExportKind() != ExportKind::Tender) {
        StepProgress(10, u"正在导出人材机汇总..."_s);
        WriteResourceSummary(unit);
    }
    StepProgress(10, u"正在生成校验信息..."_s);
    WriteIdentification(root);
}

void TwhXMLPort::WriteInformation(XmlElement& root)
{
    const TKvProjProperty& property = Project().Property();
    const QString date = property.GetEditDate().ToString().left(kDateLength);
    XmlElement& info = root.AddChild(NamesOf(GetExportKind()).information.toString());
    if (GetExportKind() == ExportKind::Bid) {
        info.SetAttribute(u"Zbr"_s, u"招标人"_s)
            .SetAttribute(u"Tbr"_s, u"投标人"_s)
            .SetAttribute(u"TbrDb"_s, u"投标人代表"_s)
            .SetAttribute(u"Bzr"_s, property.GetAuthor())
            .SetAttribute(u"BzTime"_s, date)
            .SetAttribute(u"Tbzj"_s, GetGrandTotal());
        return;
    }
    info.SetAttribute(u"Zbr"_s, u"招标人"_s)
        .SetAttribute(u"Zxr"_s, u"咨询人"_s)
        .SetAttribute(u"ZbrDb"_s, u"招标人代表"_s)
        .SetAttribute(u"ZxrDb"_s, u"咨询人代表"_s)
        .SetAttribute(u"Bzr"_s, property.GetAuthor())
        .SetAttribute(u"Fhr"_s, property.GetAuditor())
        .SetAttribute(u"BzTime"_s, date)
        .SetAttribute(u"FhTime"_s, date);
    if (GetExportKind() == ExportKind::ControlPrice)
        info.SetAttribute(u"Zbkzj"_s, {});
}

void TwhXMLPort::WriteFees(XmlElement& unit)
{
    XmlElement& fees = unit.AddChild(u"Qfxx"_s);
    fees.AddChild(u"JjFlb"_s);
    WriteQueryElements(u"SELECT SerialNo AS Bm, Name AS Mc, Caption AS ShuZhi FROM FeeParams ORDER BY SerialNo, ID", {},
                       RateValueRule::AsStored, u"JjFlxMx"_s, u"JjFlx"_s, fees);
}

void TwhXMLPort::WriteBills(XmlElement& list)
{
    m_topCount = 0;
    for (const TKvBillsItem* top : Project().BillsTree().TopLevelNodes())
        WriteBill(*top, list);
}

XmlElement& TwhXMLPort::WriteTopBill(const TKvBillsItem& bill, XmlElement& parent)
{
    const TKvBillsRecord& record = bill.Record();
    const QString position = QString::number(++m_topCount);
    XmlElement& title = parent.AddChild(u"QdBt"_s);
    // A tender hands over the provisional amounts, which the bidders take, and none of the owner's other totals.
    const bool amountShown =
        PricesShown() || bill.ID() == FixedBill::SpecialInterim || bill.ID() == FixedBill::ProvisionalSum;
    title.SetAttribute(u"Xh"_s, position)
        .SetAttribute(u"Bm"_s, record.Code())
        .SetAttribute(u"Name"_s, record.Name())
        .SetAttribute(u"Je"_s, amountShown ? record.TotalPrice().ToString() : kZero)
        .SetAttribute(u"Code"_s, {})
        .SetAttribute(u"Jsgs"_s, {})
        .SetAttribute(u"Lb"_s, position)
        .SetAttribute(u"Bz"_s, Remark(bill, amountShown));
    // The day work's groups go into an element of their own.
    return m_topCount == kDayWorkPosition ? title.AddChild(u"Jrg"_s) : title;
}

bool TwhXMLPort::PricesShown() const
{
    return GetExportKind() != ExportKind::Tender;
}

QString TwhXMLPort::Remark(const TKvBillsItem& bill, bool amountShown) const
{
    return PricesShown() || RemarkGoesToBidders(bill, amountShown) ? bill.Record().MemoStr() : QString{};
}

void TwhXMLPort::WriteBill(const TKvBillsItem& bill, XmlElement& parent)
{
    const TKvBillsRecord& record = bill.Record();
    const TKvBillsItem* above = bill.Parent();
    const bool priced = PricesShown();
    XmlElement* element = nullptr;
    if (!above) {
        element = &WriteTopBill(bill, parent);
    } else if (!above->Parent() && m_topCount == kDayWorkPosition) {
        element = &parent.AddChild(u"JrgBt"_s);
        element->SetAttribute(u"Name"_s, record.Name())
            .SetAttribute(u"Je"_s, priced ? record.TotalPrice().ToString() : kZero);
        if (const std::optional<int> kind = DayWorkGroupKind(record.Name()))
            element->SetAttribute(u"Lb"_s, QString::number(*kind));
        element->SetAttribute(u"Bz"_s, Remark(bill, priced));
    } else {
        element = &parent.AddChild(u"QdMx"_s);
        element->SetAttribute(u"Xh"_s, QString::number(record.SerialNo()))
            .SetAttribute(u"Qdbm"_s, record.Code())
            .SetAttribute(u"Name"_s, record.Name())
            .SetAttribute(u"Xmtz"_s, {})
            .SetAttribute(u"Dw"_s, record.Units())
            .SetAttribute(u"Sl"_s, FloatToStr(record.Quantity()))
            .SetAttribute(u"Sl2"_s, kZero);
        for (const QStringView fee : {u"Rgf", u"Clf", u"Jxf", u"Sbf", u"Csf", u"Glf", u"Gf", u"Lr", u"Sj"})
            element->SetAttribute(fee.toString(), kZero);
        element->SetAttribute(u"Zhdj"_s, priced ? record.UnitPrice().ToString() : kZero)
            .SetAttribute(u"Zhhj"_s, priced ? record.TotalPrice().ToString() : kZero)
            .SetAttribute(u"Zgj"_s, kZero)
            .SetAttribute(u"Iszg"_s, kFalse)
            .SetAttribute(u"Djfx"_s, u"true"_s)
            .SetAttribute(u"Jsgs"_s, {})
            .SetAttribute(u"Bl"_s, {})
            .SetAttribute(u"Bz"_s, Remark(bill, priced));
        if (bill.IsLeaf() && GetExportKind() == ExportKind::Bid && bill.HasOwnRations())
            WriteRations(bill, *element);
    }
    // The day-work total's own parts are not listed.
    if (above && above->GetName() == u"计日工合计")
        return;
    for (const TKvBillsItem* child : bill.Children())
        WriteBill(*child, *element);
}

void TwhXMLPort::WriteRations(const TKvBillsItem& bill, XmlElement& row)
{
    XmlElement& table = row.AddChild(u"Qdxdezj"_s);
    for (const TKvRationRecord& ration : Project().RationData().ListBillRations(bill.ID()))
        WriteRation(ration, table);
    row.AddChild(u"Qdxrcjhl"_s);
}

void TwhXMLPort::WriteRation(const TKvRationRecord& ration, XmlElement& table)
{
    XmlElement& row = table.AddChild(u"QdxdezjMx"_s);
    row.SetAttribute(u"Debm"_s, ration.Code())
        .SetAttribute(u"Mc"_s, ration.Name())
        .SetAttribute(u"Dw"_s, ration.Unit())
        .SetAttribute(u"Sl"_s, FloatToStr(ration.Quantity()))
        .SetAttribute(u"Dj"_s, ration.UnitPrice().ToString())
        .SetAttribute(u"Hj"_s, ration.BuildingFee().ToString())
        .SetAttribute(u"Rgf"_s, ration.LabourFee().ToString())
        .SetAttribute(u"Clf"_s, ration.MaterialFee().ToString())
        .SetAttribute(u"Jxf"_s, ration.MachineFee().ToString())
        .SetAttribute(u"Sbf"_s, kZero)
        .SetAttribute(u"Csf"_s, ration.OtherDirectFee().ToString())
        .SetAttribute(u"Glf"_s, ration.ManageFee().ToString())
        .SetAttribute(u"Gf"_s, ration.LocaleFee().ToString())
        .SetAttribute(u"Lr"_s, ration.Profit().ToString())
        .SetAttribute(u"Sj"_s, ration.Tax().ToString());
    if (const std::optional<QString> kind = RationKindOf(ration))
        row.SetAttribute(u"Delb"_s, *kind);
    row.SetAttribute(u"Iszd"_s, kFalse);
    const auto lines = Project().GLJData().GetLinesOfRation(ration.ID());
    if (lines.begin() == lines.end())
        return;
    XmlElement& contents = row.AddChild(u"Qdxdercjhl"_s);
    for (const TKvGLJRecord& line : lines) {
        contents.AddChild(u"QdxdercjhlMx"_s)
            .SetAttribute(u"RcjId"_s, QString::number(line.GLJID()))
            .SetAttribute(u"Sl"_s, FloatToStr(line.Quantity()));
    }
}

void TwhXMLPort::WriteResourceSummary(XmlElement& unit)
{
    WriteQueryElements(
        u"SELECT ID AS RcjId, Code AS RcjBm, Name, Specs AS Ggxh, Unit AS Dw, BudgetPrice AS Dj, Amount AS Sl, "
        u"CAST(BudgetPrice * Amount AS CURRENCY) AS Hj, '' AS Cd, '' AS Gycs, "
        u"CASE WHEN Type IN (2, 4) THEN 2 WHEN Type IN (6, 8) THEN 3 ELSE Type END AS Rcjlb, 'false' AS Jgbz, "
        u"CASE WHEN Main THEN 'True' ELSE 'False' END AS Zyclbz, 'false' AS Zgjbz, 'false' AS Zcbz "
        u"FROM ProjectGLJ WHERE Type <> 9 ORDER BY ID",
        {}, RateValueRule::AsStored, u"RcjhzMx"_s, u"Rcjhz"_s, unit);
}

void TwhXMLPort::WriteIdentification(XmlElement& root)
{
    const MachineIdentity machine = CurrentMachineIdentity();
    root.AddChild(u"Jyxx"_s)
        .SetAttribute(u"SoftName"_s, ApplicationTitle())
        .SetAttribute(u"SoftNum"_s, kSoftNum)
        .SetAttribute(u"MacAdress"_s, machine.macAddress)
        .SetAttribute(u"DogNum"_s, GetConfigInfo().GetDogNum())
        .SetAttribute(u"ComputerName"_s, machine.computerName)
        .SetAttribute(u"HDDSerial"_s, machine.diskSerial)
        .SetAttribute(u"CPUSerial"_s, machine.processorId);
}

} // namespace kovalt
