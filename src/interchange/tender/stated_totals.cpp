#include "interchange/tender/stated_totals.h"

#include "foundation/messages/message_boxes.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/xml.h"

namespace kovalt {
namespace {

// 文件类型 of a tender, which carries no prices.
const QString kTenderFileType = u"1"_s;

QString Amount(Currency value)
{
    return FormatFloat(u"#,##0.00", value);
}

} // namespace

StatedTotals::StatedTotals(const XmlElement& root)
{
    const XmlElement* info = root.FindChild(u"工程信息");
    m_priced = info && info->Attribute(u"文件类型") != kTenderFileType;
    if (const XmlElement* bidding = root.FindChild(u"招投标信息")) {
        if (const XmlElement* bid = bidding->FindChild(u"投标信息"))
            m_bidTotal = bid->Attribute(u"投标总价");
    }
}

void StatedTotals::CheckSection(const XmlElement& section, Currency worked)
{
    m_sectionsTotal += worked;
    if (m_priced)
        Compare(u"标段“%1”的金额"_s.arg(section.Attribute(u"标段名称")), section.Attribute(u"金额"), worked);
}

void StatedTotals::CheckBidTotal()
{
    if (m_priced)
        Compare(u"投标总价"_s, m_bidTotal, m_sectionsTotal);
}

void StatedTotals::Compare(const QString& what, const QString& stated, Currency worked)
{
    // An empty amount states nothing: the program writes one for a section whose total was never worked out.
    if (stated.trimmed().isEmpty())
        return;
    const std::optional<Currency> value = Currency::TryParse(stated.trimmed());
    if (!value) {
        m_lines << u"%1“%2”不是金额，清单合计 %3。"_s.arg(what, stated, Amount(worked));
        return;
    }
    if (*value == worked)
        return;
    m_lines << u"%1为 %2，清单合计为 %3，相差 %4。"_s.arg(what, Amount(*value), Amount(worked),
                                                          Amount(*value - worked));
}

void StatedTotals::Report() const
{
    if (m_lines.isEmpty())
        return;
    ShowWarningMessage(u"文件中的清单与它所写的金额不符，清单已照文件导入，请核对：\n"_s + m_lines.join(u'\n'));
}

} // namespace kovalt
