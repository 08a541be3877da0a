/*
 * Ties the wording of summary rows to fixed bill IDs and to the names that the project shows. The
 * constructor fills m_items for one flavour, and the lookups by name and by ID take the first hit,
 * so the order of the entries counts. FixedIdOf starts from IndexOfName and, in a budget, goes on
 * to look for words inside the name. NormalizeName does not use m_items but has tables of its own.
 * IsBudgetSummaryName joins the printed names to a budget list that it builds once.
 */
#include "interchange/excel/item_list.h"

#include "model/project/fixed_bill.h"
#include "platform/strings.h"

#include <algorithm>

namespace kovalt {
namespace {

// The ID of the first item of a bills list. IndexOfName gives kChaptersVariant as its canonical
// name, whichever wording the list was built with.
constexpr int kFirstBillsChapters = 1;
const QString kChaptersVariant = u"第100章至700章清单"_s;

QString WithoutBlanks(const QString& text)
{
    // Chinese tables space their words with the plain blank or the full-width one (U+3000), so
    // both go. Tabs and line breaks stay.
    QString result = text;
    result.remove(u' ');
    result.remove(u'\u3000');
    return result;
}

/// How a name is compared with the items: tables write the brackets of "(不作预备费基数)" in either width.
QString ComparedName(const QString& name)
{
    QString result = WithoutBlanks(name);
    result.replace(u'（', u'(');
    result.replace(u'）', u')');
    return result;
}

/// Items of part one that a table places by their codes, unlike the summary rows.
bool IsWorksItem(int id)
{
    return id == FixedBill::SpecialFees || id == FixedBill::SafetyFee || id == FixedBill::SiteConstruction;
}

} // namespace

TItemList::TItemList(Flavour flavour, bool variant)
    : m_flavour(flavour)
{
    if (flavour == Flavour::Bills) {
        // `variant` changes the wording of item 1 and nothing else. IsPredefined tests these same
        // numbers, so the two have to change together.
        m_items = {{variant ? kChaptersVariant : u"第100章至第700章合计"_s, 1},
                   {u"已包含在清单合计中的材料、工程设备、专业工程暂估价合计"_s, 2},
                   {u"清单合计减去材料、工程设备、专业工程暂估价合计"_s, 3},
                   {u"计日工合计"_s, 4},
                   {u"劳务"_s, 5},
                   {u"材料"_s, 6},
                   {u"机械"_s, 7},
                   {u"暂列金额（不含计日工总额）"_s, 8},
                   {u"投标报价"_s, 9}};
        return;
    }
    // Both editions of the budget tables name the bills of the template; where the older one has a total that the
    // template has none for (概（预）算总金额, 其中：回收金额), it is no item.
    using namespace FixedBill;
    // Several wordings may share an ID, and NameOf gives the first: BudgetGrandTotal reads 公路基本造价,
    // not 项目总造价. A further wording of an ID belongs below the one that NameOf is to give.
    m_items = {{u"第一部分建筑安装工程费"_s, BuildingWorks},
               {u"第二部分土地使用及拆迁补偿费"_s, Land},
               {u"第二部分设备及工具、器具购置费"_s, Land},
               {u"第三部分工程建设其他费用"_s, OtherCosts},
               {u"第四部分预备费"_s, Reserve},
               {u"预备费"_s, Reserve},
               {u"预留费用"_s, Reserve},
               {u"第一至四部分合计"_s, FourParts},
               {u"第一、二、三部分费用合计"_s, FourParts},
               {u"建设期贷款利息"_s, LoanInterest},
               {u"其他新增费用"_s, AddedCosts},
               {u"新增加费用项目(不作预备费基数)"_s, AddedCosts},
               {u"公路基本造价"_s, BudgetGrandTotal},
               {u"项目总造价"_s, BudgetGrandTotal},
               {u"基本预备费"_s, BasicReserve},
               {u"2.基本预备费"_s, BasicReserve},
               {u"价差预备费"_s, PriceReserve},
               {u"1.价差预备费"_s, PriceReserve},
               {u"1.价差预留费"_s, PriceReserve},
               {u"专项费用"_s, SpecialFees},
               {u"施工场地建设费"_s, SiteConstruction},
               {u"安全生产费"_s, SafetyFee}};
}

int TItemList::IndexOfName(const QString& name, QString* canonical) const
{
    const QString compared = ComparedName(name);
    for (const Item& item : m_items) {
        // Both sides are reduced the same way, so "新增加费用项目（不作预备费基数）" finds the item written with
        // narrow brackets. The whole name has to agree: "预备费" does not hit 基本预备费.
        if (ComparedName(item.name).compare(compared, Qt::CaseInsensitive) != 0)
            continue;
        // Written on a match alone; with a result of -1 the caller's string stays as it was. Apart
        // from the first bills item, it receives the name as passed in, not the item's wording.
        if (canonical)
            *canonical = m_flavour == Flavour::Bills && item.id == kFirstBillsChapters ? kChaptersVariant : name;
        return item.id;
    }
    return -1;
}

QString TItemList::NameOf(int id) const
{
    const auto found = std::ranges::find(m_items, id, &Item::id);
    return found == m_items.end() ? QString() : found->name;
}

int TItemList::FixedIdOf(const QString& name) const
{
    // A bills list stops here even with -1, because the words tried below lead to budget IDs.
    if (const int id = IndexOfName(name); id >= 0 || m_flavour == Flavour::Bills)
        return id;
    const QString compared = ComparedName(name);
    // "3.基本预备费" equals no item, but contains 基本预备费 and so gives BasicReserve. The order settles a
    // name that holds several of these words: loan interest, then price reserve, then basic
    // reserve.
    if (compared.contains(u"建设期贷款利息"))
        return FixedBill::LoanInterest;
    if (compared.contains(u"价差预留费") || compared.contains(u"价差预备费"))
        return FixedBill::PriceReserve;
    if (compared.contains(u"基本预备费"))
        return FixedBill::BasicReserve;
    return -1;
}

bool TItemList::IsPredefined(int id) const
{
    // Items 4 to 7, the day-work total with its labour, material and machine lines, are not
    // predefined.
    if (m_flavour == Flavour::Bills)
        return id == 1 || id == 2 || id == 3 || id == 8 || id == 9;
    // As the template marks them: the parts, the reserves and the totals.
    return (id >= FixedBill::BuildingWorks && id <= FixedBill::BasicReserve) || id == FixedBill::PriceReserve;
}

QString TItemList::NormalizeName(const QString& name) const
{
    if (m_flavour == Flavour::Bills) {
        static const std::pair<QString, QString> kChapters[] = {
            {u"第100章总则"_s, u"清单 第100章  总则"_s},
            {u"第200章路基"_s, u"清单 第200章  路基"_s},
            {u"第300章路面"_s, u"清单 第300章  路面"_s},
            {u"第400章桥梁、涵洞"_s, u"清单 第400章  桥梁、涵洞"_s},
            {u"第500章隧道"_s, u"清单 第500章  隧道"_s},
            {u"第600章安全设施及预埋管线"_s, u"清单 第600章  安全设施及预埋管线"_s},
            {u"第700章绿化及环境保护"_s, u"清单 第700章  绿化及环境保护"_s},
        };
        // The name is compared as given, blanks included. "第200章路基" gets its shown form, and a
        // name already in that form matches no entry and comes back unchanged.
        for (const auto& [plain, shown] : kChapters) {
            if (plain.compare(name, Qt::CaseInsensitive) == 0)
                return shown;
        }
        return name;
    }
    struct Test
    {
        QString text;
        bool exact;
        QString result;
    };
    // The first hit wins. 预备费 has to match exactly because 基本预备费, 价差预备费 and 新增加费用项目(不作预备费基数)
    // contain it too and would end here as plain 预备费. "2. 基本预备费" passes it by and becomes
    // "2.基本预备费".
    static const Test kTests[] = {
        {u"第一部分建筑安装工程费"_s, false, u"第一部分 建筑安装工程费"_s},
        {u"第二部分设备及工具"_s, false, u"第二部分 设备及工具、器具购置费"_s},
        {u"第三部分工程建设其他费用"_s, false, u"第三部分 工程建设其他费用"_s},
        {u"第一、二、三部分费用合计"_s, false, u"第一、二、三部分 费用合计"_s},
        {u"建设期贷款利息"_s, false, u"建设期贷款利息"_s},
        {u"预备费"_s, true, u"预备费"_s},
        {u"价差预留费"_s, false, u"1.价差预备费"_s},
        {u"价差预备费"_s, false, u"1.价差预备费"_s},
        {u"基本预备费"_s, false, u"2.基本预备费"_s},
        {u"公路功能以外的工程费用"_s, false, u"公路功能以外的工程费用（如有）"_s},
        {u"预算总金额"_s, false, u"概（预）算总金额"_s},
        {u"概算总金额"_s, false, u"概（预）算总金额"_s},
        {u"预留费用"_s, false, u"预备费"_s},
        {u"回收金额"_s, false, u"概（预）算总金额"_s},
        {u"项目总造价"_s, false, u"公路基本造价"_s},
        {u"其他费用项目"_s, false, u"其他费用项目"_s},
        {u"新增加费用项目"_s, false, u"新增加费用项目(不作预备费基数)"_s},
    };
    // Blanks are dropped for the test alone; a name that no entry fits is returned with them.
    const QString plain = WithoutBlanks(name);
    for (const Test& test : kTests) {
        if (test.exact ? plain == test.text : plain.contains(test.text))
            return test.result;
    }
    return name;
}

const QStringList& SummaryItemNames()
{
    // Holds names that a budget TItemList has no ID for, such as 概算总金额, so IsBudgetSummaryName
    // needs this list beside the items.
    static const QStringList kNames = {u"第一、二、三部分费用合计"_s,
                                       u"预备费"_s,
                                       u"预留费用"_s,
                                       u"新增加费用项目(不作预备费基数)"_s,
                                       u"其中：回收金额"_s,
                                       u"概算总金额"_s,
                                       u"预算总金额"_s,
                                       u"1.价差预留费"_s,
                                       u"2.基本预备费"_s,
                                       u"1.价差预备费"_s,
                                       u"项目总造价"_s,
                                       u"其他费用项目"_s,
                                       u"公路功能以外的工程费用（如有）"_s,
                                       u"公路基本造价"_s};
    return kNames;
}

bool IsBudgetSummaryName(const QString& name)
{
    if (SummaryItemNames().contains(name) || name == u"建设期贷款利息" || name.contains(u"价差预留费") ||
        name.contains(u"基本预备费") || name.contains(u"价差预备费"))
        return true;
    static const TItemList kBudget(TItemList::Flavour::Budget);
    const int id = kBudget.IndexOfName(name);
    // 安全生产费 has an ID and still gives false: a row of that name is placed by its code and must not
    // count as a summary row.
    return id >= 0 && !IsWorksItem(id);
}

} // namespace kovalt
