#include "interchange/xml/national_port.h"

#include "foundation/codes/value_maps.h"
#include "interchange/xml/number_checks.h"
#include "model/project/fixed_bill.h"
#include "platform/strings.h"
#include "platform/xml.h"

#include <QFileInfo>

// What a national file must hold before anything of it is written into a section: every number that the import reads
// must be a number that the program's amounts hold, so that a refused file leaves the section as it was.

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

/// The attributes that the import reads as numbers, by the element that carries them.
struct CheckedElement
{
    QStringView name;
    /// The attributes that name the row in a message: "1001001" and none for a resource, which a message calls by
    /// its element as well ("Mp 1001001"); "203-1" and "路基土方" for a bill.
    QStringView code;
    QStringView title;
    std::initializer_list<QStringView> attributes;
    /// Whether it is named within the element above that has a name, as a ration within its bill.
    bool withinAbove = false;
};

/// A machine's cost items are named within the machine, its fixed rate by the machine alone.
const CheckedElement kPractElements[] = {
    {u"Mp", u"Code", {}, {u"BudgetPrice", u"NormPrice", u"Num"}},
    {u"Material", u"Code", {}, {u"BudgetPrice", u"NormPrice", u"Num"}},
    {u"Mech", u"Code", {}, {u"BudgetPrice", u"NormPrice", u"Num"}},
    {u"FixedCost", {}, {}, {u"FixedRate"}},
    {u"FixedCostItem", u"FixedCostNo", {}, {u"Sum"}, true},
    {u"VariableCostItem", u"VariableCostNo", {}, {u"Consumption"}, true},
};

/// The rows of a bill are named within it: “203-1 路基土方”中“1-1-9-2 挖掘机挖装土方”.
const CheckedElement kBillElements[] = {
    {u"Item", u"ListCode", u"ListName", {u"Num", u"Num1", u"Price", u"Sum"}},
    {u"Norm", u"DisplayCode", u"Name", {u"Num"}, true},
    {u"Cost", u"Code", u"Name", {u"Num", u"BasePrice", u"Price"}, true},
};

const CheckedElement* KindOf(const XmlElement& element, std::span<const CheckedElement> checked)
{
    const auto kind = std::ranges::find_if(checked, [&](const CheckedElement& candidate) {
        return element.Name().compare(candidate.name, Qt::CaseInsensitive) == 0;
    });
    return kind == checked.end() ? nullptr : &*kind;
}

/// The element's place in a message: its own name, within that of the row above it where it is one of its rows, or
/// the place of the row above where it has no name of its own.
QString PlaceOf(const XmlElement& element, const CheckedElement& kind, const QString& above)
{
    if (kind.code.isEmpty())
        return above;
    QString label = element.Attribute(kind.code);
    if (kind.title.isEmpty())
        label.prepend(element.Name() + u' ');
    else
        label += u' ' + element.Attribute(kind.title);
    const QString quoted = u"“%1”"_s.arg(label.trimmed());
    return kind.withinAbove && !above.isEmpty() ? above + u'中' + quoted : quoted;
}

/// Every element below, without recursion: a file may nest its bills deep or list them by the hundred thousand.
/// Returns how many of them are bills.
int CheckBelow(const XmlElement& top, std::span<const CheckedElement> checked)
{
    int bills = 0;
    std::vector<std::pair<const XmlElement*, QString>> pending{{&top, QString()}};
    while (!pending.empty()) {
        const auto [element, above] = std::move(pending.back());
        pending.pop_back();
        QString place = above;
        if (const CheckedElement* kind = KindOf(*element, checked)) {
            place = PlaceOf(*element, *kind, above);
            for (const QStringView attribute : kind->attributes)
                CheckNumber(place, *element, attribute);
        }
        if (element->Name() == u"Item")
            ++bills;
        for (const XmlElement& child : element->Children())
            pending.emplace_back(&child, place);
    }
    return bills;
}

bool IsProfitOrTax(QStringView rateType)
{
    return rateType == u"LRL" || rateType == u"SL";
}

/// The parameters that the import reads: profit, tax and those of the fee rates it knows. A section that spans
/// zones has no one number, and says so.
void CheckRateParams(const XmlElement& params)
{
    for (const XmlElement& param : params.Children()) {
        const QString type = param.Attribute(u"RateTypeNo");
        const bool read = IsProfitOrTax(type) || !LookupValue(GetValueMap(u"Map_FeeParams"), type, 0, 1).isEmpty();
        if (read && param.Attribute(u"RateParamNo") != kCodeAcrossZones)
            CheckNumber(u"“RateParam %1”"_s.arg(type), param, u"RateParamNo");
    }
}

void CheckRateValues(const XmlElement& values)
{
    for (const XmlElement& value : values.Children()) {
        const QString type = value.Attribute(u"RateTypeNo");
        if (!IsProfitOrTax(type))
            CheckNumber(u"“RateValue %1 %2”"_s.arg(value.Attribute(u"CostTypeNo"), type), value, u"RateValue");
    }
}

} // namespace

void TQGXMLPort::CheckSection(const NationalSection& section) const
{
    try {
        CheckBelow(*section.pract, kPractElements);
        if (const XmlElement* params = section.rate->FindChild(u"RateParams")) {
            CheckRateParams(*params);
            if (const XmlElement* values = section.rate->FindChild(u"RateValues"))
                CheckRateValues(*values);
        }
        const XmlElement* items = section.eprjInfo->FindChild(u"Items");
        if (items && CheckBelow(*items, kBillElements) > kMostItems)
            ThrowTooManyBills(FileName(), section.eprjInfo->Attribute(u"Name"));
    } catch (const XmlError& error) {
        // A file may hold many sections, and their bills may share codes.
        throw XmlError(u"标段“%1”：%2"_s.arg(section.eprjInfo->Attribute(u"Name"), error.Message()));
    }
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
