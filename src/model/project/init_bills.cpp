/*
 * Reads a text file of bill templates and fills a project's bill table from the section that
 * matches its template name, type and minor type. The constructor only cuts the file into sections
 * and keeps the rows as raw text, so a row is parsed each time LoadSection picks its section.
 * WriteToDataSet then works out the sibling links, replaces the records and stores the amount
 * formulas apart from them, in the project's expression data. Reading needs no project, so one
 * manager can serve several.
 */
#include "model/project/init_bills.h"

#include "model/bills/bills_module.h"
#include "model/formulas/exprs_data.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "platform/files.h"
#include "platform/number_format.h"
#include "platform/strings.h"

#include <QHash>

namespace kovalt {
namespace {

constexpr int kManagementFeeBillType = 10000;

// Splits at each comma with no quoting, so no field can itself hold a comma. Fields missing at the
// end of a short row read as empty text, which leaves flags false and formulas unset.
InitialBill ParseRow(const QString& row)
{
    const auto field = [fields = row.split(u',')](int index) { return fields.value(index).trimmed(); };
    const auto flag = [&](int index) { return !field(index).isEmpty() && Variant(field(index)).ToBool(); };
    return {.id = StrToInt(field(0)),
            .parentId = StrToInt(field(1)),
            .code = field(2),
            .name = field(3),
            .units = field(4),
            .isPreDefine = flag(5),
            .formula = field(6),
            .bCode = field(7),
            .isQDYS = flag(8)};
}

// Links each bill to the next one in file order that has the same parent. For rows with ID and
// parent (1,-1), (5,1), (2,-1) the result is just 1 -> 2; bills 5 and 2 have no entry, and the
// caller turns that into kNoNode.
QHash<int, int> NextSiblings(const std::vector<InitialBill>& bills)
{
    QHash<int, int> next;
    QHash<int, int> lastChild;
    for (const InitialBill& bill : bills) {
        if (lastChild.contains(bill.parentId))
            next[lastChild[bill.parentId]] = bill.id;
        lastChild[bill.parentId] = bill.id;
    }
    return next;
}

void Fill(TKvBillsRecord& record, const InitialBill& bill, int nextSiblingId)
{
    record.SetID(bill.id);
    record.SetParentID(bill.parentId);
    record.SetNextSiblingID(nextSiblingId);
    record.SetCode(bill.code);
    record.SetName(bill.name);
    record.SetUnits(bill.units);
    record.SetIsPreDefine(bill.isPreDefine);
    record.SetB_Code(bill.bCode);
    record.SetIsQDYS(bill.isQDYS);
    record.SetIsCreatePriceAnalysis(true);
    record.SetIsTender_Labour(true);
    record.SetIsTender_Material(true);
    record.SetIsTender_Machine(true);
    // Type and memo are set from what the formula text contains, not from a field of the row, so
    // changing a template's formula can change them too.
    if (bill.formula.contains(u"@582"))
        record.Set(TKvBillsRecord::Col::Type, kManagementFeeBillType);
    if (bill.formula.contains(u"@510"))
        record.SetMemoStr(u"P*[(1+i)^(n-1)-1]"_s);
}

} // namespace

// A line with an opening bracket anywhere is taken as a heading, so rows must not contain one.
// "[A:3|2]" gives name A, type 3, minor type 2; "[A:3]" gives minor type -1. Rows before the first
// heading are skipped.
TKvInitBillsManager::TKvInitBillsManager(const QString& fileName)
{
    bool inSection = false;
    for (const QString& line : ReadTextFile(fileName).split(u'\n')) {
        const auto open = line.indexOf(u'[');
        if (open < 0) {
            if (inSection && !line.trimmed().isEmpty())
                m_sections.back().rows << line;
            continue;
        }
        const auto close = line.indexOf(u']');
        // Without a closing bracket after the opening one, the current section ends and the rows
        // below are dropped until the next proper heading.
        inSection = close > open;
        if (!inSection)
            continue;
        const QString heading = line.mid(open + 1, close - open - 1);
        const QString types = heading.section(u':', 1);
        m_sections.push_back({.name = heading.section(u':', 0, 0),
                              .type = StrToInt(types.section(u'|', 0, 0)),
                              .minorType = types.contains(u'|') ? StrToInt(types.section(u'|', 1)) : -1});
    }
}

std::vector<InitialBill> TKvInitBillsManager::LoadSection(const QString& templateName, ProjectType type,
                                                          int minorType) const
{
    // Type and minor type must match exactly: a section with -1 is no fallback for other minor
    // types. If two sections match, the first in the file wins.
    const auto section = std::ranges::find_if(m_sections, [&](const Section& each) {
        return each.name.compare(templateName, Qt::CaseInsensitive) == 0 && each.type == static_cast<int>(type) &&
               each.minorType == minorType;
    });
    std::vector<InitialBill> bills;
    if (section != m_sections.end())
        std::ranges::transform(section->rows, std::back_inserter(bills), ParseRow);
    return bills;
}

void TKvInitBillsManager::WriteToDataSet(TKvProject& project) const
{
    const TKvProjBaseData& file = project.BaseData();
    const auto bills = LoadSection(file.InitBillsTemplateName(), file.GetProjType(), file.GetProjMinorType());
    const QHash<int, int> nextSiblings = NextSiblings(bills);

    const TKvBillsModule::EventsLock lock(project.BillsModule());
    BillsTable& table = project.BillsModule().lmsBills();
    // The old bills go even if no section matched, which leaves the table empty.
    table.DeleteAll();
    for (const InitialBill& bill : bills) {
        table.AddRecord([&](TKvBillsRecord& record) { Fill(record, bill, nextSiblings.value(bill.id, kNoNode)); });
        if (!bill.formula.isEmpty())
            project.ExprsData().SetExpr(AmountFormulaKey(bill.id), bill.formula);
    }
}

} // namespace kovalt
