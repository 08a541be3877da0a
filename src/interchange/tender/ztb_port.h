#pragma once

#include "interchange/xml/xml_port.h"

namespace kovalt {

/// The tender/bid interchange document of a construction project (招标, 投标 or 控制价 by the export kind): the
/// project and tender or bid information, every listed section's bills with rations, day work, cost and resource
/// summaries, the summary of all sections, and the data check code over the tender/bid information and that summary.
/// The same class reads the sections of such a document back into sections.
class TZTBXMLPort : public TXMLPort
{
public:
    TZTBXMLPort() = default;

    /// The code of the document as it stands.
    QString ComputeCheckCode() const;

    /// Fills a new, open bills section from one `公路标段工程` element, then calculates it; the caller saves it. The
    /// section is left as it was when the element cannot be read.
    void ImportSection(TKvProject& project, const XmlElement& section) override;

protected:
    void WriteNodes() override;
    void ExportProjectStep(int index) override;

private:
    void WriteProjectInfo(XmlElement& root);
    void WriteTenderInfo(XmlElement& root);
    void WriteBidInfo(XmlElement& info);
    void WriteHighwayData(XmlElement& root);
    void WriteSectionSummary(XmlElement& data);

    XmlElement* m_projectInfo = nullptr;
    XmlElement* m_tenderElement = nullptr;
    XmlElement* m_highwayData = nullptr;
    XmlElement* m_summaryTitle = nullptr;
};

} // namespace kovalt
