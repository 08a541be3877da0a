/*
 * Turns an open project into the XML of the national cost data standard, and holds the lookups
 * that tie project types to file extensions and type codes. ExportNationalFile sets up a port and
 * starts the export; WriteNodes then lays out the root, with settings and cost basis first, the
 * sections next and the indicators last. Sections share the CostBasis element, to which each adds
 * its libraries, so that element has to exist before any section is written. For reading,
 * NationalSections regroups the flat children of the root into sections.
 */
#include "interchange/xml/national_port.h"
#include "interchange/xml/national_bills.h"

#include "foundation/codes/value_maps.h"
#include "foundation/messages/progress.h"
#include "foundation/numbers/rounding.h"
#include "foundation/settings/product_texts.h"
#include "foundation/settings/version.h"
#include "foundation/text/text_helpers.h"
#include "model/project/digit_manager.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/project_catalogue.h"
#include "model/project/project_properties.h"
#include "model/rations/project_ration_lib.h"
#include "model/rations/project_ration_libs.h"
#include "platform/date_time.h"
#include "platform/number_format.h"
#include "platform/paths.h"
#include "platform/strings.h"

namespace kovalt {
namespace {

constexpr QStringView kStandardName = u"公路工程造价数据标准";
constexpr QStringView kStandardVersion = u"1.0";
// Compared with library names as a whole in WriteNormLibs, so it has to match the stored name
// character for character.
constexpr QStringView kMunicipalLibrary = u"广东省市政工程综合定额(2018)";
constexpr int kPercent = 100;
constexpr int kRisingRateDigits = 2;

struct TypeNames
{
    ProjectType type;
    QStringView extension;
    QStringView cprjType;
};

// A type without a row has neither extension nor code. Final has an extension but an empty code,
// which ProjTypeOfCprjType has to pass over.
constexpr TypeNames kTypeNames[] = {
    {ProjectType::Bills, u".qdys", u"QDYS"},
    {ProjectType::Budget, u".sgys", u"SGYS"},
    {ProjectType::BudgetEstimate, u".sjgs", u"SJGS"},
    {ProjectType::FeasibilityEstimate, u".gkgs", u"GKGS"},
    {ProjectType::ProposalEstimate, u".jygs", u"JYGS"},
    {ProjectType::BillsBudget, u".sjys", u"SJYS"},
    {ProjectType::Final, u".gcjs", u""},
};

// Returns a pointer into the static table, or null for a type without a row, so callers test it
// before use.
const TypeNames* NamesOf(ProjectType type)
{
    const auto found = std::ranges::find(kTypeNames, type, &TypeNames::type);
    return found != std::end(kTypeNames) ? found : nullptr;
}

// The views refer to string literals, which live as long as the program, so a copy returned by
// value stays valid.
struct CostBasisRule
{
    QStringView makeRuleNo;
    QStringView makeRuleName;
    QStringView itemStandardNo;
};

// The five listed types share two sets of rules. Any other type gives nullopt, and WriteCostBasis
// then sets none of the three attributes.
std::optional<CostBasisRule> CostBasisOf(ProjectType type)
{
    switch (type) {
    case ProjectType::Bills:
    case ProjectType::Budget:
    case ProjectType::BudgetEstimate:
        return CostBasisRule{u"GYSBB-000000-2018-86", u"公路工程建设项目概算预算编制办法", u"GYSFX-000000-2018-86"};
    case ProjectType::FeasibilityEstimate:
    case ProjectType::ProposalEstimate:
        return CostBasisRule{u"GSBB-000000-2018-86", u"公路工程建设项目投资估算编制办法", u"GSFX-000000-2018-86"};
    default:
        return std::nullopt;
    }
}

// The grade is the position in the list plus one, so 二级公路 at index 1 gives "2". The match is
// exact; an empty or different text gives "0". Reordering the list would change the codes written.
QString RoadGradeOf(const QString& roadLevel)
{
    static constexpr QStringView kGrades[] = {u"一级公路", u"二级公路", u"三级公路", u"四级公路"};
    const auto found = std::ranges::find(kGrades, QStringView(roadLevel));
    return QString::number(found != std::end(kGrades) ? found - std::begin(kGrades) + 1 : 0);
}

// Date and time are formatted apart so that the T between them is never part of a format pattern.
// Minutes are nn because mm already stands for the month: 2024-03-05T14:07:09.
QString DateTimeText(const DateTime& moment)
{
    return moment.Format(u"yyyy-mm-dd"_s) + u'T' + moment.Format(u"hh:nn:ss"_s);
}

} // namespace

// The IDs count only in a bills project; the same ID in a project of another type gives false.
bool IsFixedFormulaBill(const TKvProject& project, int id)
{
    return project.IsBillsProject() &&
           (id == FixedBill::SpecialInterim || id == FixedBill::ChaptersLessInterim || id == FixedBill::GrandTotal);
}

QString NationalImportLimits()
{
    return u"造价数据标准文件不带以下内容，读回的分段由本机的数据给出：\n"
           "· 清单的计算式（有金额的清单取文件中的金额）；\n"
           "· 建设期贷款的银行和各年明细（贷款利息取文件中的金额）；\n"
           "· 调价系数和调价后的单价、合价；\n"
           "· 第二设计数量和图纸工程量；\n"
           "· 手工改过的定额工料机消耗（定额按本机定额库重新套用并调整）；\n"
           "· 材料的原价、运费和自采自运明细（取文件中的预算价）；\n"
           "· 机械台班中煤气的用量、机械工的工种和其他组成；\n"
           "· 跨区计算的分区明细和清单工程量的小数位数；\n"
           "· 费率文件、单价文件、车船税标准和项目属性。"_s;
}

QString NationalFileExtension(ProjectType type)
{
    const TypeNames* names = NamesOf(type);
    return names ? names->extension.toString() : QString();
}

QString WithNationalExtension(const QString& fileName, ProjectType type)
{
    const QString extension = NationalFileExtension(type);
    // The extension is added, not exchanged: for Bills, "a.xml" becomes "a.xml.qdys", while
    // "a.QDYS" stays as it is because the comparison is made in lower case. A type without an
    // extension leaves the name untouched.
    if (extension.isEmpty() || ExtractFileExt(fileName).toLower() == extension)
        return fileName;
    return fileName + extension;
}

QString CprjTypeOf(ProjectType type)
{
    const TypeNames* names = NamesOf(type);
    return names ? names->cprjType.toString() : QString();
}

ProjectType ProjTypeOfCprjType(QStringView text)
{
    for (const TypeNames& names : kTypeNames) {
        // Without the check for an empty code, an empty text would match the Final row instead of
        // falling through to Bills.
        if (!names.cprjType.isEmpty() && names.cprjType.compare(text, Qt::CaseInsensitive) == 0)
            return names.type;
    }
    return ProjectType::Bills;
}

QString ExportNationalFile(TKvProject& project, const QString& fileName)
{
    const TKvProjBaseData& file = project.BaseData();
    TQGXMLPort port;
    port.SetProject(project);
    // Only listed sections are written.
    port.AddSection(
        {.fileName = file.FileName(), .buildProjectId = file.BuildProjectID(), .title = file.GetProjectName()});
    // The flags, the progressive file and the name are all set before Export, since WriteCprjInfo
    // copies the flags and the progressive file into the root's attributes. Mind the pairing: fee
    // mode 2 feeds the CSD flag and the plain fee mode the OEC flag, and in both only the value 1
    // means progressive.
    port.SetBuildProjectID(file.BuildProjectID());
    port.SetCSDFeeProgressive(project.GetBuildProjectFeeMode2() == 1);
    port.SetOECFeesProgressive(project.GetBuildProjectFeeMode() == 1);
    port.SetProgressiveFile(file.Catalogue().GetProgressiveFileName(file.BuildProjectID()));
    port.SetFileName(WithNationalExtension(fileName, project.GetProjType()));
    port.Export(true);
    // Read back from the port because the name may have gained an extension on the way in.
    return port.FileName();
}

// The result points at elements of the given tree, so it can be used only as long as that tree
// exists.
std::vector<NationalSection> NationalSections(const XmlElement& root)
{
    std::vector<NationalSection> sections;
    NationalSection seen;
    for (const XmlElement& child : root.Children()) {
        if (child.Name() == u"DecimalOption")
            seen.decimalOption = &child;
        else if (child.Name() == u"Rate")
            seen.rate = &child;
        else if (child.Name() == u"Pract")
            seen.pract = &child;
        else if (child.Name() == u"EprjInfo")
            seen.eprjInfo = &child;
        // Rate, Pract and EprjInfo may come in any order, and a repeated one replaces the earlier
        // until the set is complete. A set still incomplete at the end is dropped.
        if (seen.rate && seen.pract && seen.eprjInfo) {
            sections.push_back(seen);
            // Only the digits carry over. With DecimalOption, Rate, Pract, EprjInfo, Rate, Pract,
            // EprjInfo the result is two sections that share one DecimalOption; a DecimalOption
            // placed after an EprjInfo counts from the next section on.
            seen = {.decimalOption = seen.decimalOption};
        }
    }
    return sections;
}

TQGXMLPort::TQGXMLPort()
{
    SetExportKind(ExportKind::Bid);
}

TQGXMLPort::~TQGXMLPort() = default;

// Needs a bound project; WriteCprjInfo checks for one before it calls this.
QString TQGXMLPort::GetCprjTypeCode() const
{
    return CprjTypeOf(Project().GetProjType());
}

// WriteCostBasis has to run before ExportProjects, because it sets m_costBasis, which
// WriteNormLibs uses without a null check.
void TQGXMLPort::WriteNodes()
{
    SetRootName(u"CprjInfo"_s);
    WriteCprjInfo();
    WriteDecimalOption();
    WriteSystemInfo();
    WriteCostBasis();
    ExportProjects();
    WriteIndexs();
}

// WriteNormLibs goes first because it rebuilds the library names that LibraryCode looks up for
// this section. The three elements that follow are the set by which NationalSections recognises a
// section when the file is read.
void TQGXMLPort::ExportProjectStep(int index)
{
    WriteNormLibs();
    WriteRate(index);
    WritePract(index);
    WriteEprjInfo(index);
}

void TQGXMLPort::WriteCprjInfo()
{
    if (!HasProject())
        return;
    const TKvProjProperty& property = Project().Property();
    // The unit price mode is written one higher than the project holds it: 0 becomes "1" and 1
    // becomes "2".
    Root()
        .SetAttribute(u"CprjName"_s, property.GetBuildProjectName())
        .SetAttribute(u"CalculateMode"_s, QString::number(property.GetUnitPriceMode() + 1))
        .SetAttribute(u"CprjType"_s, GetCprjTypeCode())
        .SetAttribute(u"KovaltDigit"_s, u"True"_s)
        .SetAttribute(u"CSDFeeProgressive"_s, BoolText(CSDFeeProgressive()))
        .SetAttribute(u"OECFeesProgressive"_s, BoolText(OECFeesProgressive()))
        .SetAttribute(u"ProgressiveFile"_s, ProgressiveFile());
}

void TQGXMLPort::WriteDecimalOption()
{
    // Written once for the whole document, and present even without a project, though then without
    // attributes.
    XmlElement& option = Root().AddChild(u"DecimalOption"_s);
    if (!HasProject())
        return;
    const TKvDigitManager& digits = Project().Digits();
    const auto digit = [&](Digit kind) { return QString::number(digits.GetDigit(kind)); };
    option.SetAttribute(u"ItemPricePrecision"_s, digit(Digit::UnitPrice))
        .SetAttribute(u"ItemSumPrecision"_s, digit(Digit::TotalPrice))
        .SetAttribute(u"NormNumPrecision"_s, digit(Digit::RationQuantity))
        .SetAttribute(u"NormPricePrecision"_s, digit(Digit::RationBuildPrice))
        .SetAttribute(u"NormSumPrecision"_s, digit(Digit::RationFees))
        .SetAttribute(u"Consumption"_s, digit(Digit::GLJQuantity))
        .SetAttribute(u"ConsumePrice"_s, digit(Digit::BudgetPrice))
        .SetAttribute(u"RatePrecision"_s, digit(Digit::Rate));
}

void TQGXMLPort::WriteSystemInfo()
{
    StepProgress(10, u"正在生成系统信息..."_s);
    Root()
        .AddChild(u"SystemInfo"_s)
        .SetAttribute(u"Name"_s, kStandardName.toString())
        .SetAttribute(u"Version"_s, kStandardVersion.toString())
        .SetAttribute(u"SoftwareName"_s, ApplicationTitle())
        .SetAttribute(u"SoftwareVer"_s, GetAppVersion(4))
        .SetAttribute(u"SoftwareCompany"_s, ProductText(ProductKey::Company))
        .SetAttribute(u"MakeDate"_s, DateTimeText(DateTime::Now()));
}

void TQGXMLPort::WriteCostBasis()
{
    StepProgress(10, u"正在生成造价依据信息..."_s);
    // The pointer is kept while further elements are added to the root, so it relies on AddChild
    // leaving existing elements in place.
    m_costBasis = &Root().AddChild(u"CostBasis"_s);
    if (!HasProject())
        return;
    if (const auto rule = CostBasisOf(Project().GetProjType())) {
        m_costBasis->SetAttribute(u"MakeRuleNo"_s, rule->makeRuleNo.toString())
            .SetAttribute(u"MakeRuleName"_s, rule->makeRuleName.toString())
            .SetAttribute(u"ItemStandardNo"_s, rule->itemStandardNo.toString());
    }
}

void TQGXMLPort::WriteNormLibs()
{
    // The names and the municipal ID belong to one section and start afresh each time, so an ID
    // from the section before cannot resolve to the wrong library. The ID stays -1 when the
    // section lacks that library. m_writtenNormLibs is not cleared here, since it spans the
    // sections.
    m_libNames.clear();
    m_municipalLibId = -1;
    for (const TKvProjectRationLib* lib : Project().RationLibs().Libs()) {
        const QString& name = lib->GetLibName();
        m_libNames[lib->ID()] = name;
        if (name == kMunicipalLibrary)
            m_municipalLibId = lib->ID();
        // Skips only the output. The name is stored above this check, because LibraryCode needs it
        // even when an earlier section has already written the library.
        if (m_writtenNormLibs.contains(name))
            continue;
        // The first library written gets ZDEK and all later ones JYDEK. If one section has A and B
        // and the next B and C, the nodes are A as ZDEK, then B and C as JYDEK.
        m_costBasis->AddChild(u"NormLib"_s)
            .SetAttribute(u"NormLibNo"_s, LookupValue(GetValueMap(u"Map_RationLib"), name, 0, 1))
            .SetAttribute(u"NormLibName"_s, name)
            .SetAttribute(u"Type"_s, m_writtenNormLibs.isEmpty() ? u"ZDEK"_s : u"JYDEK"_s);
        m_writtenNormLibs += name;
    }
}

// Knows only the libraries of the section that WriteNormLibs last went through; an unknown ID
// gives an empty text.
QString TQGXMLPort::LibraryCode(int libId) const
{
    const auto name = m_libNames.find(libId);
    return name != m_libNames.end() ? LookupValue(GetValueMap(u"Map_RationLib"), name->second, 0, 1) : QString();
}

void TQGXMLPort::WriteEprjInfo(int index)
{
    StepProgress(10, u"正在生成工程项目信息..."_s);
    const TKvProjBaseData& file = Project().BaseData();
    XmlElement& eprjInfo = Root()
                               .AddChild(u"EprjInfo"_s)
                               .SetAttribute(u"Name"_s, file.Catalogue().GetProjectName(file.GetManagerRecordID()))
                               .SetAttribute(u"Sums"_s, GetGrandTotal());
    WriteMakeInfo(eprjInfo);
    WriteParams(eprjInfo, index);
    XmlElement& items = eprjInfo.AddChild(u"Items"_s);
    StepProgress(10, u"汇总清单各项费用..."_s);
    TakeInWritten(items, BillsWriter(*this).Write());
}

void TQGXMLPort::WriteMakeInfo(XmlElement& eprjInfo)
{
    StepProgress(5, u"正在生成工程项目信息1..."_s);
    const TKvProjProperty& property = Project().Property();
    // The edit date serves as both the compile and the review date; only the examine date has a
    // source of its own.
    const QString editDate = DateTimeText(property.GetEditDate());
    eprjInfo.AddChild(u"MakeInfo"_s)
        .SetAttribute(u"ValuationModel"_s, u"1"_s)
        .SetAttribute(u"Manage"_s, property.GetBuildUnit())
        .SetAttribute(u"Designer"_s, {})
        .SetAttribute(u"Compile"_s, property.GetBidder())
        .SetAttribute(u"CompileApprover"_s, property.GetAuthor())
        .SetAttribute(u"CompileCertNo"_s, property.GetAuthorCertificate())
        .SetAttribute(u"CompileDate"_s, editDate)
        .SetAttribute(u"Review"_s, {})
        .SetAttribute(u"ReviewApprover"_s, property.GetAuditor())
        .SetAttribute(u"ReviewCertNo"_s, property.GetAuditorCertificate())
        .SetAttribute(u"ReviewDate"_s, editDate)
        .SetAttribute(u"Examine"_s, property.GetCheckUnit())
        .SetAttribute(u"ExamineApprover"_s, property.GetChecker())
        .SetAttribute(u"ExamineCertNo"_s, {})
        .SetAttribute(u"ExamineDate"_s, DateTimeText(property.GetCheckDate()))
        .SetAttribute(u"CompileExplain"_s, {})
        .SetAttribute(u"ExamineExplain"_s, {})
        .SetAttribute(u"ProjectExplain"_s, {});
}

void TQGXMLPort::WriteParams(XmlElement& eprjInfo, int index)
{
    StepProgress(5, u"正在生成工程项目信息2..."_s);
    const auto property = [this](QStringView key) { return GetProjectProperty(key); };
    // Used for lengths, counts and ratios, where an empty property is written as zero. Values read
    // through property instead, such as DesignSpeed and the pile numbers, go out as stored, even
    // when empty.
    const auto number = [this](QStringView key) { return ZeroIfEmpty(GetProjectProperty(key)); };
    // The project holds the yearly rate as a fraction and the file takes a percentage with two
    // decimals: 0.03456 becomes 3.456 and is written as 3.46.
    const QString risingRate =
        FloatToStr(RoundToDigits(Project().Property().GetRaiseRateByYear() * kPercent, kRisingRateDigits));
    // The properties page stores 平原微丘.
    const bool plain = property(u"Topography").startsWith(u"平原");
    // BuildType is "0" only for exactly 新建 and Terrain only for a text starting with 平原; anything
    // else, including an empty property, gives "1". RateNo and PractNo both repeat the index that
    // ExportProjectStep also hands to WriteRate and WritePract, so the three have to stay in step.
    eprjInfo.AddChild(u"Params"_s)
        .SetAttribute(u"PrjArea"_s, GetAreaCode())
        .SetAttribute(u"StartPileNo"_s, property(u"StartCode"))
        .SetAttribute(u"EndPileNo"_s, property(u"EndCode"))
        .SetAttribute(u"BuildType"_s, property(u"Newly") == u"新建" ? u"0"_s : u"1"_s)
        .SetAttribute(u"Terrain"_s, plain ? u"0"_s : u"1"_s)
        .SetAttribute(u"RoadGrade"_s, RoadGradeOf(property(u"RoadLevel")))
        .SetAttribute(u"DesignSpeed"_s, property(u"Speed"))
        .SetAttribute(u"Structure"_s, u"0"_s)
        .SetAttribute(u"SubgradeWidth"_s, number(u"RoadWidth"))
        .SetAttribute(u"RoadLength"_s, number(u"RoadLength"))
        .SetAttribute(u"BridgeLength"_s, number(u"BridgeLength"))
        .SetAttribute(u"TunnelLength"_s, number(u"TunnelLength"))
        .SetAttribute(u"BriTunRate"_s, number(u"BridgeRatio"))
        .SetAttribute(u"InterchangeNum"_s, number(u"CrossNum"))
        .SetAttribute(u"StubLengths"_s, number(u"BranchLength"))
        .SetAttribute(u"LaneLength"_s, number(u"SideRoadLength"))
        .SetAttribute(u"RisingRate"_s, risingRate)
        .SetAttribute(u"RisingYears"_s, number(u"RaiseYear"))
        .SetAttribute(u"RateNo"_s, QString::number(index))
        .SetAttribute(u"PractNo"_s, QString::number(index))
        .SetAttribute(u"RoadSurfaceThickness"_s, number(u"RoadSurfaceThickness"));
}

// Runs once after all sections, so its single item describes the whole document and not one
// section.
void TQGXMLPort::WriteIndexs()
{
    StepProgress(10, u"正在生成指标..."_s);
    Root()
        .AddChild(u"Indexs"_s)
        .AddChild(u"IndexItem"_s)
        .SetAttribute(u"Code"_s, u"JBSX1"_s)
        .SetAttribute(u"Name"_s, u"工程所在地"_s)
        .SetAttribute(u"Unit"_s, {})
        .SetAttribute(u"Value"_s, FirstLocation())
        .SetAttribute(u"Remark"_s, {});
}

} // namespace kovalt
