#pragma once

#include "interchange/xml/xml_port.h"

namespace kovalt {

class TKvBillsItem;
class TKvRationRecord;

/// The Wuhu city economic-bid data file (芜湖数据文件, 经济标) of one section, with short pinyin names: the tender or
/// bid information, the fee parameters, the bills with their rations, the resource summary and the writer's software
/// and machine. Export only.
class TwhXMLPort : public TXMLPort
{
public:
    TwhXMLPort() = default;

protected:
    void WriteRoot() override;
    void WriteDetail() override;

private:
    void WriteInformation(XmlElement& root);
    void WriteFees(XmlElement& unit);
    bool PricesShown() const;
    QString Remark(const TKvBillsItem& bill, bool amountShown) const;
    void WriteBills(XmlElement& list);
    void WriteBill(const TKvBillsItem& bill, XmlElement& parent);
    XmlElement& WriteTopBill(const TKvBillsItem& bill, XmlElement& parent);
    void WriteRations(const TKvBillsItem& bill, XmlElement& row);
    void WriteRation(const TKvRationRecord& ration, XmlElement& table);
    void WriteResourceSummary(XmlElement& unit);
    void WriteIdentification(XmlElement& root);

    int m_topCount = 0;
};

} // namespace kovalt
