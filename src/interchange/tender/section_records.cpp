/*
 * Turns the XML of one section into plain records and touches no project. ReadTenderSection looks
 * for the summary, bill and day-work tables in turn, and a table that is absent leaves its list
 * empty. Bills and day work are read recursively, so the nesting of the elements becomes the
 * nesting of the children vectors, in document order. Row readers take their numbers through a
 * RowNumbers carrying a caption for that row; the first text that does not parse throws, which
 * abandons the whole read instead of returning part of a section.
 */
#include "interchange/tender/section_records.h"

#include "foundation/text/text_helpers.h"
#include "model/rations/ration_record.h"
#include "platform/errors.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/xml.h"

#include <set>

namespace kovalt {
namespace {

constexpr QStringView kBillRow = u"工程量清单明细";
constexpr QStringView kRationRow = u"定额信息表";
constexpr QStringView kDayWorkTitle = u"计日工信息标题";
constexpr QStringView kDayWorkDetail = u"计日工信息明细";
constexpr QStringView kSummaryRow = u"造价汇总明细";
/// What the writer puts in `单位` of a ration row without a unit.
constexpr QStringView kNoUnit = u"-";

/// Reads the numbers of one row, and names the row when one is no number.
class RowNumbers
{
public:
    RowNumbers(const XmlElement& row, QString caption)
        : m_row(row)
        , m_caption(std::move(caption))
    {
    }

    // Blank text counts as 0, so a heading without a quantity passes, while text that does not
    // parse stops the import.
    double Number(QStringView attribute) const
    {
        const QString text = Trim(m_row.Attribute(attribute));
        if (text.isEmpty())
            return 0;
        const std::optional<Extended> value = TryStrToFloat(text);
        if (!value)
            Refuse(attribute, text);
        return static_cast<double>(*value);
    }

    // Parses the text straight into Currency, without a detour through double that could bring in
    // a binary rounding error.
    Currency Money(QStringView attribute) const
    {
        const QString text = Trim(m_row.Attribute(attribute));
        if (text.isEmpty())
            return {};
        const std::optional<Currency> value = Currency::TryParse(text);
        if (!value)
            Refuse(attribute, text);
        return *value;
    }

    // Keeps a blank apart from a stated zero: "" gives nullopt, "0" gives an amount of 0. The
    // import overwrites the provisional sum only when an amount is present, so a stated 0 does
    // replace it.
    std::optional<Currency> OptionalMoney(QStringView attribute) const
    {
        if (Trim(m_row.Attribute(attribute)).isEmpty())
            return std::nullopt;
        return Money(attribute);
    }

    // Leaves the meaning of a blank to the caller: a summary category falls back to 0, a day-work
    // type to -1, and a bill's type and chapter stay unset so that the import skips them.
    std::optional<int> Integer(QStringView attribute) const
    {
        const QString text = Trim(m_row.Attribute(attribute));
        if (text.isEmpty())
            return std::nullopt;
        const std::optional<int> value = TryStrToInt(text);
        if (!value)
            Refuse(attribute, text);
        return value;
    }

private:
    [[noreturn]] void Refuse(QStringView attribute, const QString& text) const
    {
        // The three texts go into one arg call, which replaces them in a single pass; a "%1"
        // inside a bill name or the faulty text is therefore not taken for a placeholder.
        throw Error(u"%1的“%2”不是数字：%3"_s.arg(m_caption, attribute, text));
    }

    // Held by reference, so the element must outlive this reader; the readers here are locals used
    // within one row.
    const XmlElement& m_row;
    QString m_caption;
};

/// `数据类型` of a ration row: 3 a ration, 2 an item priced as machine, 1 and 4 items priced as material. An item's
/// price is its own; a ration's is worked out again from its library.
ParsedRationRow ReadRationRow(const XmlElement& element, const QString& bill)
{
    const QString code = element.Attribute(u"定额编号");
    const QString name = element.Attribute(u"定额名称");
    const RowNumbers numbers(element, u"%1中“%2 %3”"_s.arg(bill, code, name));
    ParsedRationRow row{
        .code = code, .name = name, .unit = element.Attribute(u"单位"), .quantity = numbers.Number(u"数量")};
    const QString dataType = element.Attribute(u"数据类型");
    // The type is compared as text and not parsed: anything other than "3" makes an item, and
    // anything other than "2" among those, a blank included, is priced as material.
    if (dataType != u"3") {
        row.type = RowType::Item;
        row.itemKind = dataType == u"2" ? ItemKind::Machine : ItemKind::Material;
        // Read for items alone, so a malformed 单价 on a ration does not stop the import.
        row.price = numbers.Money(u"单价");
    }
    if (row.unit == kNoUnit)
        row.unit.clear();
    return row;
}

TenderBillRow ReadBillRow(const XmlElement& element)
{
    // Also handed to the ration rows, so that an error in one names the bill it belongs to.
    const QString caption = u"清单“%1 %2”"_s.arg(element.Attribute(u"子目号"), element.Attribute(u"子目名称"));
    const RowNumbers numbers(element, caption);
    TenderBillRow row{.guid = element.Attribute(u"GUID"),
                      .dataType = numbers.Integer(u"数据类型"),
                      .code = element.Attribute(u"子目号"),
                      .name = element.Attribute(u"子目名称"),
                      .memo = element.Attribute(u"备注"),
                      .units = element.Attribute(u"单位"),
                      .quantity = numbers.Number(u"数量"),
                      .unitPrice = numbers.Money(u"单价"),
                      .totalPrice = numbers.Money(u"合价"),
                      .chapterCode = numbers.Integer(u"清单章节")};
    // Ration rows are read only where they come first, as in a tender; a bid puts its main materials first.
    if (element.ChildCount() > 0 && element.Child(0).Name() == kRationRow) {
        for (const XmlElement* ration : element.ChildrenNamed(kRationRow))
            row.rations.push_back(ReadRationRow(*ration, caption));
    }
    // Elements of other names are passed over here, which is how ration and material rows stay out
    // of the child bills.
    for (const XmlElement& child : element.Children()) {
        if (child.Name() == kBillRow)
            row.children.push_back(ReadBillRow(child));
    }
    return row;
}

TenderDayWorkRow ReadDayWorkRow(const XmlElement& element, int dataType)
{
    // A detail carries its number in 编号, a title in 序号. The children are left empty for
    // ReadDayWorkRows to fill.
    const bool detail = element.Name() == kDayWorkDetail;
    const QString code = element.Attribute(detail ? u"编号" : u"序号");
    const RowNumbers numbers(element, u"计日工“%1 %2”"_s.arg(code, element.Attribute(u"名称")));
    TenderDayWorkRow row{.dataType = dataType,
                         .code = code,
                         .name = element.Attribute(u"名称"),
                         .units = element.Attribute(u"单位"),
                         .quantity = numbers.Number(u"暂定数量"),
                         .totalPrice = numbers.Money(u"合价")};
    return row;
}

// Fills the day-work rows of the elements, the titles with the details in them. The title of bill 4 itself, of type 0,
// makes nothing; its own details, should it have any, are read as a group's.
void ReadDayWorkRows(const XmlElement& parent, std::vector<TenderDayWorkRow>& rows, std::set<int>& groups)
{
    for (const XmlElement& element : parent.Children()) {
        if (element.Name() != kDayWorkTitle && element.Name() != kDayWorkDetail)
            continue;
        const RowNumbers numbers(element, u"计日工“%1”"_s.arg(element.Attribute(u"名称")));
        // A blank type becomes -1, which is neither the title of bill 4 nor a group, so the row is
        // kept as an ordinary one.
        const int dataType = numbers.Integer(u"数据类型").value_or(-1);
        if (dataType == 0) {
            // Passes the same vector on, so what lies under this title lands one level higher,
            // directly among the rows of its parent.
            ReadDayWorkRows(element, rows, groups);
            continue;
        }
        // The import gives a group the fixed ID FixedBill::DayWork plus its type, so a second
        // group of type 2 would claim bill 6 again. The set is shared by the whole recursion and
        // catches a repeat at any depth.
        if (dataType >= 1 && dataType <= 3 && !groups.insert(dataType).second)
            throw Error(u"计日工“%1”（数据类型 %2）在文件中出现了两次，无法导入。"_s.arg(element.Attribute(u"名称"))
                            .arg(dataType));
        TenderDayWorkRow row = ReadDayWorkRow(element, dataType);
        ReadDayWorkRows(element, row.children, groups);
        rows.push_back(std::move(row));
    }
}

} // namespace

TenderSectionContent ReadTenderSection(const XmlElement& section)
{
    TenderSectionContent content;
    if (const XmlElement* summary = section.FindChild(u"造价汇总表")) {
        for (const XmlElement* element : summary->ChildrenNamed(kSummaryRow)) {
            const RowNumbers numbers(*element, u"造价汇总“%1”"_s.arg(element->Attribute(u"名称")));
            // A blank category becomes 0, the value at which the import looks for the bill by name
            // instead.
            content.summary.push_back({.name = element->Attribute(u"名称"),
                                       .category = numbers.Integer(u"类别").value_or(0),
                                       .chapter = numbers.Integer(u"章次"),
                                       .amount = numbers.OptionalMoney(u"金额")});
        }
    }
    if (const XmlElement* bills = section.FindChild(u"工程量清单表")) {
        for (const XmlElement* element : bills->ChildrenNamed(kBillRow))
            content.bills.push_back(ReadBillRow(*element));
    }
    if (const XmlElement* dayWork = section.FindChild(u"计日工信息表")) {
        // Made afresh for each section, so two sections may each have their own labour group.
        std::set<int> groups;
        ReadDayWorkRows(*dayWork, content.dayWork, groups);
    }
    return content;
}

} // namespace kovalt
