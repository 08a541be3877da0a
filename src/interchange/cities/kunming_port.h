#pragma once

#include "interchange/xml/xml_port.h"

#include <memory>

namespace kovalt {

class TKvBillsItem;
class TKvRationRecord;

/// One section as a file of the Kunming city cost data exchange standard (昆明市工程造价数据交换标准), tender or bid
/// by the export kind, and such a file read back into the bills of the bound section. The figures are the tender
/// side's, which the tender adjustment calculates.
class TkmXMLPort : public TXMLPort
{
public:
    struct KunmingFile;

    TkmXMLPort();
    ~TkmXMLPort() override;

    /// Loads the file and reads it whole, before anything is written; throws naming what it cannot take.
    void Load();
    /// The name of the file's UnitProject; empty without one. After Load.
    QString SectionName() const;
    /// Puts the bill list, day work and provisional prices of the file, loaded first when it is not yet, into the
    /// bound section, which is then calculated; the caller saves it.
    void ImportIntoSection();

protected:
    void WriteRoot() override;
    void WriteDetail() override;

private:
    bool PricesShown() const;
    QString Money(Currency value) const;
    QString Remark(const TKvBillsItem& bill) const;
    void FindLayout();
    void WriteUnitProject(XmlElement& single);
    void WriteSummary(XmlElement& unit);
    void WriteBillList(XmlElement& unit);
    void WriteBillRow(const TKvBillsItem& bill, XmlElement& table, XmlElement*& title);
    void WriteLeafRates(const TKvBillsItem& bill, XmlElement& item) const;
    void WriteNorms(const TKvBillsItem& bill, XmlElement& item) const;
    void WriteNorm(const TKvRationRecord& ration, XmlElement& norms) const;
    void WritePriceAnalysis(const TKvBillsItem& bill, XmlElement& item) const;
    void WriteDayWork(XmlElement& unit);
    void WriteProvisionalPrices(XmlElement& unit) const;
    void WriteElectEquipment(XmlElement& unit) const;
    void WriteMaterials(XmlElement& unit) const;
    void WriteResources(XmlElement& unit) const;
    QString FeeFileID() const;

    QString m_normLibrary = QStringLiteral("0");
    int m_electStartSerial = -1;
    int m_summarySerial = 0;
    int m_lastListSerial = 0;
    Currency m_electTotal;
    QString m_chapter;
    QString m_feeFileId;
    QString m_rowProgress;
    std::unique_ptr<const KunmingFile> m_read;
};

} // namespace kovalt
