#include "interchange/xml/national_port.h"

#include "interchange/xml/number_checks.h"
#include "model/project/fixed_bill.h"
#include "platform/strings.h"
#include "platform/xml.h"

#include <QFileInfo>

// What a national file must hold before anything of it is written into a section: every amount that the import keeps
// must fit the program's amounts, so that a refused file leaves the section as it was.

namespace kovalt {
namespace {

/// A section of the largest project we know has 5,000 bills, and each bill costs the section some three kilobytes:
/// twenty times as many is a file made to fill the memory, not a section. The fixed bills that every section has come
/// on top.
constexpr int kMostSectionBills = 100'000;
constexpr int kMostItems = kMostSectionBills + FixedBill::HighestID;

[[noreturn]] void ThrowTooManyBills(const QString& fileName, const QString& sectionName)
{
    throw Error(u"文件“%1”的标段“%2”中有%3条以上清单，远多于一个标段所能有的，已拒绝导入。"_s.arg(
        QFileInfo(fileName).fileName(), sectionName, QString::number(kMostSectionBills)));
}

/// Counts the bills of each section as the document is read, so that a file of more bills than a section holds is
/// refused before its tree takes the memory that they would.
class SectionBillCounter : public XmlEventHandler
{
public:
    explicit SectionBillCounter(const QString& fileName)
        : m_fileName(fileName)
    {
    }

    void StartElement(const QString& name, std::span<const XmlAttribute> attributes) override
    {
        ++m_depth;
        if (name == u"EprjInfo") {
            m_sectionDepth = m_depth;
            m_sectionName = AttributeOf(attributes, u"Name");
            m_bills = 0;
        } else if (name == u"Items" && m_itemsDepth == 0 && m_sectionDepth > 0 && m_depth == m_sectionDepth + 1) {
            m_itemsDepth = m_depth;
        } else if (name == u"Item" && m_itemsDepth > 0 && ++m_bills > kMostItems) {
            ThrowTooManyBills(m_fileName, m_sectionName);
        }
    }

    void EndElement() override
    {
        if (m_depth == m_itemsDepth)
            m_itemsDepth = 0;
        if (m_depth == m_sectionDepth)
            m_sectionDepth = 0;
        --m_depth;
    }

private:
    static QString AttributeOf(std::span<const XmlAttribute> attributes, QStringView name)
    {
        const auto found =
            std::ranges::find_if(attributes, [name](const XmlAttribute& each) { return each.name == name; });
        return found != attributes.end() ? found->value : QString();
    }

    const QString& m_fileName;
    QString m_sectionName;
    int m_depth = 0;
    int m_sectionDepth = 0;
    int m_itemsDepth = 0;
    int m_bills = 0;
};

/// The attributes that the import turns into amounts, by the element that carries them.
struct CheckedElement
{
    QStringView name;
    QStringView code; // the attribute that names the row in a message
    std::initializer_list<QStringView> attributes;
};

const CheckedElement kPractElements[] = {
    {u"Mp", u"Code", {u"BudgetPrice", u"NormPrice", u"Num"}},
    {u"Material", u"Code", {u"BudgetPrice", u"NormPrice", u"Num"}},
    {u"Mech", u"Code", {u"BudgetPrice", u"NormPrice", u"Num"}},
};

const CheckedElement kBillElements[] = {
    {u"Item", u"ListCode", {u"Num", u"Num1", u"Sum"}},
    {u"Norm", u"DisplayCode", {u"Num"}},
    {u"Cost", u"Code", {u"Num", u"BasePrice", u"Price"}},
};

void CheckElement(const XmlElement& element, std::span<const CheckedElement> checked)
{
    for (const CheckedElement& kind : checked) {
        if (element.Name().compare(kind.name, Qt::CaseInsensitive) != 0)
            continue;
        const QString row = (element.Name() + u' ' + element.Attribute(kind.code)).trimmed();
        for (const QStringView attribute : kind.attributes)
            CheckAmountRange(row, element, attribute);
    }
}

/// Every element below, without recursion: a file may nest its bills deep or list them by the hundred thousand.
/// Returns how many of them are bills.
int CheckBelow(const XmlElement& top, std::span<const CheckedElement> checked)
{
    int bills = 0;
    std::vector<const XmlElement*> pending{&top};
    while (!pending.empty()) {
        const XmlElement& element = *pending.back();
        pending.pop_back();
        CheckElement(element, checked);
        if (element.Name() == u"Item")
            ++bills;
        for (const XmlElement& child : element.Children())
            pending.push_back(&child);
    }
    return bills;
}

} // namespace

void TQGXMLPort::CheckSection(const NationalSection& section) const
{
    CheckBelow(*section.pract, kPractElements);
    if (const XmlElement* params = section.rate->FindChild(u"RateParams")) {
        for (const XmlElement& param : params->Children()) {
            const QString type = param.Attribute(u"RateTypeNo");
            if (type == u"LRL" || type == u"SL")
                CheckAmountRange(param.Name() + u' ' + type, param, u"RateParamNo");
        }
    }
    const XmlElement* items = section.eprjInfo->FindChild(u"Items");
    if (items && CheckBelow(*items, kBillElements) > kMostItems)
        ThrowTooManyBills(FileName(), section.eprjInfo->Attribute(u"Name"));
}

std::span<const QStringView> TQGXMLPort::UnreadElements() const
{
    // A ration's resource lines and the fees of a ration or a bill come from its library and the calculation, not
    // from the file; they are four in five elements of a section's file.
    static constexpr QStringView kWorkedOut[] = {u"Consume", u"CostStructure"};
    return kWorkedOut;
}

void TQGXMLPort::CheckDocument(QByteArrayView bytes) const
{
    SectionBillCounter counter(FileName());
    ReadXmlEvents(bytes, counter);
}

} // namespace kovalt
