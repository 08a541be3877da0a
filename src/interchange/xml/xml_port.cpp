#include "interchange/xml/xml_port.h"

#include "foundation/codes/value_maps.h"
#include "foundation/messages/progress.h"
#include "foundation/text/text_helpers.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/project_catalogue.h"
#include "model/project/project_properties.h"
#include "platform/chunked_buffer.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sqlite.h"
#include "platform/strings.h"
#include "platform/zip.h"
#include "projects/catalogue/background_section.h"

#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <ranges>

namespace kovalt {
namespace {

constexpr int kProvinceParamID = 1;
constexpr int kMinGuidDigits = 8;
constexpr int kRandomGuidDigits = 8;
constexpr int kWrappedGuidPart = 28;
const QString kZipEntry = u"main.xml"_s;
const QString kZipComment = u"Tarnex软件导出接口数据"_s;
// The national file of a section of 100,000 bills, the most that a section holds, unpacks to 807 MiB (41 MiB for the
// 5,000 bills of the reference project), more than the Zhejiang and takeoff files that share this reading. 1.5 GiB
// leaves it a margin of 1.9.
constexpr qsizetype kLargestInterchangeDocument = qsizetype{1536} << 20;
// Up to 96 MiB a document may pack at any ratio, as a long remark of one letter does. Past it, an honest document packs
// to a seventh at the fastest deflate (7.1 to one at 100,000 bills), and one that packs seven times better than that is
// made to fill memory.
constexpr ZipEntryBounds kInterchangeEntry{
    .most = kLargestInterchangeDocument, .atAnyRatio = qsizetype{96} << 20, .highestRatio = 50};
// The whole tree of an honest document takes five times its bytes (217 MB for the 43 MB of 5,000 bills); one whose
// tree would take more than eight times them, a margin of 1.6, is made of elements emptier than any honest file holds.
// A small document may take more.
constexpr qsizetype kTreeBytesPerDocumentByte = 8;
constexpr qsizetype kLargestTreeAtAnyDensity = qsizetype{64} << 20;

qsizetype LargestTreeOf(qsizetype documentBytes)
{
    return std::max(kLargestTreeAtAnyDensity, documentBytes * kTreeBytesPerDocumentByte);
}

const QString kTenderPackageExtension = u"zbjtgcl"_s;
const QString kBidPackageExtension = u"tbjtgcl"_s;

/// An e-bid package by its name, or by what it holds: its XML and the PDF of its reports.
QString KindOfArchive(const QString& fileName, const QStringList& names)
{
    const QString extension = QFileInfo(fileName).suffix();
    if (SameIgnoringCase(extension, kTenderPackageExtension))
        return u"招标电子标文件（.%1）"_s.arg(kTenderPackageExtension);
    if (SameIgnoringCase(extension, kBidPackageExtension))
        return u"投标电子标文件（.%1）"_s.arg(kBidPackageExtension);
    const auto count = [&names](QStringView suffix) {
        return std::ranges::count_if(
            names, [suffix](const QString& name) { return name.endsWith(suffix, Qt::CaseInsensitive); });
    };
    if (names.size() == 2 && count(u".xml") == 1 && count(u".pdf") == 1)
        return u"电子标文件"_s;
    if (names.contains(kZipEntry, Qt::CaseInsensitive))
        return u"全国造价数据标准文件"_s;
    return u"压缩文件"_s;
}

/// The document of a zipped file; a refusal names the file and says why.
QByteArray UnpackedDocument(QByteArray archive, const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const auto unreadable = [&name](const FileError& error) {
        return FileError(u"无法读取文件“%1”：%2"_s.arg(name, error.Message()));
    };
    const ZipReader reader = [&] {
        try {
            return ZipReader::FromBytes(std::move(archive));
        } catch (const FileError& error) {
            throw unreadable(error);
        }
    }();
    if (!reader.Contains(kZipEntry)) {
        throw FileError(u"“%1”是%2，其中没有“%3”，不是全国造价数据标准文件。"_s.arg(
            name, KindOfArchive(fileName, reader.Names()), kZipEntry));
    }
    try {
        return reader.Read(kZipEntry, kInterchangeEntry);
    } catch (const FileError& error) {
        throw unreadable(error);
    }
}

/// The value's text as its column's type gives it.
QString ColumnText(const SqlStatement& row, int column)
{
    return row.ValueAt(column).ToString();
}

/// The code of a zone or a yes-or-no parameter of the fee rates, from its caption.
QString RateParamCode(QStringView rateType, const QString& caption)
{
    static constexpr std::pair<QStringView, QStringView> kZoneMaps[] = {
        {u"DJSGZJFFL", u"Map_WinterValues"},       {u"YUJSGZJFFL", u"Map_RainValues"},
        {u"GYDQSGZJFFL", u"Map_HighlandValues"},   {u"FSDQSGZJFFL", u"Map_SandValues"},
        {u"XCGRGCSGZJFFL", u"Map_DriveCarValues"},
    };
    QString code = caption;
    const auto zone =
        std::ranges::find_if(kZoneMaps, [&](const auto& entry) { return SameIgnoringCase(entry.first, rateType); });
    if (zone != std::end(kZoneMaps))
        code = LookupValue(GetValueMap(zone->second), caption, 0, 1);
    else if (caption == u"计")
        code = u"1"_s;
    else if (caption == u"不计")
        code = u"0"_s;
    // A section that spans zones has no one code.
    return code.isEmpty() ? u"跨区加权计算"_s : code;
}

/// Hands on what is written into it, piece by piece as it comes.
class PieceDevice : public QIODevice
{
public:
    explicit PieceDevice(const PieceSink& write)
        : m_write(write)
    {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        m_write(QByteArrayView(data, size));
        return size;
    }

private:
    const PieceSink& m_write;
};

QString FeeColumn(const CostItem& item, Side side)
{
    return side == Side::Tender ? u"Tender"_s + item.fee.toString() : item.fee.toString();
}

} // namespace

std::optional<QString> ArchiveKindOf(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || !file.read(2).startsWith("PK"))
        return std::nullopt;
    try {
        return KindOfArchive(fileName, ZipReader::Open(fileName).Names());
    } catch (const FileError&) {
        return KindOfArchive(fileName, {});
    }
}

QString KindWord(ExportKind kind)
{
    switch (kind) {
    case ExportKind::Tender:
        return u"招标"_s;
    case ExportKind::Bid:
        return u"投标"_s;
    case ExportKind::ControlPrice:
        return u"控制价"_s;
    }
    return {};
}

QString FieldAttribute(const XmlElement& element, QStringView attribute, QStringView field, int width)
{
    QString text = element.Attribute(attribute);
    if (QStringView(text).trimmed().size() > width) {
        throw Error(u"文件中的%1（%2）长于%3个字符，无法导入。"_s.arg(field.toString(), attribute.toString(),
                                                                      QString::number(width)));
    }
    return text;
}

RealTimeCalcPause::RealTimeCalcPause(TKvProject& project)
    : m_project(project)
    , m_wasOn(project.IsRealTimeCalc())
{
    m_project.SetRealTimeCalc(false);
}

RealTimeCalcPause::~RealTimeCalcPause()
{
    m_project.SetRealTimeCalc(m_wasOn);
}

TXMLPort::TXMLPort()
    : m_document(u"Root"_s)
{
}

TXMLPort::~TXMLPort() = default;

void TXMLPort::SetProject(TKvProject& project)
{
    m_project = &project;
    project.BaseData().FlushData();
}

TKvProject& TXMLPort::Project() const
{
    Q_ASSERT(m_project);
    return *m_project;
}

SqlDatabase& TXMLPort::Connection() const
{
    return Project().GetConnection();
}

void TXMLPort::SetRootName(const QString& name)
{
    // What was set aside belongs to the elements of the document as it stands.
    Q_ASSERT(m_writtenApart.IsEmpty());
    XmlDocument renamed(name, m_document.Format().encoding);
    renamed.Format() = m_document.Format();
    XmlElement& root = renamed.Root();
    for (const XmlAttribute& attribute : m_document.Root().Attributes())
        root.SetAttribute(attribute.name, attribute.value);
    for (const XmlElement& child : m_document.Root().Children())
        root.AddCopy(child);
    m_document = std::move(renamed);
}

void TXMLPort::Export(bool zip)
{
    const ProgressScope progress(100, u"导出XML文件-%1 >>>"_s.arg(KindWord(m_exportKind)), ProgressPause::Yes);
    const auto releaseFirst = qScopeGuard([this] {
        if (m_firstSection) {
            m_project = nullptr;
            m_firstSection.reset();
        }
    });
    if (!m_project && !m_sections.empty()) {
        const PortSection& first = m_sections.front();
        m_firstSection = std::make_unique<BackgroundSection>(first.fileName, first.buildProjectId, first.title);
        SetProject(m_firstSection->Project());
    }
    // A document that goes into its file unpacked is never held whole, so what is set aside waits deflated; a zipped
    // one is held in blocks for the archive in any case.
    m_writtenApart.SetPacked(!zip);
    StepProgress(0, u"生成根结点..."_s);
    WriteRoot();
    StepProgress(0, u"生成明细数据..."_s);
    WriteDetail();
    StepProgress(0, u"生成XML结点数据..."_s);
    WriteNodes();
    StepProgress(10, u"存储XML文件..."_s);
    WriteFile(zip);
}

std::vector<QByteArray> TXMLPort::DocumentBlocks() const
{
    if (m_writtenApart.IsEmpty())
        return m_document.ToBlocks();
    ChunkedBuffer buffer;
    m_writtenApart.WriteDocument(m_document, buffer);
    return buffer.TakeChunks();
}

void TXMLPort::WriteDocument(const PieceSink& write) const
{
    if (m_writtenApart.IsEmpty()) {
        m_document.Write(write);
        return;
    }
    PieceDevice device(write);
    m_writtenApart.WriteDocument(m_document, device);
}

void TXMLPort::SetAside(XmlElement& element)
{
    m_writtenApart.SetAside(element, m_document.Format());
}

void TXMLPort::TakeInWritten(const XmlElement& element, std::vector<QByteArray> blocks)
{
    m_writtenApart.Add(element, std::move(blocks));
}

void TXMLPort::WriteFile(bool zip) const
{
    if (const QString folder = ExtractFilePath(m_fileName); !folder.isEmpty())
        CreateFolder(folder);
    if (!zip) {
        ReplaceFileInPieces(m_fileName, [this](const PieceSink& write) { WriteDocument(write); });
        return;
    }
    std::vector<QByteArray> blocks = DocumentBlocks();
    StepProgress(10, u"压缩加密..."_s);
    ZipWriter archive(ZipWriter::NameEncoding::Gbk);
    archive.SetComment(kZipComment);
    // Interchange documents run to hundreds of megabytes, and the fastest deflate still packs them well. Each block
    // is freed once packed, so the document is never held beside the archive.
    archive.AddBlocks(kZipEntry, std::move(blocks), ZipWriter::Method::Deflate, CompressionLevel::Fastest);
    archive.SaveAndClear(m_fileName);
}

void TXMLPort::Import()
{
    if (!QFileInfo::exists(m_fileName))
        return;
    if (!m_project && !m_sections.empty()) {
        const PortSection& first = m_sections.front();
        m_firstSection = std::make_unique<BackgroundSection>(first.fileName, first.buildProjectId, first.title);
        SetProject(m_firstSection->Project());
    }
    QByteArray bytes = ReadFile(m_fileName, kLargestInterchangeDocument);
    if (bytes.startsWith("PK"))
        bytes = UnpackedDocument(std::move(bytes), m_fileName);
    CheckDocument(bytes);
    DetectBCodeAttribute(bytes);
    const qsizetype largestTree = LargestTreeOf(bytes.size());
    try {
        m_document = XmlDocument::Parse(bytes, largestTree, UnreadElements());
    } catch (const XmlTooLarge&) {
        throw FileError(u"文件“%1”展开后需要的内存超过%2 MB，远大于此类文件，已拒绝读入。"_s.arg(
            QFileInfo(m_fileName).fileName(), QString::number(largestTree >> 20)));
    }
}

void TXMLPort::DetectBCodeAttribute(QByteArrayView text)
{
    m_bCodeAttribute = text.contains("b_Code") ? u"b_Code"_s : u"B_Code"_s;
}

void TXMLPort::ExportProjects()
{
    TKvProject* const bound = m_project;
    const auto rebind = qScopeGuard([&] { m_project = bound; });
    for (int index = 0; index < static_cast<int>(m_sections.size()); ++index) {
        const PortSection& listed = m_sections[index];
        StepProgress(10, u"正在后台打开第 %1 个项目..."_s.arg(index + 1));
        const BackgroundSection section(listed.fileName, listed.buildProjectId, listed.title);
        SetProject(section.Project());
        SummariseSection(index);
        {
            const auto dropTables = qScopeGuard([this] { DropPortTables(); });
            PrepareGLJCodes();
            ExportProjectStep(index);
        }
        if (m_onSectionExported)
            m_onSectionExported(Project());
        if (index == 0)
            m_firstLocation = GetProjectProperty(u"ProjectLocation");
        m_project = bound;
    }
}

void TXMLPort::SummariseSection(int index)
{
    const TKvProjBaseData& file = Project().BaseData();
    SectionSummary summary{.number = index + 1,
                           .name = file.Catalogue().GetProjectName(file.GetManagerRecordID()),
                           .totalText = GetGrandTotal(),
                           .guid = GetSectionGUID(false)};
    if (const auto total = Currency::TryParse(summary.totalText)) {
        summary.total = *total;
        m_grandTotal += *total;
    }
    m_summaries.push_back(std::move(summary));
}

QString TXMLPort::QueryScalar(QStringView sql, std::initializer_list<Variant> values, const QString& fallback) const
{
    SqlStatement row = Connection().Prepare(sql, values);
    return row.Step() ? ColumnText(row, 0) : fallback;
}

int TXMLPort::GetBillSerialNo(int id) const
{
    return QueryScalar(u"SELECT SerialNo FROM Bills WHERE ID = ?", {id}, u"-1"_s).toInt();
}

QString TXMLPort::GetGrandTotal() const
{
    SqlStatement row = Connection().Prepare(u"SELECT TotalPrice, TenderTotalPrice FROM Bills WHERE ID = ?",
                                            {Project().GrandTotalBillID()});
    if (!row.Step())
        return u"0"_s;
    return ColumnText(row, m_useTenderValues ? 1 : 0);
}

QString TXMLPort::GetProjectProperty(QStringView key, const QString& fallback) const
{
    const QString value = Project().Property().GetString(key);
    return value.isEmpty() ? fallback : value;
}

QString TXMLPort::GetBuildProjectProperty(const QString& key) const
{
    return Project().BaseData().Catalogue().GetBuildProjectProperty(m_buildProjectId, key);
}

TKvBillsItem* TXMLPort::FindBill(int id) const
{
    return Project().BillsTree().FindItem(id);
}

QString TXMLPort::GetAreaCode() const
{
    const QString province = QueryScalar(u"SELECT Caption FROM FeeParams WHERE ID = ?", {kProvinceParamID});
    return LookupValue(GetValueMap(u"Map_Area"), province, 0, 1);
}

QString TXMLPort::GetSectionGUID(bool wrap) const
{
    if (m_exportKind == ExportKind::Bid)
        return GetProjectProperty(u"GUID");
    // Section files are named after a GUID in braces.
    const QString title = QFileInfo(Project().BaseData().FileName()).completeBaseName();
    const QString inner = title.size() > 2 ? title.mid(1, title.size() - 2) : QString();
    if (!wrap || inner.isEmpty())
        return inner;
    return u"KV99"_s + inner.mid(4, kWrappedGuidPart) + u"99VK"_s;
}

QString TXMLPort::MakeFallbackGUID(int id)
{
    QString guid = QString::number(id).rightJustified(kMinGuidDigits, u'0') + u"-FFFF-4FFF-aFFF-FFFF"_s;
    for (int digit = 0; digit < kRandomGuidDigits; ++digit)
        guid += QChar(u'0' + QRandomGenerator::global()->bounded(10));
    return guid;
}

QString TXMLPort::NormalizeUnit(const QString& unit)
{
    QString normal = unit;
    return normal.replace(u"à"_s, u"m3"_s, Qt::CaseInsensitive);
}

QString TXMLPort::ChapterNoOfName(const QString& name)
{
    if (name.contains(u"第100章至"))
        return {};
    const qsizetype first = name.indexOf(u'第');
    const qsizetype chapter = name.indexOf(u'章');
    if (first < 0 || chapter <= first)
        return {};
    return name.mid(first + 1, chapter - first - 1).trimmed();
}

QString TXMLPort::ChapterCodeOf(const QString& fullCode, const QString& name)
{
    return fullCode.isEmpty() ? ChapterNoOfName(name) : fullCode.left(1) + u"00"_s;
}

QString TXMLPort::ZeroIfEmpty(const QString& text)
{
    return DefaultIfEmpty(text, u"0"_s);
}

QString TXMLPort::DefaultIfEmpty(const QString& text, const QString& fallback)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? fallback : trimmed;
}

QString TXMLPort::BoolTo01(const QString& text)
{
    return text.isEmpty() || SameIgnoringCase(text, u"False") ? u"0"_s : u"1"_s;
}

int TXMLPort::CountDashes(const QString& text)
{
    return static_cast<int>(text.count(u'-'));
}

QString TXMLPort::GetBillCodePath(const TKvBillsItem& bill)
{
    QString path = bill.GetCode() + bill.GetB_Code();
    for (const TKvBillsItem* parent = bill.Parent(); parent; parent = parent->Parent()) {
        const QString code = parent->GetCode() + parent->GetB_Code();
        if (code.isEmpty())
            break;
        path = code + u'-' + path;
    }
    return path;
}

QString TXMLPort::GetXmlCodePath(const XmlElement& element) const
{
    const auto codeOf = [this](const XmlElement& bills) {
        return bills.Attribute(u"Code") + bills.Attribute(m_bCodeAttribute);
    };
    QString path = codeOf(element);
    for (const XmlElement* parent = element.Parent(); parent && parent->Name() == u"Bills"; parent = parent->Parent()) {
        const QString code = codeOf(*parent);
        if (code.isEmpty())
            break;
        path = code + u'-' + path;
    }
    return path;
}

void TXMLPort::WriteQueryElements(QStringView sql, std::initializer_list<Variant> values, RateValueRule rule,
                                  const QString& elementName, const QString& groupName, XmlElement& parent) const
{
    XmlElement& group = groupName.isEmpty() ? parent : parent.AddChild(groupName);
    SqlStatement row = Connection().Prepare(sql, values);
    QStringList names;
    for (int column = 0; column < row.ColumnCount(); ++column)
        names += row.ColumnName(column);
    const int rateTypeColumn = row.ColumnIndex(u"RateTypeNo");
    while (row.Step()) {
        XmlElement& element = group.AddChild(elementName);
        const QString rateType = rateTypeColumn >= 0 ? ColumnText(row, rateTypeColumn) : QString();
        for (int column = 0; column < names.size(); ++column) {
            const QString& name = names[column];
            const QString value = ColumnText(row, column);
            if (IsMappedField(name)) {
                const auto mapped = MapFieldValue(name, value);
                element.SetAttribute(mapped ? mapped->first : name.section(u'@', 0, 0),
                                     mapped ? mapped->second : QString());
            } else if (SameIgnoringCase(name, u"Unit")) {
                element.SetAttribute(name, NormalizeUnit(value));
            } else if (SameIgnoringCase(name, u"RateParamNo")) {
                element.SetAttribute(name, RateParamCode(rateType, value));
            } else if (SameIgnoringCase(name, u"RateValue") && rule == RateValueRule::ZeroProfitAndTaxOfUnratedKind &&
                       ColumnText(row, 0) == u"14" && (rateType == u"LRL" || rateType == u"SL")) {
                element.SetAttribute(name, u"0"_s);
            } else {
                element.SetAttribute(name, value);
            }
        }
    }
}

BillFeeTable TXMLPort::SumRationFees(Side side) const
{
    const std::span<const CostItem> items = CostItems();
    QStringList columns;
    for (const CostItem& item : items)
        columns += FeeColumn(item, side);
    SqlStatement row = Connection().Prepare(
        u"SELECT BillsItemID, %1 FROM RationCalcList ORDER BY BillsItemID, SerialNo, ID"_s.arg(columns.join(u", ")));
    BillFeeTable sums;
    while (row.Step()) {
        BillFeeSums& bill = sums[row.IntAt(0)];
        for (std::size_t fee = 0; fee < items.size(); ++fee)
            bill[fee] += row.CurrencyAt(static_cast<int>(fee) + 1);
    }
    return sums;
}

BillFeeTable TXMLPort::RollUpFees(Side side) const
{
    const BillFeeTable rations = SumRationFees(side);
    BillFeeTable fees;
    // Children follow their parents in tree order, so backwards each parent comes after its children.
    std::vector<const TKvBillsItem*> order;
    for (const TKvBillsItem* bill : Project().BillsTree().Nodes())
        order.push_back(bill);
    for (const TKvBillsItem* node : std::views::reverse(order)) {
        const TKvBillsItem& bill = *node;
        BillFeeSums& sums = fees[bill.ID()];
        if (bill.IsLeaf()) {
            if (const auto own = rations.find(bill.ID()); own != rations.end())
                sums = own->second;
            continue;
        }
        for (const TKvBillsItem* child = bill.FirstChild(); child; child = child->NextSibling()) {
            const BillFeeSums& childSums = fees[child->ID()];
            for (std::size_t fee = 0; fee < sums.size(); ++fee)
                sums[fee] += childSums[fee];
        }
    }
    return fees;
}

void TXMLPort::DropPortTables() const
{
    if (!m_project)
        return;
    Connection().Execute(u"DROP TABLE IF EXISTS temp.Port_Prj");
    Connection().Execute(u"DROP TABLE IF EXISTS temp.Port_GR");
}

} // namespace kovalt
