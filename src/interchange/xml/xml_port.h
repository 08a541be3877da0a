#pragma once

#include "data/dataset/column.h"
#include "foundation/codes/cost_items.h"
#include "interchange/xml/written_apart.h"
#include "platform/currency.h"
#include "platform/files.h"
#include "platform/variant.h"
#include "platform/xml.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace kovalt {

class BackgroundSection;
class SqlDatabase;
class TKvBillsItem;
class TKvProject;

/// Whose figures an interchange file carries. The numbers are those the formats store.
enum class ExportKind { Tender = 0, Bid = 1, ControlPrice = 2 };

/// What the user knows a zip archive by, for a message that refuses it where a document is read: a tender's or a
/// bid's e-bid package, a national file, or a plain 压缩文件. Nothing for a file that is no zip archive.
std::optional<QString> ArchiveKindOf(const QString& fileName);

/// "招标", "投标" or "控制价".
QString KindWord(ExportKind kind);

/// How long the catalogue's names of construction projects and sections may be.
inline constexpr int kCatalogueNameWidth = 255;

/// The attribute's text, for a field that holds at most `width` characters. A longer text is refused with an Error
/// that names the field, so that nothing is cut without a word.
QString FieldAttribute(const XmlElement& element, QStringView attribute, QStringView field, int width);

/// A section to be written: its file, the construction project that holds it and its name there.
struct PortSection
{
    QString fileName;
    int buildProjectId = -1;
    QString title;
};

/// What an export wrote of one section. The fields stay apart, so a name with ";" or "=" in it is read back whole.
struct SectionSummary
{
    int number = 0; // from 1
    QString name;
    QString totalText;
    Currency total;
    QString guid;
};

/// The fourteen fees of one bill, in the order of CostItems.
using BillFeeSums = std::array<Currency, 14>;
/// By bill ID.
using BillFeeTable = std::unordered_map<int, BillFeeSums>;

/// How WriteQueryElements treats the column RateValue.
enum class RateValueRule {
    AsStored,
    /// Profit and tax of the fee kind "费率为0" are written as 0.
    ZeroProfitAndTaxOfUnratedKind,
};

/// The base of the XML interchange formats. One port serves one operation: it writes the listed sections into one
/// document and that to one file, or it reads one file that an import then walks. A format derives from it and fills
/// the document in the Write slots, calling ExportProjects where the sections' content belongs.
class TXMLPort
{
public:
    using SectionExported = std::function<void(TKvProject& section)>;

    TXMLPort();
    virtual ~TXMLPort();
    Q_DISABLE_COPY_MOVE(TXMLPort)

    ExportKind GetExportKind() const { return m_exportKind; }
    void SetExportKind(ExportKind kind) { m_exportKind = kind; }
    const QString& FileName() const { return m_fileName; }
    void SetFileName(const QString& fileName) { m_fileName = fileName; }
    /// The construction project whose keyed properties the format writes; -1 for none.
    int BuildProjectID() const { return m_buildProjectId; }
    void SetBuildProjectID(int id) { m_buildProjectId = id; }
    /// Totals and fees are read from the tender columns.
    bool UseTenderValues() const { return m_useTenderValues; }
    void SetUseTenderValues(bool tender) { m_useTenderValues = tender; }
    void SetCSDFeeProgressive(bool progressive) { m_csdFeeProgressive = progressive; }
    void SetOECFeesProgressive(bool progressive) { m_oecFeesProgressive = progressive; }
    void SetProgressiveFile(const QString& name) { m_progressiveFile = name; }
    /// Called after each section is written.
    void SetOnSectionExported(SectionExported callback) { m_onSectionExported = std::move(callback); }

    /// The sections to write, in this order. Only listed sections are written.
    void AddSection(PortSection section) { m_sections.push_back(std::move(section)); }
    const std::vector<PortSection>& Sections() const { return m_sections; }

    /// Binds an open section: later SQL reads its working database, which is brought up to date first.
    void SetProject(TKvProject& project);
    bool HasProject() const { return m_project != nullptr; }
    TKvProject& Project() const;

    /// Builds the document and replaces the file with it, zipped as the one entry main.xml when asked. A file that
    /// cannot be written stays as it was.
    void Export(bool zip);
    /// Reads the file, a document or a zip that holds main.xml, into the document. Throws XmlError or FileError with
    /// a message for the user. A format that imports more begins with this.
    virtual void Import();

    XmlDocument& Document() { return m_document; }
    const XmlDocument& Document() const { return m_document; }
    XmlElement& Root() { return m_document.Root(); }
    const XmlElement& Root() const { return m_document.Root(); }
    /// Renames the root element, keeping what it holds.
    void SetRootName(const QString& name);

    const std::vector<SectionSummary>& SummaryLines() const { return m_summaries; }
    Currency GrandTotal() const { return m_grandTotal; }
    /// The ProjectLocation of the first section written.
    const QString& FirstLocation() const { return m_firstLocation; }
    /// The new codes that PrepareGLJCodes gave resources of one code, as lines "key=code".
    const QStringList& GLJKeyCodeMap() const { return m_gljKeyCodeMap; }

    // Helpers that every format shares. Bare texts; a format writes them as it needs.
    /// "à" is written "m3".
    static QString NormalizeUnit(const QString& unit);
    /// The chapter number in a name such as "第200章 路基"; nothing for "第100章至…".
    static QString ChapterNoOfName(const QString& name);
    static QString ChapterCodeOf(const QString& fullCode, const QString& name);
    static QString ZeroIfEmpty(const QString& text);
    static QString DefaultIfEmpty(const QString& text, const QString& fallback);
    /// "0" for an empty text or "False", else "1".
    static QString BoolTo01(const QString& text);
    static int CountDashes(const QString& text);
    /// The codes of the bill and of its coded parents, from the top, joined by "-".
    static QString GetBillCodePath(const TKvBillsItem& bill);
    /// The same over the Bills elements of a read document.
    QString GetXmlCodePath(const XmlElement& element) const;
    /// The ID, at least eight digits, then "-FFFF-4FFF-aFFF-FFFF" and eight random digits.
    static QString MakeFallbackGUID(int id);

protected:
    // The slots of Export, in the order in which it calls them.
    virtual void WriteRoot() {}
    virtual void WriteDetail() {}
    virtual void WriteNodes() {}
    /// Writes the section that is bound; index counts from 0.
    virtual void ExportProjectStep(int index) { Q_UNUSED(index) }
    /// The bytes of the file, or of main.xml, in blocks in order: the document as it stands, unless a format builds
    /// them otherwise.
    virtual std::vector<QByteArray> DocumentBlocks() const;
    /// The same bytes handed on as they are made, for a file written without packing; a format that builds its
    /// blocks otherwise hands them on.
    virtual void WriteDocument(const PieceSink& write) const;
    /// Refuses, before its tree is built, a read document that holds more than any honest file of the format can.
    virtual void CheckDocument(QByteArrayView bytes) const { Q_UNUSED(bytes) }
    /// The elements that the import never reads, which the read document's tree leaves out with all they hold.
    virtual std::span<const QStringView> UnreadElements() const { return {}; }
    /// Reads the element and its following siblings, with what they hold, as bills under the parent.
    virtual void ImportBillNodes(TKvProject& project, TKvBillsItem& parent, const XmlElement& first)
    {
        Q_UNUSED(project)
        Q_UNUSED(parent)
        Q_UNUSED(first)
    }
    /// Reads one section element into an open section.
    virtual void ImportSection(TKvProject& project, const XmlElement& section)
    {
        Q_UNUSED(project)
        Q_UNUSED(section)
    }

    /// Writes what the element holds so far as text at its place, and lets go of its tree: a format sets each bill
    /// aside once it is built, so that a section's bills are never held as a tree. The element may take further
    /// children.
    void SetAside(XmlElement& element);
    /// Takes blocks written apart, by a writer of the document's format at the depth of the element's children, as
    /// the element's next children.
    void TakeInWritten(const XmlElement& element, std::vector<QByteArray> blocks);

    /// Opens each listed section in turn, without a window unless it has one, binds it, notes its summary, prepares
    /// its resource codes and writes it. Sections that it opened are closed again.
    void ExportProjects();

    SqlDatabase& Connection() const;
    /// The first column of the first row as text; the fallback when there is no row.
    QString QueryScalar(QStringView sql, std::initializer_list<Variant> values, const QString& fallback = {}) const;
    /// -1 when there is no such bill.
    int GetBillSerialNo(int id) const;
    /// The section's grand total, budget or tender as UseTenderValues says, as stored; "0" without the bill.
    QString GetGrandTotal() const;
    QString GetProjectProperty(QStringView key, const QString& fallback = {}) const;
    QString GetBuildProjectProperty(const QString& key) const;
    TKvBillsItem* FindBill(int id) const;
    /// The six-digit code of the province of the section's fee parameters; empty when it has none.
    QString GetAreaCode() const;
    /// A bid carries the section's GUID; other kinds a text made from the file name.
    QString GetSectionGUID(bool wrap) const;
    const QString& BCodeAttribute() const { return m_bCodeAttribute; }
    bool CSDFeeProgressive() const { return m_csdFeeProgressive; }
    bool OECFeesProgressive() const { return m_oecFeesProgressive; }
    const QString& ProgressiveFile() const { return m_progressiveFile; }

    /// Writes each row of the statement as an element under the parent, or under a new group element when one is
    /// named, with an attribute per column: mapped columns are translated, units normalised, zone captions coded.
    void WriteQueryElements(QStringView sql, std::initializer_list<Variant> values, RateValueRule rule,
                            const QString& elementName, const QString& groupName, XmlElement& parent) const;
    /// The fees of every bill of the bound section on one side: a leaf sums its rations (without rations it has
    /// none), a parent its children. Each call starts from zero.
    BillFeeTable RollUpFees(Side side) const;
    /// The fees of the rations of each bill that has any, summed row by row.
    BillFeeTable SumRationFees(Side side) const;
    /// Builds the TEMP tables Port_GR and Port_Prj of the bound section and gives every resource variant its own code.
    void PrepareGLJCodes();

private:
    void DetectBCodeAttribute(QByteArrayView text);
    void WriteFile(bool zip) const;
    void SummariseSection(int index);
    void DropPortTables() const;

    XmlDocument m_document;
    /// Handed over, and freed, as the document's blocks are made.
    mutable WrittenApart m_writtenApart;
    ExportKind m_exportKind = ExportKind::Tender;
    QString m_fileName;
    int m_buildProjectId = -1;
    TKvProject* m_project = nullptr;
    /// The first listed section, open while Export runs when none was bound.
    std::unique_ptr<BackgroundSection> m_firstSection;
    std::vector<PortSection> m_sections;
    QString m_bCodeAttribute = QStringLiteral("B_Code");
    bool m_csdFeeProgressive = false;
    bool m_oecFeesProgressive = false;
    QString m_progressiveFile;
    QStringList m_gljKeyCodeMap;
    std::vector<SectionSummary> m_summaries;
    Currency m_grandTotal;
    QString m_firstLocation;
    SectionExported m_onSectionExported;
    bool m_useTenderValues = false;
};

/// Real-time calculation stays off while an import writes into a section; what it was comes back however the import
/// ends.
class [[nodiscard]] RealTimeCalcPause
{
public:
    explicit RealTimeCalcPause(TKvProject& project);
    ~RealTimeCalcPause();
    Q_DISABLE_COPY_MOVE(RealTimeCalcPause)

private:
    TKvProject& m_project;
    bool m_wasOn;
};

} // namespace kovalt
