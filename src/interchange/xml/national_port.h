#pragma once

#include "interchange/xml/xml_port.h"
#include "model/project/project_type.h"
#include "model/rations/ration_data.h"

#include <QSet>

#include <map>

namespace kovalt {

/// What `RateParamNo` holds for a section that spans zones, which has no one code for them.
inline constexpr QStringView kCodeAcrossZones = u"跨区加权计算";

/// The extension that a national file of the project's type carries: ".qdys", ".sgys"…; none for the old estimates.
QString NationalFileExtension(ProjectType type);
/// The name as chosen, with that extension when it has another one.
QString WithNationalExtension(const QString& fileName, ProjectType type);
/// "QDYS", "SGYS"…; empty for final accounts and the old estimates.
QString CprjTypeOf(ProjectType type);
/// The reverse, case ignored; a bills project for any other text.
ProjectType ProjTypeOfCprjType(QStringView text);

/// The bills of a bills project whose totals the calculation works out from the others, and which the standard gives a
/// formula even where the section stores none.
bool IsFixedFormulaBill(const TKvProject& project, int id);

/// What a section read back from a national file does not get from it, for the user to be told when an import ends.
QString NationalImportLimits();

/// Writes the open section, as the project window exports it, to the name with its type's extension, which it gives
/// back.
QString ExportNationalFile(TKvProject& project, const QString& fileName);

/// The elements of one section of a read national file. The digits may be absent.
struct NationalSection
{
    const XmlElement* decimalOption = nullptr;
    const XmlElement* rate = nullptr;
    const XmlElement* pract = nullptr;
    const XmlElement* eprjInfo = nullptr;
};

/// The root's children in order: each time a Rate, a Pract and an EprjInfo have been seen, they make a section with
/// the last DecimalOption seen.
std::vector<NationalSection> NationalSections(const XmlElement& root);

/// The national highway cost data standard, "公路工程造价数据标准" 1.0: the construction project's settings and cost
/// basis, then per section its fee rates, resource prices and bills with their rations and fees, and last the
/// project's indicators. It always writes the bid side, and reads such a file back into a new section.
class TQGXMLPort : public TXMLPort
{
public:
    TQGXMLPort();
    ~TQGXMLPort() override;

    QString GetCprjTypeCode() const;

    /// Throws XmlError naming the section, the row, the attribute and the value when the section holds a number
    /// that the import reads and that is no number or more than any amount of the program can hold, and Error naming
    /// the file when it holds more bills than any section can.
    void CheckSection(const NationalSection& section) const;
    /// Reads one section into the new, open project and calculates it; the caller saves it. Throws Error with a
    /// message for the user when the file cannot be read, before anything is written.
    void ImportProject(TKvProject& project, const NationalSection& section);

protected:
    void WriteNodes() override;
    void ExportProjectStep(int index) override;
    void CheckDocument(QByteArrayView bytes) const override;
    std::span<const QStringView> UnreadElements() const override;
    void ImportBillNodes(TKvProject& project, TKvBillsItem& parent, const XmlElement& first) override;

private:
    class BillsWriter;

    void WriteCprjInfo();
    void WriteDecimalOption();
    void WriteSystemInfo();
    void WriteCostBasis();
    void WriteIndexs();
    void WriteNormLibs();
    void WriteRate(int index);
    void WriteRateParams(XmlElement& rate);
    void WriteRateValues(XmlElement& rate);
    void WritePract(int index);
    void WriteMaterials(XmlElement& pract);
    void WriteMaterialRations(XmlElement& parent, int kind, int rowId, int materialId);
    void WriteMachines(XmlElement& pract);
    void WriteEprjInfo(int index);
    void WriteMakeInfo(XmlElement& eprjInfo);
    void WriteParams(XmlElement& eprjInfo, int index);
    QString LibraryCode(int libId) const;
    QString FeeKindCode(const QString& feeKind) const;
    /// The bills from the element on, under the parent or at the top. A fixed bill of the section takes the file's.
    void ImportBills(TKvProject& project, TKvBillsItem* parent, const XmlElement& first);
    /// Null for a bill at the top that the section lacks.
    TKvBillsItem* ImportBill(TKvProject& project, TKvBillsItem* parent, const XmlElement& element);
    void ImportCostComposition(TKvProject& project, TKvBillsItem& bill, const XmlElement& composition);

    XmlElement* m_costBasis = nullptr;
    QStringList m_writtenNormLibs;
    std::map<int, QString> m_libNames; // of the bound section, by ID
    int m_municipalLibId = -1;
    // While a section is read.
    TKvBillsItem* m_currentBill = nullptr;
    QSet<int> m_standingRead;                                   // the section's standing bills that the file named
    std::vector<TKvRationData::DocumentLibrary> m_documentLibs; // the libraries that the file lists
    QStringList m_unloadedRations;
};

} // namespace kovalt
