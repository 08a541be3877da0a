/*
 * Exports the priced leaf bills as JSON, each with the amount of every resource that one unit of
 * the bill uses. BillResources does the work in its constructor: it first merges the bills into
 * groups, then adds materials, resources entered directly under bills, and machine fuels to those
 * groups through Add. Json only formats what was gathered and changes nothing. The queries see
 * just what is in the database, so ExportJSON flushes the project's data before it builds the
 * text.
 */
#include "model/project/json_export.h"

#include "foundation/numbers/rounding.h"
#include "model/project/project_base_data.h"
#include "platform/files.h"
#include "platform/number_format.h"
#include "platform/sqlite.h"
#include "platform/strings.h"

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <optional>
#include <ranges>
#include <unordered_map>

namespace kovalt {
namespace {

constexpr int kQuantityDecimals = 6;

/// A fuel or power that machines burn, by the column of the machine's shift composition.
struct Fuel
{
    QStringView name;
    QStringView code;
    QStringView unit;
    QStringView column;
};

// The order must match the fuel columns in kMachineLines, from ZY to MC: ReadFuels pairs the two
// by position, not by column name.
constexpr std::array kFuels{
    Fuel{u"重油", u"3003001", u"kg", u"ZY"},   Fuel{u"汽油", u"3003002", u"kg", u"QY"},
    Fuel{u"柴油", u"3003003", u"kg", u"CY"},   Fuel{u"煤", u"3005001", u"t", u"Mei"},
    Fuel{u"电", u"3005002", u"kW·h", u"Dian"}, Fuel{u"水", u"3005004", u"m3", u"Shui"},
    Fuel{u"木柴", u"4003007", u"kg", u"MC"},
};

/// Labour, machines and the ration base price are not materials a payment is checked against; machines count
/// through their fuels. The lines are summed here rather than grouped by the database, which would sort them all.
constexpr auto kMaterialLines = u"SELECT g.BillsItemID, g.GLJID, g.Type, r.Quantity * g.Quantity, "
                                "g.Code, g.Name, g.Unit, g.Specs "
                                "FROM GLJList g JOIN RationCalcList r "
                                "ON r.ID = g.RationID AND r.BillsItemID = g.BillsItemID "
                                "WHERE g.Type NOT IN (1, 8, 9)";
// These rows are resources in their own right, so their quantity is already the total and is not
// multiplied by a ration's.
constexpr auto kResourcesUnderBills = u"SELECT BillsItemID, Code, Name, Unit, Specs, Quantity "
                                      "FROM RationCalcList WHERE Type = 1";
constexpr auto kMachineLines = u"SELECT g.BillsItemID, r.Quantity, g.Quantity, m.ZY, m.QY, m.CY, m.Mei, m.Dian, "
                               "m.Shui, m.MC "
                               "FROM GLJList g JOIN RationCalcList r "
                               "ON r.ID = g.RationID AND r.BillsItemID = g.BillsItemID "
                               "JOIN MachinePrice m ON m.ID = g.GLJID WHERE g.Type = 8";
// The last column tells whether the bill has calculation lines; only such bills count as priced.
// Ordering by ID makes the spelling of a group's texts come from its lowest ID.
constexpr auto kLeafBills = u"SELECT ID, FullCode, Name, Units, Quantity, UnitPrice, "
                            "ID IN (SELECT BillsItemID FROM RationCalcList) "
                            "FROM Bills WHERE IsLeaf <> 0 AND FullCode <> '' ORDER BY ID";

double SixDecimals(double value)
{
    return RoundToDigits(value, kQuantityDecimals);
}

/// Texts that the database compares without regard to case.
QString Key(std::initializer_list<QStringView> parts)
{
    // The separator after each part keeps neighbouring texts apart: without it "AB", "C" and "A",
    // "BC" would give the same key.
    QString key;
    for (QStringView part : parts) {
        key += part.toString().toCaseFolded();
        key += u'\x1f';
    }
    return key;
}

struct Resource
{
    QString code;
    QString name;
    QString unit;
    QString specs;
    double total = 0;
};

/// The leaf bills of one code, name and unit, which a payment treats as one item.
struct BillGroup
{
    QString code;
    QString name;
    QString units;
    // Sums all bills of the group, while the three priced fields below count only bills with
    // calculation lines. INT_MAX lets the first priced ID win the minimum.
    double quantity = 0;
    int pricedFirstId = INT_MAX;
    double priceSum = 0;
    int pricedCount = 0;
    // By code first, as the items are listed.
    std::map<QString, Resource> resources;
};

// The readers run in a fixed order: ReadBills must come first, because Add finds a line's group
// through m_groupOfBill and drops lines whose bill is not there.
class BillResources
{
public:
    explicit BillResources(SqlDatabase& database)
        : m_database(database)
    {
        ReadBills();
        ReadMaterialLines();
        ReadResourcesUnderBills();
        ReadFuels();
    }

    QByteArray Json() const;

private:
    void ReadBills();
    void ReadMaterialLines();
    void ReadResourcesUnderBills();
    void ReadFuels();
    void Add(int billId, Resource resource);

    SqlDatabase& m_database;
    std::vector<BillGroup> m_groups;
    std::unordered_map<int, std::size_t> m_groupOfBill;
};

// Two bills with the same texts, quantities 10 and 20 and unit prices 5 and 7, of which only the
// first has calculation lines, make one group with quantity 30, price sum 5 and count 1. Its price
// is then 5, not the average 6.
void BillResources::ReadBills()
{
    std::unordered_map<QString, std::size_t> groupByKey;
    SqlStatement bills = m_database.Prepare(kLeafBills);
    while (bills.Step()) {
        const QString code = bills.TextAt(1);
        const QString name = bills.TextAt(2);
        const QString units = bills.TextAt(3);
        // The index offered is the place the group will take if it is new, so the push must follow
        // at once to keep map and vector in step.
        const auto [found, added] = groupByKey.try_emplace(Key({code, name, units}), m_groups.size());
        if (added)
            m_groups.push_back({.code = code, .name = name, .units = units});
        BillGroup& group = m_groups[found->second];
        const int id = bills.IntAt(0);
        m_groupOfBill.emplace(id, found->second);
        group.quantity += bills.DoubleAt(4);
        if (bills.BoolAt(6)) {
            group.pricedFirstId = std::min(group.pricedFirstId, id);
            group.priceSum += bills.DoubleAt(5);
            ++group.pricedCount;
        }
    }
}

void BillResources::Add(int billId, Resource resource)
{
    const auto group = m_groupOfBill.find(billId);
    // Bills that are not leaves or have no full code were not read, so their resources are left
    // out here.
    if (group == m_groupOfBill.end())
        return;
    // Each amount is rounded before it joins the group, so the order of rounding and adding shows
    // in the result: 0.1234564 twice gives 0.246912, where rounding the sum would give 0.246913.
    resource.total = SixDecimals(resource.total);
    auto& resources = m_groups[group->second].resources;
    // Resources that differ only in case are merged, and the spelling that came first is kept.
    const auto [found, added] =
        resources.try_emplace(Key({resource.code, resource.name, resource.unit, resource.specs}), resource);
    if (!added)
        found->second.total += resource.total;
}

/// One resource of one bill. A resource's texts are the same on all its lines; where a damaged file says otherwise,
/// the line is summed on its own and meets the others by its texts in the group.
struct MaterialOfBill
{
    int billId;
    std::int64_t resourceId;
    int type;

    bool operator==(const MaterialOfBill&) const = default;
};

struct MaterialOfBillHash
{
    // Only spreads the keys over buckets; equal hashes are told apart by operator==.
    std::size_t operator()(const MaterialOfBill& key) const
    {
        return std::hash<std::int64_t>()(key.resourceId * 1000003 + key.billId * 31 + key.type);
    }
};

// Adds up the unrounded line amounts per bill, resource ID and type, and passes the sums to Add
// only at the end, so that rounding happens once per sum instead of once per line. Building a text
// key for each line is avoided as well.
void BillResources::ReadMaterialLines()
{
    constexpr int kFirstText = 4;
    constexpr int kTextCount = 4;
    struct Sum
    {
        int billId;
        std::array<QByteArray, kTextCount> texts;
        double total = 0;
    };
    std::vector<Sum> sums;
    std::unordered_map<MaterialOfBill, std::size_t, MaterialOfBillHash> sumOf;
    SqlStatement lines = m_database.Prepare(kMaterialLines);
    // Compares the raw UTF-8 with the current row, so texts are decoded only once per sum, after
    // the loop.
    const auto sameTexts = [&lines](const Sum& sum) {
        for (int i = 0; i < kTextCount; ++i) {
            if (lines.Utf8At(kFirstText + i) != sum.texts[i])
                return false;
        }
        return true;
    };
    while (lines.Step()) {
        const MaterialOfBill key{lines.IntAt(0), lines.Int64At(1), lines.IntAt(2)};
        const auto [found, added] = sumOf.try_emplace(key, sums.size());
        if (!added && sameTexts(sums[found->second])) {
            sums[found->second].total += lines.DoubleAt(3);
            continue;
        }
        // With texts X, Y, X under one key this makes three sums, as the map remembers only the
        // latest. Add brings the two X sums together again by their texts.
        found->second = sums.size(); // later lines with these texts go to the new sum
        Sum& sum = sums.emplace_back(Sum{key.billId, {}, lines.DoubleAt(3)});
        for (int i = 0; i < kTextCount; ++i)
            sum.texts[i] = lines.Utf8At(kFirstText + i).toByteArray();
    }
    for (const Sum& sum : sums) {
        const auto text = [&sum](int i) { return QString::fromUtf8(sum.texts[i]); };
        Add(sum.billId, {text(0), text(1), text(2), text(3), sum.total});
    }
}

void BillResources::ReadResourcesUnderBills()
{
    SqlStatement rows = m_database.Prepare(kResourcesUnderBills);
    while (rows.Step())
        Add(rows.IntAt(0), {rows.TextAt(1), rows.TextAt(2), rows.TextAt(3), rows.TextAt(4), rows.DoubleAt(5)});
}

// Multiplies the ration quantity, the machine's quantity in the ration and the fuel per shift.
// With 2, 0.5 and 10 in the ZY column, the line adds 10 kg to the bill's first fuel. Sums are kept
// per bill so that Add rounds once for each fuel of a bill.
void BillResources::ReadFuels()
{
    // Per bill, in the order of the table of fuels.
    std::map<int, std::array<double, kFuels.size()>> fuelsOfBill;
    SqlStatement lines = m_database.Prepare(kMachineLines);
    constexpr int kFirstFuelColumn = 3;
    while (lines.Step()) {
        const double rationQuantity = lines.DoubleAt(1);
        const double lineQuantity = lines.DoubleAt(2);
        // A bill's first line creates its array with all fuels at zero; later lines get the same
        // array back.
        auto& fuels = fuelsOfBill.try_emplace(lines.IntAt(0)).first->second;
        for (std::size_t i = 0; i < kFuels.size(); ++i)
            fuels[i] += rationQuantity * (lineQuantity * lines.DoubleAt(kFirstFuelColumn + static_cast<int>(i)));
    }
    for (const auto& [billId, fuels] : fuelsOfBill) {
        for (std::size_t i = 0; i < kFuels.size(); ++i) {
            // Fuels that the bill's machines do not burn would otherwise be listed with a quantity
            // of zero.
            if (fuels[i] != 0) {
                const Fuel& fuel = kFuels[i];
                Add(billId, {fuel.code.toString(), fuel.name.toString(), fuel.unit.toString(), QString(), fuels[i]});
            }
        }
    }
}

/// JSON text that is plain ASCII: beyond it, and below the blank, characters are written as \u escapes.
void AppendString(QByteArray& out, const std::optional<QString>& value)
{
    // A missing value becomes null, whereas an empty text is written as "", so the two stay
    // distinct for the reader.
    if (!value) {
        out += "null";
        return;
    }
    constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const QChar c : *value) {
        const char16_t unit = c.unicode();
        if (unit == u'"' || unit == u'\\' || unit == u'/') {
            out += '\\';
            out += static_cast<char>(unit);
        } else if (unit < 0x20 || unit > 0x7f) {
            const char escape[] = {
                '\\', 'u', kHex[unit >> 12], kHex[(unit >> 8) & 0xf], kHex[(unit >> 4) & 0xf], kHex[unit & 0xf]};
            out.append(escape, sizeof escape);
        } else {
            out += static_cast<char>(unit);
        }
    }
    out += '"';
}

using Member = std::pair<const char*, std::optional<QString>>;

// Writes neither brace, so that the caller can add further members, as Json does with "children".
// Names go out unescaped and must be plain ASCII without quotes.
void AppendMembers(QByteArray& out, std::initializer_list<Member> members)
{
    bool first = true;
    for (const auto& [name, value] : members) {
        if (!std::exchange(first, false))
            out += ',';
        out += '"';
        out += name;
        out += "\":";
        AppendString(out, value);
    }
}

// Groups without a priced bill are left out. The others are listed by their lowest priced ID,
// which follows the order of IDs rather than that of codes.
QByteArray BillResources::Json() const
{
    std::vector<const BillGroup*> priced;
    for (const BillGroup& group : m_groups) {
        if (group.pricedCount > 0)
            priced.push_back(&group);
    }
    std::ranges::sort(priced, {}, &BillGroup::pricedFirstId);

    QByteArray out = "[";
    for (const BillGroup* group : priced) {
        // More than the opening bracket means that a bill has been written already.
        if (out.size() > 1)
            out += ',';
        out += '{';
        // Bills and resources carry the same seven members, with null for those that do not apply,
        // so both kinds of object have one shape.
        AppendMembers(out, {{"b_code", group->code},
                            {"gljcode", std::nullopt},
                            {"name", group->name},
                            {"unit", group->units},
                            {"quantity", std::nullopt},
                            {"specs", std::nullopt},
                            {"unit_price", FloatToStr(group->priceSum / group->pricedCount)}});
        out += ",\"children\":[";
        bool first = true;
        for (const Resource& resource : group->resources | std::views::values) {
            if (!std::exchange(first, false))
                out += ',';
            // Without a quantity of the bills there is nothing to divide by.
            std::optional<QString> perUnit;
            // A resource total of 45 for a group quantity of 30 gives 1.5 per unit. With a zero
            // quantity the member stays null, and the resource is still listed.
            if (group->quantity != 0)
                perUnit = FormatFixed(resource.total / group->quantity, kQuantityDecimals);
            out += '{';
            AppendMembers(out, {{"b_code", std::nullopt},
                                {"gljcode", resource.code},
                                {"name", resource.name},
                                {"unit", resource.unit},
                                {"quantity", perUnit},
                                {"specs", resource.specs},
                                {"unit_price", std::nullopt}});
            out += '}';
        }
        out += "]}";
    }
    out += "]\r\n";
    return out;
}

} // namespace

QByteArray BillResourcesJson(SqlDatabase& database)
{
    return BillResources(database).Json();
}

void ExportJSON(TKvProjBaseData& file, const QString& fileName)
{
    file.FlushData();
    ReplaceFile(fileName, BillResourcesJson(file.GetConnection()));
}

QString WithJsonExtension(const QString& fileName)
{
    return fileName.endsWith(u".json"_s, Qt::CaseInsensitive) ? fileName : fileName + u".json"_s;
}

} // namespace kovalt
