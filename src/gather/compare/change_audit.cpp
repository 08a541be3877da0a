// The item-by-item change audit: every change between a submitted file and its audited copy, one row per changed item.
// The audited file is an edited copy of the submitted one, so most items pair by their record IDs.

#include "gather/compare/project_compare.h"

#include "foundation/messages/progress.h"
#include "libraries/fee_rates/fee_defaults.h"
#include "libraries/rations/ration_lib.h"
#include "model/adjustments/adjust_data.h"
#include "model/bills/bills_module.h"
#include "model/fees/fee_rates.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/rations/glj_data.h"
#include "model/rations/project_ration_lib.h"
#include "model/rations/ration_data.h"
#include "model/resources/project_glj.h"
#include "platform/number_format.h"
#include "platform/sqlite.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace kovalt {
namespace {

constexpr int kRationBasePriceLine = 9; // a ration's base price, no resource of its own

const QString kAdded = u"新增"_s;
const QString kDeleted = u"被删除"_s;

/// The properties that the audit looks at, with the labels its rows show.
const QHash<QString, QString>& PropertyLabels()
{
    // Built once, on the first call. The keys are lower-cased, so "ROADLEVEL" is kept as
    // "roadlevel" and a caller must lower-case a name before looking it up. A property without an
    // entry here gets no row in the audit.
    static const QHash<QString, QString> labels = [] {
        const std::pair<const char16_t*, const char16_t*> pairs[] = {
            {u"ProjectLocation", u"工程地点"},
            {u"BuildUnit", u"建设单位"},
            {u"Bidder", u"编制单位"},
            {u"Author", u"编制"},
            {u"AuthorCertificate", u"编制人证号"},
            {u"Auditor", u"复核"},
            {u"AuditorCertificate", u"复核人证号"},
            {u"EditRange", u"编制范围"},
            {u"EditDate", u"编制日期"},
            {u"MachineBBFeeRate", u"机械不变费用系数"},
            {u"FZFeeRate", u"辅助生产间接费率(%)"},
            {u"IsCalcGYFeeRate", u"高原费"},
            {u"RaiseRateByYear", u"年造价上涨率"},
            {u"RaiseYear", u"上涨计费年限"},
            {u"BuildManageFeeFile", u"建管费文件"},
            {u"LVHUABUZHUFEERATE", u"绿化补助费指标(元/km)"},
            {u"ROADLENGTH", u"路线公里长(km)"},
            {u"AREAKIND", u"地区类型"},
            {u"DATAFILENO", u"数据文件号"},
            {u"ROADLEVEL", u"公路等级"},
            {u"STARTCODE", u"起点桩号"},
            {u"ENDCODE", u"终点桩号"},
            {u"ROADWIDTH", u"路线或桥梁宽度"},
            {u"ISCALCSITEDISPLACEIN50KM", u"工地转移计算50km以内费率"},
        };
        QHash<QString, QString> byName;
        for (const auto& [name, label] : pairs)
            byName.insert(QString::fromUtf16(name).toLower(), QString::fromUtf16(label));
        return byName;
    }();
    return labels;
}

/// "；名称“挖土方”改“挖方”": the submitted value first. The leading "；" of the first part goes when the parts are
/// joined.
QString Changed(QStringView what, const QString& submitted, const QString& audited)
{
    // The three values go in with one arg call, so a "%1" inside a bill's name is left as text and
    // not filled in by a later value.
    return u"；%1“%2”改“%3”"_s.arg(what, submitted, audited);
}

// Takes off one leading "；" and leaves the separators between parts. A text without it, such as
// kAdded, passes unchanged, so callers need not tell the cases apart.
QString JoinParts(const QString& parts)
{
    return parts.startsWith(u'；') ? parts.mid(1) : parts;
}

// AuditBills also compares quantities by this text, so what it returns decides there whether a
// bill counts as changed.
QString Number(double value)
{
    return FloatToStr(value);
}

bool SameAmount(Currency a, Currency b)
{
    return a == b;
}

// Both values are converted to Currency first, so a difference that the conversion drops is no
// change.
bool SameAmount(double a, double b)
{
    return Currency::FromFloat(a) == Currency::FromFloat(b);
}

/// Property values as the files keep them; a value left empty counts as "0" or "False".
bool SamePropertyValue(const QString& a, const QString& b)
{
    if (a.compare(b, Qt::CaseInsensitive) == 0)
        return true;
    const auto isDefault = [](const QString& value) {
        return value.compare(u"0"_s) == 0 || value.compare(u"False"_s, Qt::CaseInsensitive) == 0;
    };
    // Only an empty value is matched with a default: "" equals "0" and "" equals "false", but "0"
    // and "False" differ from each other, and so do "" and "1".
    return (a.isEmpty() && isDefault(b)) || (b.isEmpty() && isDefault(a));
}

QString BillText(const TKvBillsRecord& bill)
{
    // Trimming the joined codes removes the space left by a missing one: code "1-1" without an
    // item number gives "1-1 " and then "1-1", followed by a space and the name. With both codes
    // empty the text is the name alone.
    QString text = (bill.Code() + u' ' + bill.B_Code()).trimmed();
    if (!text.isEmpty())
        text += u' ';
    return text + bill.Name();
}

QString RationText(const TKvRationRecord& ration)
{
    return ration.Code() + u' ' + ration.Name();
}

QString ResourceText(const TKvGLJRecord& line)
{
    return line.Code() + u' ' + line.Name();
}

// The texts of one sheet row. Callers name just the fields they have, and the others stay empty,
// as `bill` and `ration` do for a bill's own row.
struct Row
{
    QString kind, object, result, bill, ration;
};

/// One run of the audit over two open projects; the rows go to the sheet as they are found.
class ChangeAudit
{
public:
    ChangeAudit(TKvProject& audited, TKvProject& submitted, GatherTable& sheet)
        : m_audited(audited)
        , m_submitted(submitted)
        , m_sheet(sheet)
    {
    }

    // The order of the passes matters. AuditBills fills m_auditedBills and m_deletedBills, and
    // AuditRations fills m_deletedRations and m_addedRations; AuditResourceLines reads all four.
    // Run earlier, it would give empty bill texts and report lines that a bill's or ration's row
    // already covers.
    void AuditBills();
    void AuditRations();
    void AuditResourceLines();
    void AuditCoefficients();
    void AuditAuxiliaryRations();
    void AuditProjectResources();
    void AuditFeeRates();
    void AuditProperties();

private:
    void Add(const Row& row);
    QString AuditedBillText(int billId) const;
    QString AuditedRationText(int rationId) const;
    void AuditPropertyTable(QStringView table);
    void AuditProjData();
    void AddPropertyChange(const QString& label, const QString& submitted, const QString& audited);

    // References to the projects that AuditProjects holds open; an audit must not outlive them.
    TKvProject& m_audited;
    TKvProject& m_submitted;
    GatherTable& m_sheet;
    // The number of the last row written, which serves as the row's ID; the first row gets 1.
    int m_rowCount = 0;
    // Points at records of the audited project's own table, so that table must not be changed
    // while the audit runs.
    QHash<int, const TKvBillsRecord*> m_auditedBills;
    // These let one row for a bill or ration stand for everything below it: parts of a deleted one
    // are not listed as deleted again, nor the lines of an added one as added.
    QSet<int> m_deletedBills, m_deletedRations, m_addedRations;
    /// A property that two tables both keep is reported once.
    QSet<QString> m_reportedProperties;
};

void ChangeAudit::Add(const Row& row)
{
    TlmDataRecord& record = m_sheet.Append();
    m_sheet.Set(record, u"ID"_s, ++m_rowCount);
    m_sheet.Set(record, u"Kind"_s, row.kind);
    m_sheet.Set(record, u"Object"_s, row.object);
    m_sheet.Set(record, u"CompResult"_s, row.result);
    m_sheet.Set(record, u"BelongBill"_s, row.bill);
    m_sheet.Set(record, u"BelongRation"_s, row.ration);
}

QString ChangeAudit::AuditedBillText(int billId) const
{
    // An ID that the audited file lacks gives an empty text, so a row can belong to a bill that is
    // gone without a check by the caller.
    const TKvBillsRecord* bill = m_auditedBills.value(billId);
    return bill ? BillText(*bill) : QString();
}

QString ChangeAudit::AuditedRationText(int rationId) const
{
    const TKvRationRecord* ration = m_audited.RationData().FindRation(rationId);
    return ration ? RationText(*ration) : QString();
}

// Pairs the bills of the two files by ID in two passes. The first goes through the audited bills
// and finds the added and the changed ones; the second goes through the submitted bills and finds
// those with no audited partner. An unchanged bill gives no row.
void ChangeAudit::AuditBills()
{
    const BillsTable& audited = m_audited.BillsModule().lmsBills();
    const BillsTable& submitted = m_submitted.BillsModule().lmsBills();
    QHash<int, const TKvBillsRecord*> submittedBills;
    for (const TKvBillsRecord& bill : submitted.Records())
        submittedBills.insert(bill.ID(), &bill);
    // Filled before the passes below, because the second tells deleted bills by it and the later
    // audits take their bill texts from it.
    for (const TKvBillsRecord& bill : audited.Records())
        m_auditedBills.insert(bill.ID(), &bill);

    // The audited file's type alone decides which quantities count. Budget types leave out the two
    // plain quantities, a bills project leaves out the two design quantities, and a type that is
    // neither has all four compared.
    const ProjectType type = m_audited.BaseData().GetProjType();
    const bool comparesQuantities = !IsBudgetType(type);
    const bool comparesDesignQuantities = type != ProjectType::Bills;
    for (const TKvBillsRecord& bill : audited.SortRecords(u"ID")) {
        const TKvBillsRecord* before = submittedBills.value(bill.ID());
        QString result;
        if (!before) {
            result = kAdded;
        } else {
            // Adds a part only for a differing value, so `result` stays empty for an unchanged
            // bill. A bill renamed and given another unit collects two parts, "；名称…；单位…", and
            // JoinParts drops the first "；".
            const auto text = [&](QStringView what, const QString& was, const QString& is) {
                if (was != is)
                    result += Changed(what, was, is);
            };
            // Compares the printed forms, so two values that print alike are no change.
            const auto quantity = [&](QStringView what, double was, double is) { text(what, Number(was), Number(is)); };
            text(u"编号", before->Code(), bill.Code());
            text(u"清单子目号", before->B_Code(), bill.B_Code());
            text(u"名称", before->Name(), bill.Name());
            text(u"单位", before->Units(), bill.Units());
            if (comparesQuantities) {
                quantity(u"数量", before->Quantity(), bill.Quantity());
                quantity(u"数量2", before->Quantity2(), bill.Quantity2());
            }
            if (comparesDesignQuantities) {
                quantity(u"设计数量", before->DesignQuantity(), bill.DesignQuantity());
                quantity(u"设计数量2", before->DesignQuantity2(), bill.DesignQuantity2());
            }
        }
        if (!result.isEmpty())
            Add({.kind = u"清单"_s, .object = BillText(bill), .result = JoinParts(result)});
    }
    for (const TKvBillsRecord& bill : submitted.SortRecords(u"ID")) {
        if (m_auditedBills.contains(bill.ID()))
            continue;
        // Remembered for AuditRations and AuditResourceLines, which leave out what stood under
        // this bill.
        m_deletedBills.insert(bill.ID());
        Add({.kind = u"清单"_s, .object = BillText(bill), .result = kDeleted});
    }
}

// Pairs rations by ID as AuditBills does bills, and must run after it, since it needs the deleted
// bills and the audited bill texts.
void ChangeAudit::AuditRations()
{
    const TKvRationData& audited = m_audited.RationData();
    const TKvRationData& submitted = m_submitted.RationData();
    for (const TKvRationRecord& ration : m_audited.RationData().lmsRations().Records()) {
        const TKvRationRecord* before = submitted.FindRation(ration.ID());
        QString result;
        if (!before) {
            result = kAdded;
            // AuditResourceLines leaves out the lines of these rations, as the ration's own row
            // already tells of them.
            m_addedRations.insert(ration.ID());
        } else {
            if (before->Code() != ration.Code())
                result += Changed(u"编号", before->Code(), ration.Code());
            if (before->Name() != ration.Name())
                result += Changed(u"名称", before->Name(), ration.Name());
            if (before->Quantity() != ration.Quantity())
                result += Changed(u"数量", Number(before->Quantity()), Number(ration.Quantity()));
            // Written out here with the same leading "；" that Changed gives, so that JoinParts
            // treats it like the other parts.
            if (before->GetFeeKind() != ration.GetFeeKind())
                result += u"；取费类别“%1”改“%2”"_s.arg(before->GetFeeKind()).arg(ration.GetFeeKind());
        }
        if (!result.isEmpty())
            Add({.kind = u"定额"_s,
                 .object = RationText(ration),
                 .result = JoinParts(result),
                 .bill = AuditedBillText(ration.BillsItemID())});
    }
    for (const TKvRationRecord& ration : m_submitted.RationData().lmsRations().Records()) {
        if (audited.FindRation(ration.ID()))
            continue;
        // Noted before the bill is looked at, so that rations of a deleted bill are in the set as
        // well, although they get no row of their own.
        m_deletedRations.insert(ration.ID());
        // The row of a deleted bill covers its rations; only a ration taken from a surviving bill
        // is listed.
        if (!m_deletedBills.contains(ration.BillsItemID()))
            Add({.kind = u"定额"_s,
                 .object = RationText(ration),
                 .result = kDeleted,
                 .bill = AuditedBillText(ration.BillsItemID())});
    }
}

/// A line's ration and the library resource it prescribes, which stay when the line is edited or its resource
/// replaced.
using LineKey = std::pair<int, int>;

// Pairs order by ration first and then by resource, which is the order that LinePairing walks in.
// A key need not be unique: a ration may hold two lines with one prescribed resource.
LineKey KeyOf(const TKvGLJRecord& line)
{
    return {line.RationID(), line.RGLJID()};
}

/// The resource lines of a file in the order of its table, without the base-price lines, with their keys.
struct KeyedLines
{
    std::vector<const TKvGLJRecord*> lines;
    std::vector<LineKey> keys;
    /// Positions in `lines`, in key order; lines of one key in table order.
    std::vector<int> byKey;

    // Keeps pointers into the table, so the table must stay open and unchanged as long as this
    // object is used.
    explicit KeyedLines(const RecordTable<TKvGLJRecord>& table)
    {
        for (const TKvGLJRecord& line : table.Records()) {
            // Skipped lines take up no position, so positions here count the kept lines and are
            // not record numbers of the table.
            if (line.Type() == kRationBasePriceLine)
                continue;
            lines.push_back(&line);
            keys.push_back(KeyOf(line));
        }
        byKey.resize(lines.size());
        std::iota(byKey.begin(), byKey.end(), 0);
        // Sorts positions and leaves the lines where they are. The sort must be stable, since
        // LinePairing takes the last of a run as the last in the table. Keys (5,1), (3,2), (5,1)
        // at positions 0, 1, 2 give byKey 1, 0, 2.
        std::ranges::stable_sort(byKey, {}, [this](int at) { return keys[at]; });
    }
};

/// Pairs each audited line with the submitted line of its key; of several submitted lines with one key, the last
/// one in the table stands for them all. Walking both files in key order reads their lines once each, where a hash
/// of the submitted lines would be probed at random, which a large project pays for in cache misses.
struct LinePairing
{
    std::vector<int> partnerOf;  // by audited position: the standing submitted position, or -1
    std::vector<int> standingOf; // by submitted position: the position that stands for its key
    std::vector<bool> paired;    // by standing submitted position

    LinePairing(const KeyedLines& audited, const KeyedLines& submitted)
        : partnerOf(audited.lines.size(), -1)
        , standingOf(submitted.lines.size(), -1)
        , paired(submitted.lines.size(), false)
    {
        const std::vector<int>& order = submitted.byKey;
        // Start of the submitted run being looked at. It only moves forward, which works because
        // the audited keys come in ascending order too.
        std::size_t next = 0;
        for (const int at : audited.byKey) {
            const LineKey& key = audited.keys[at];
            // Stops at the first submitted key that is not smaller. `next` then stays at the start
            // of the run, so a second audited line with the same key finds the same partner.
            while (next < order.size() && submitted.keys[order[next]] < key)
                ++next;
            // Looks for the end of the run without moving `next`. When no submitted key is left,
            // the loop does not run and the test below leaves the partner at -1.
            std::size_t last = next;
            while (last + 1 < order.size() && submitted.keys[order[last + 1]] == key)
                ++last;
            // With submitted byKey 1, 0, 2 and keys (5,1), (3,2), (5,1), an audited key (5,1)
            // moves `next` to 1 and `last` to 2, so the partner is submitted position 2. An
            // audited key (4,9) also stops at 1, finds another key there and stays without a
            // partner.
            if (next < order.size() && submitted.keys[order[next]] == key)
                partnerOf[at] = order[last];
        }
        // A second walk, over the submitted lines alone, gives every member of a run the run's
        // last position, whether or not an audited line has that key. In the same example
        // standingOf becomes 2, 1, 2.
        for (std::size_t first = 0; first < order.size();) {
            std::size_t last = first;
            while (last + 1 < order.size() && submitted.keys[order[last + 1]] == submitted.keys[order[first]])
                ++last;
            for (std::size_t member = first; member <= last; ++member)
                standingOf[order[member]] = order[last];
            first = last + 1;
        }
    }
};

// Runs after AuditBills and AuditRations, whose sets it reads. The first loop reports added and
// changed lines in audited table order and marks the partners it meets; the second reports
// submitted lines whose key was never met.
void ChangeAudit::AuditResourceLines()
{
    const KeyedLines submitted(m_submitted.GLJData().lmsGLJ());
    const KeyedLines audited(m_audited.GLJData().lmsGLJ());
    LinePairing pairing(audited, submitted);
    for (std::size_t at = 0; at < audited.lines.size(); ++at) {
        const TKvGLJRecord& line = *audited.lines[at];
        const int partner = pairing.partnerOf[at];
        QString result;
        if (partner < 0) {
            result = kAdded;
        } else {
            // Marked before any test of the result, so that a line that is unchanged or gets no
            // row still keeps its partner from being listed as deleted. Marks stand at standing
            // positions only.
            pairing.paired[partner] = true;
            const TKvGLJRecord& before = *submitted.lines[partner];
            // The key holds the prescribed resource and not the one in use, so a replaced resource
            // still pairs and shows here as another code.
            if (before.Code() != line.Code())
                result += Changed(u"替换", before.Code(), line.Code());
            if (before.Quantity() != line.Quantity())
                result += Changed(u"消耗量", Number(before.Quantity()), Number(line.Quantity()));
            if (!SameAmount(before.BudgetPrice(), line.BudgetPrice()))
                result +=
                    Changed(u"单价", Number(before.BudgetPrice().ToDouble()), Number(line.BudgetPrice().ToDouble()));
        }
        // The lines of an added ration would all be new as well; the ration's own row stands for
        // them.
        if (!result.isEmpty() && !m_addedRations.contains(line.RationID()))
            Add({.kind = u"工料机"_s,
                 .object = ResourceText(line),
                 .result = JoinParts(result),
                 .bill = AuditedBillText(line.BillsItemID()),
                 .ration = AuditedRationText(line.RationID())});
    }
    for (std::size_t at = 0; at < submitted.lines.size(); ++at) {
        const TKvGLJRecord& line = *submitted.lines[at];
        // Asked through standingOf, because only the standing line carries the mark: once it is
        // paired, all submitted lines of its key count as found. With an unpaired key, each of its
        // lines gets a row, unless its bill or ration is already listed as deleted.
        if (pairing.paired[pairing.standingOf[at]] || m_deletedBills.contains(line.BillsItemID()) ||
            m_deletedRations.contains(line.RationID()))
            continue;
        // The ration's text comes from the submitted file, while the bill's text comes from the
        // audited one.
        const TKvRationRecord* ration = m_submitted.RationData().FindRation(line.RationID());
        Add({.kind = u"工料机"_s,
             .object = ResourceText(line),
             .result = kDeleted,
             .bill = AuditedBillText(line.BillsItemID()),
             .ration = ration ? RationText(*ration) : QString()});
    }
}

// Compares coefficient rows that both files hold for the same ration and coefficient. A row
// reports either a switch on or off or, if it was on before and still is, another value.
void ChangeAudit::AuditCoefficients()
{
    TKvRAdjustData& audited = m_audited.AdjustData();
    const TKvRAdjustData& submitted = m_submitted.AdjustData();
    for (const TKvXSAdjustRecord& row : audited.lmsXSAdjust().Records()) {
        const TKvXSAdjustRecord* before = submitted.FindCoefficient(row.RationID(), row.CoeID());
        if (!before)
            continue;
        QString result;
        if (before->Selected() != row.Selected()) {
            QString name = row.Data();
            // With flag 0 the name is looked up in the ration's library; with another flag the
            // row's own data is the name.
            if (row.Flag() == 0) {
                const TKvProjectRationLib* lib = audited.GetRationLib(row.RationID());
                // A ration may have no library, or one that is not open. The lookup is then left
                // out and the name stays empty, but the change is still reported.
                const TrlCoelistRecord* coefficient =
                    lib && lib->IsOpened() ? lib->RationLib()->FindCoefficient(row.CoeID()) : nullptr;
                name = coefficient ? coefficient->Name() : QString();
            }
            result = (row.Selected() ? u"增加“%1”"_s : u"取消“%1”"_s).arg(name);
        } else if (before->Selected() && before->Data().compare(row.Data(), Qt::CaseInsensitive) != 0) {
            result = u"“%1”改“%2”"_s.arg(before->Data(), row.Data());
        }
        if (!result.isEmpty()) {
            const QString ration = AuditedRationText(row.RationID());
            // A row whose ration is not found among the audited rations is kept, with an empty
            // bill.
            const TKvRationRecord* record = m_audited.RationData().FindRation(row.RationID());
            Add({.kind = u"系数调整"_s,
                 .object = ration,
                 .result = result,
                 .bill = record ? AuditedBillText(record->BillsItemID()) : QString(),
                 .ration = ration});
        }
    }
}

// Parameters pair by ration and parameter index, and only those in both files with another value
// get a row. The name shown is the audited one.
void ChangeAudit::AuditAuxiliaryRations()
{
    const TKvRAdjustData& submitted = m_submitted.AdjustData();
    for (const TKvFZAdjustRecord& row : m_audited.AdjustData().lmsFZAdjust().Records()) {
        const TKvFZAdjustRecord* before = submitted.FindParameter(row.RationID(), row.ParamIndex());
        if (!before || before->NewValue() == row.NewValue())
            continue;
        const QString ration = AuditedRationText(row.RationID());
        const TKvRationRecord* record = m_audited.RationData().FindRation(row.RationID());
        Add({.kind = u"辅助定额"_s,
             .object = ration,
             .result = u"%1“%2”改“%3”"_s.arg(row.ParamName(), Number(before->NewValue()), Number(row.NewValue())),
             .bill = record ? AuditedBillText(record->BillsItemID()) : QString(),
             .ration = ration});
    }
}

// Reports price changes only: a resource counts when both files have its code and name, compared
// without case, and their budget prices differ. Another specification or unit does not keep two
// resources from pairing.
void ChangeAudit::AuditProjectResources()
{
    const auto keyOf = [](const TKvProjectGLJRecord& resource) {
        return (resource.Code() + u';' + resource.Name()).toLower();
    };
    QHash<QString, const TKvProjectGLJRecord*> submitted;
    for (const TKvProjectGLJRecord& resource : m_submitted.ProjectGLJ().lmsProjectGLJ().Records()) {
        // Of several submitted resources with one key the first in the table is kept, unlike the
        // resource lines, where the last one stands.
        if (!submitted.contains(keyOf(resource)))
            submitted.insert(keyOf(resource), &resource);
    }
    for (const TKvProjectGLJRecord& resource :
         m_audited.ProjectGLJ().lmsProjectGLJ().SortRecords(u"Code;Name;Specs;Unit")) {
        // A code and name that the submitted file lacks gives null here, and the resource is
        // passed over without an "added" row.
        const TKvProjectGLJRecord* before = submitted.value(keyOf(resource));
        if (!before || SameAmount(before->BudgetPrice(), resource.BudgetPrice()))
            continue;
        Add({.kind = u"项目工料机"_s,
             .object = u"%1 %2"_s.arg(resource.Code(), resource.Name()),
             .result = u"预算价“%1”改“%2”"_s.arg(Number(before->BudgetPrice().ToDouble()),
                                                 Number(resource.BudgetPrice().ToDouble()))});
    }
}

void ChangeAudit::AuditFeeRates()
{
    TKvFeeRates& submitted = m_submitted.FeeRates();
    // The sort by ID matters for the break below: parameters with smaller IDs have been reported
    // by the time a changed standard is met, and those after it are cut off. Unsorted, the cut
    // would fall at a random place.
    for (const FeeParamRecord& param : m_audited.FeeRates().lmsFeeParams().SortRecords(u"ID;MinorID")) {
        const FeeParamRecord* before = submitted.FindFeeParam(param.ID(), param.MinorID());
        // The stored values decide whether there is a change; the captions are only what the row
        // shows.
        if (!before || SameAmount(before->Param(), param.Param()))
            continue;
        Add({.kind = u"费率"_s,
             .object = before->Name(),
             .result = u"“%1”改“%2”"_s.arg(before->Caption(), param.Caption())});
        // A new fee standard changes every parameter after it.
        if (param.ID() == FeeItemID::Standard)
            break;
    }
    // The profit and tax rates are read from the first record of their table; null stands for an
    // empty table.
    const auto firstOf = [](TKvProject& project) -> const FeeOthersRecord* {
        auto& others = project.FeeRates().lmsFeeOthers();
        return others.RecordCount() > 0 ? static_cast<const FeeOthersRecord*>(others.GetRecord(0)) : nullptr;
    };
    const FeeOthersRecord* audited = firstOf(m_audited);
    const FeeOthersRecord* before = firstOf(m_submitted);
    if (!audited || !before)
        return;
    // Runs even when the loop above broke off at a changed standard, so profit and tax are
    // compared in either case.
    for (const auto& [label, was, is] : {std::tuple{u"利润"_s, before->Profit(), audited->Profit()},
                                         std::tuple{u"税金"_s, before->Tax(), audited->Tax()}}) {
        if (!SameAmount(was, is))
            Add({.kind = u"费率"_s,
                 .object = label,
                 .result = u"“%1”改“%2”"_s.arg(Number(was.ToDouble()), Number(is.ToDouble()))});
    }
}

void ChangeAudit::AuditProperties()
{
    // The comparisons below read the tables by SQL over each project's connection, so both files'
    // base data is flushed before the first query.
    m_audited.BaseData().FlushData();
    m_submitted.BaseData().FlushData();
    // The order decides which table a shared property is reported from: a label already reported
    // from ProjData is not reported again from the two property tables.
    AuditProjData();
    AuditPropertyTable(u"ProjFloatProperty");
    AuditPropertyTable(u"ProjProperty");
}

void ChangeAudit::AuditProjData()
{
    const QString query = u"SELECT * FROM ProjData ORDER BY ID LIMIT 1"_s;
    SqlStatement audited = m_audited.GetConnection().Prepare(query);
    SqlStatement submitted = m_submitted.GetConnection().Prepare(query);
    // A file without a ProjData row leaves nothing to compare, and the property tables are still
    // audited afterwards.
    if (!audited.Step() || !submitted.Step())
        return;
    // The first two columns are the record's ID and its construction project.
    for (int column = 2; column < audited.ColumnCount(); ++column) {
        const QString name = audited.ColumnName(column);
        const QString label = PropertyLabels().value(name.toLower());
        // Columns are matched by name, so the two files may hold them in another order. A column
        // that the submitted file lacks gives -1 and is skipped.
        const int other = submitted.ColumnIndex(name);
        if (label.isEmpty() || other < 0)
            continue;
        AddPropertyChange(label, submitted.ValueAt(other).ToString(), audited.ValueAt(column).ToString());
    }
}

// Rows are paired by name: the IDs of property rows are not kept when a file is saved by another program.
void ChangeAudit::AuditPropertyTable(QStringView table)
{
    // The table name goes into the text of the statement, so it must be a fixed name, as
    // AuditProperties passes. Ordering by ID settles which of two rows with one name comes first.
    const QString query = u"SELECT Name, ItemValue FROM %1 ORDER BY ID"_s.arg(table);
    QHash<QString, QString> before;
    for (SqlStatement rows = m_submitted.GetConnection().Prepare(query); rows.Step();) {
        const QString name = rows.TextAt(0).toLower();
        // The first submitted row of a name counts. Names are lower-cased here and below, to match
        // each other as well as the keys of PropertyLabels.
        if (!before.contains(name))
            before.insert(name, rows.ValueAt(1).ToString());
    }
    for (SqlStatement rows = m_audited.GetConnection().Prepare(query); rows.Step();) {
        const QString name = rows.TextAt(0).toLower();
        const QString label = PropertyLabels().value(name);
        const auto was = before.constFind(name);
        // A property found in one file only gives no row; the audit shows changed values and not
        // added or missing properties.
        if (label.isEmpty() || was == before.cend())
            continue;
        AddPropertyChange(label, *was, rows.ValueAt(1).ToString());
    }
}

void ChangeAudit::AddPropertyChange(const QString& label, const QString& submitted, const QString& audited)
{
    // The label is noted only once a difference is found. A road level that is equal in ProjData
    // but differs in ProjProperty is thus still reported, while one that differs in both gets a
    // single row.
    if (SamePropertyValue(submitted, audited) || m_reportedProperties.contains(label))
        return;
    m_reportedProperties.insert(label);
    Add({.kind = u"项目属性"_s, .object = label, .result = u"“%1”改“%2”"_s.arg(submitted, audited)});
}

} // namespace

// Opens both files, runs the passes in turn over one ChangeAudit and fills m_cmpAll with the rows.
// When the pair cannot be opened, the sheets are cleared and the result is false.
bool TKvProjectCompareDM::AuditProjects(const QString& auditedFile, const QString& submittedFile)
{
    ProgressScope progress(100, u"正在处理，请稍候>>>"_s);
    StepProgress(10, u"正在打开原报项目和审核项目，这个过程会花较长时间......"_s);
    m_cmpAll.Clear();
    // Holds both projects open. It is declared before the guard and the audit, so it is released
    // last, after the audit has gone and EndUpdate has run.
    const std::optional<OpenPair> files = OpenComparePair(auditedFile, submittedFile, true);
    if (!files) {
        ClearSheets();
        return false;
    }
    StepProgress(20, u"初始化数据..."_s);
    TlmDataSet& table = m_cmpAll.Table();
    table.BeginUpdate();
    const auto end = qScopeGuard([&] { table.EndUpdate(); });
    ChangeAudit audit(files->audited.Project(), files->submitted.Project(), m_cmpAll);
    // One step of the run: how far it moves the progress, the message shown meanwhile and the
    // ChangeAudit method to call.
    struct Pass
    {
        int step;
        const char16_t* message;
        void (ChangeAudit::*run)();
    };
    // The array order is the running order. The bills must stay before the rations and both before
    // the resource lines, because the later passes use the sets and texts gathered by the earlier
    // ones.
    static constexpr Pass kPasses[] = {
        {10, u"正在审核清单...", &ChangeAudit::AuditBills},
        {10, u"正在审核定额...", &ChangeAudit::AuditRations},
        {10, u"正在审核工料机...", &ChangeAudit::AuditResourceLines},
        {10, u"正在审核系数调整...", &ChangeAudit::AuditCoefficients},
        {5, u"正在审核辅助定额...", &ChangeAudit::AuditAuxiliaryRations},
        {5, u"正在审核项目工料机...", &ChangeAudit::AuditProjectResources},
        {5, u"正在审核费率...", &ChangeAudit::AuditFeeRates},
        {5, u"正在审核项目属性...", &ChangeAudit::AuditProperties},
    };
    for (const Pass& pass : kPasses) {
        StepProgress(pass.step, QString::fromUtf16(pass.message));
        (audit.*pass.run)();
    }
    WriteProjData(files->audited.File());
    return true;
}

} // namespace kovalt
