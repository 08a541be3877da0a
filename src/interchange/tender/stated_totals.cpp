#include "interchange/tender/stated_totals.h"

#include "foundation/messages/message_boxes.h"
#include "interchange/xml/xml_port.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/xml.h"

#include <algorithm>

namespace kovalt {
namespace {

// 文件类型 of a tender, which carries no prices.
const QString kTenderFileType = u"1"_s;

QString Amount(Currency value)
{
    return FormatFloat(u"#,##0.00", value);
}

bool NamesAChapter(const QString& name)
{
    return TryStrToInt(TXMLPort::ChapterNoOfName(name)).has_value();
}

std::vector<const XmlElement*> TopBills(const XmlElement& section)
{
    const XmlElement* bills = section.FindChild(u"工程量清单表");
    return bills ? bills->ChildrenNamed(u"工程量清单明细") : std::vector<const XmlElement*>{};
}

/// A budget section's bill 1 holds part 1 (建筑安装工程费), whose works are not chapters "第…章" of a bills section;
/// its parts 2 to 4 are top-level bills that the file's bills table has no place for.
bool IsBudgetSection(const XmlElement& section)
{
    const std::vector<const XmlElement*> works = TopBills(section);
    return !works.empty() && std::ranges::none_of(works, [](const XmlElement* work) {
        return NamesAChapter(work->Attribute(u"子目名称"));
    });
}

/// The 金额 that the cost summary states for bill 1: its rows list the children of bill 1 first, then the top-level
/// bills.
QString StatedBillOne(const XmlElement& section)
{
    const XmlElement* summary = section.FindChild(u"造价汇总表");
    if (!summary)
        return {};
    const std::vector<const XmlElement*> rows = summary->ChildrenNamed(u"造价汇总明细");
    const std::size_t chapters = TopBills(section).size();
    return rows.size() > chapters ? rows[chapters]->Attribute(u"金额") : QString();
}

std::optional<Currency> TryAmount(const QString& stated)
{
    return Currency::TryParse(stated.trimmed());
}

/// What the leaves under a bill row state, or the row itself when it is a leaf; a 合价 that is no amount counts 0.
Currency StatedLeaves(const XmlElement& bill)
{
    const std::vector<const XmlElement*> children = bill.ChildrenNamed(u"工程量清单明细");
    if (children.empty())
        return TryAmount(bill.Attribute(u"合价")).value_or(Currency());
    Currency sum;
    for (const XmlElement* child : children)
        sum += StatedLeaves(*child);
    return sum;
}

Currency StatedWorks(const XmlElement& section)
{
    Currency sum;
    for (const XmlElement* work : TopBills(section))
        sum += StatedLeaves(*work);
    return sum;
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
    if (m_priced && IsBudgetSection(section)) {
        CheckBudgetSection(section, worked);
        return;
    }
    m_sectionsTotal += worked;
    if (m_priced)
        Compare(u"标段“%1”的金额"_s.arg(section.Attribute(u"标段名称")), section.Attribute(u"金额"), worked);
}

void StatedTotals::CheckBudgetSection(const XmlElement& section, Currency worked)
{
    const QString name = section.Attribute(u"标段名称");
    const QString billOne = StatedBillOne(section);
    // Part 1 is what the file carries: its works, as the file prices them, must add up to what it states for it.
    const Currency carried = StatedWorks(section);
    Compare(u"标段“%1”第一部分的金额"_s.arg(name), billOne, carried);
    // The rest is known from the file, not short: the bid total counts it as the file states it.
    const std::optional<Currency> stated = TryAmount(section.Attribute(u"金额"));
    const std::optional<Currency> partOne = TryAmount(billOne);
    m_sectionsTotal += stated && partOne ? carried + (*stated - *partOne) : worked;
    if (!stated || *stated == worked)
        return;
    QString note = u"标段“%1”是概预算分段，清单分段容不下它的全部金额："_s.arg(name);
    if (partOne && *partOne != *stated)
        note += u"第二至四部分共 %1 只在汇总表中，没有导入；"_s.arg(Amount(*stated - *partOne));
    if (carried != worked)
        note += u"第一部分的清单按数量 × 单价计算（没有数量的费用为 0），由 %1 变为 %2；"_s.arg(Amount(carried),
                                                                                                Amount(worked));
    note += u"导入后分段金额为 %1，文件所写为 %2，相差 %3。"_s.arg(Amount(worked), Amount(*stated),
                                                                   Amount(*stated - worked));
    m_notCarried << note;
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
    if (!m_notCarried.isEmpty())
        ShowHintMessage(m_notCarried.join(u'\n'));
    if (m_lines.isEmpty())
        return;
    ShowWarningMessage(u"文件中的清单与它所写的金额不符，清单已照文件导入，请核对：\n"_s + m_lines.join(u'\n'));
}

} // namespace kovalt
