/*
 * Works out the type numbers, day-work groups and chapter numbers used for the rows of a tender
 * section. The classifying functions depend on their arguments and the constant tables alone, and
 * where several rules fit, the first one tested wins. ChapterTable settles its numbers in the
 * constructor and afterwards only answers lookups.
 */
#include "interchange/tender/tender_rules.h"

#include "interchange/xml/xml_port.h"
#include "platform/errors.h"
#include "platform/number_format.h"
#include "platform/strings.h"

#include <algorithm>

namespace kovalt {
namespace {

constexpr int kHeading = 1;
constexpr int kOrdinaryLeaf = 20;
constexpr int kSpecialInterim = 21;

struct CodedLeaf
{
    QStringView code;
    int dataType;
};

// Compared with the whole code, ignoring case: "102-3" matches, "102-3-1" does not.
constexpr CodedLeaf kCodedLeaves[] = {
    {u"102-3", 22},
    {u"101-1-1", 23},
    {u"101-1-2", 24},
};

struct NamedLeaf
{
    QStringView word;
    int dataType;
};

// Found anywhere in the name, so words before or after them do not matter.
constexpr NamedLeaf kNamedLeaves[] = {
    {u"意外伤害险", 25},
    {u"工伤保险", 26},
    {u"其它保险", 27},
};

constexpr int kChapterStep = 100;

constexpr std::pair<QStringView, QStringView> kTenderProperties[] = {
    {u"招标人", u"ZhaoBiaoRen"},     {u"招标法定代表人或其授权人", u"ZhaoBiaoRenRepresentative"},
    {u"编制人", u"Author"},          {u"编制人资格证号", u"AuthorCertificate"},
    {u"编制日期", u"EditDate"},      {u"招标代理机构", u"ZhaoBiaoAgent"},
    {u"招标范围", u"ZhaoBiaoRange"}, {u"总工期日历天", u"ZhaoBiaoCalendarDay"},
};

} // namespace

// The order of the tests decides. A special interim bill is 21 even when it has children, and a
// code goes before a name: a leaf "102-3" whose name contains 工伤保险 gets 22, not 26.
int TenderBillDataType(const TenderBillFacts& bill)
{
    if (bill.specialInterim)
        return kSpecialInterim;
    if (!bill.leaf)
        return kHeading;
    for (const CodedLeaf& leaf : kCodedLeaves) {
        if (bill.code.compare(leaf.code, Qt::CaseInsensitive) == 0)
            return leaf.dataType;
    }
    for (const NamedLeaf& leaf : kNamedLeaves) {
        if (bill.name.contains(leaf.word))
            return leaf.dataType;
    }
    return kOrdinaryLeaf;
}

// The mode counts only for price type 2. ReadRationRow takes 1 and 4 alike as material, so that
// distinction does not survive an import.
int RationDataType(int countPriceType, int gljMode)
{
    switch (countPriceType) {
    case 2:
        return gljMode == 1 ? 1 : 4;
    case 3:
        return 2;
    default:
        return 3;
    }
}

// A name with both 材料 and 机械 gives 2, as materials are tested first.
std::optional<int> DayWorkGroupKind(const QString& name)
{
    if (name.contains(u"劳务"))
        return 1;
    if (name.contains(u"材料"))
        return 2;
    if (name.contains(u"机械"))
        return 3;
    return std::nullopt;
}

ChapterTable::ChapterTable(std::span<const Chapter> chapters)
{
    std::vector<int> taken;
    std::vector<std::size_t> repeated;
    for (const Chapter& chapter : chapters) {
        const std::optional<int> number = TryStrToInt(TXMLPort::ChapterNoOfName(chapter.name));
        if (!number)
            throw Error(u"清单“%1”的名称中没有“第…章”的章号，无法导出。"_s.arg(chapter.name));
        // The size is the index of the entry appended just below, so the repeated chapter can be
        // renumbered later.
        if (std::ranges::find(taken, *number) != taken.end())
            repeated.push_back(m_numbers.size());
        else
            taken.push_back(*number);
        m_numbers.emplace_back(chapter.billId, *number);
    }
    // Known only after all names are read, hence the second pass. Chapters 1, 2, 2, 3, 2 have 3 as
    // the highest, so the repeats become 103 and 203 and the result is 1, 2, 103, 3, 203.
    const int highest = taken.empty() ? 0 : std::ranges::max(taken);
    int step = 0;
    for (const std::size_t index : repeated)
        m_numbers[index].second = highest + kChapterStep * ++step;
}

int ChapterTable::MapID(int billId) const
{
    const auto found = std::ranges::find(m_numbers, billId, &std::pair<int, int>::first);
    return found == m_numbers.end() ? 0 : found->second;
}

// The span views a constant array of static lifetime, so callers may keep it.
std::span<const std::pair<QStringView, QStringView>> TenderInfoProperties()
{
    return kTenderProperties;
}

} // namespace kovalt
