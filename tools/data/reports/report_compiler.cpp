/*
 * Translates a report's parts into the XML document that the report engine reads. Compiler first
 * reads the <head> and <rows> queries, then takes the tables and other sections in their order,
 * and writes the queries' final text and the views' fields last, because table columns still add
 * to them. Items refer to each other by number, drawn from the one counter m_lastID. Named fields
 * go into m_fields, through which later sections find their number and style.
 */
#include "tools/data/reports/report_compiler.h"

#include "platform/number_format.h"
#include "platform/strings.h"

#include <QHash>

#include <algorithm>
#include <deque>

namespace kovalt::datatool {
namespace {

// The attribute that holds an item's settings, a run of [key^value] pieces like the ones below. It
// also serves as a key inside such a run, for fixed text.
const QString kContent = u"内容"_s;
const QString kUsualFont = u"[字体^宋体|12]"_s;
const QString kSmallFont = u"[字体^宋体|10][固化^T]"_s;
const QString kRuled = u"[边框^1,0,0|1,0,0|1,0,0|1,0,0]"_s;
const QString kGrandTotal = u"[类型^1]"_s;
const QString kHeadTotal = u"[类型^2]"_s;
const QString kOnlyLayer = u"[上下层^1|1]"_s;
const QString kNotInWorkbook = u"[EXCEL输出^F]"_s;
const QString kRealNumbers = u"[数据类型^5]"_s;
const QString kTotalsHeight = u"0.7"_s;
const QString kOnLastPage = u"10"_s;

// A heading of one layer would be 0.6 cm high and is raised to 1; two layers make 1.2. A
// "head-height" in the source replaces the result.
constexpr double kHeadLayerCm = 0.6;
constexpr double kLowestHeadCm = 1;

QString Key(QStringView key, const QString& value)
{
    // Key(u"ID", 101) gives "[ID^101]".
    return u"[%1^%2]"_s.arg(key, value);
}

QString Key(QStringView key, int value)
{
    return Key(key, QString::number(value));
}

QString Required(const XmlElement& element, QStringView attribute)
{
    if (!element.HasAttribute(attribute))
        throw Error(u"<%1> needs the attribute \"%2\""_s.arg(element.Name(), attribute));
    return element.Attribute(attribute);
}

/// In the units of the columns' widths.
double WidthOf(const XmlElement& element)
{
    if (element.Name() == u"column")
        return StrToFloat(Required(element, u"width"));
    double width = 0;
    // Other children, such as notes on the query, have no width. A column of 3 beside a group of
    // two columns of 2 makes 7.
    for (const XmlElement& child : element.Children())
        width += child.Name() == u"column" || child.Name() == u"group" ? WidthOf(child) : 0;
    return width;
}

int LayersOf(const XmlElement& element)
{
    // Plain columns make one layer, a group of columns two, and a group within a group three.
    int layers = 1;
    for (const XmlElement* group : element.ChildrenNamed(u"group"))
        layers = std::max(layers, LayersOf(*group) + 1);
    return layers;
}

/// One SELECT, put together from the values that are shown.
struct Query
{
    XmlElement* element = nullptr;
    // `with` is empty if there is no WITH clause. `from` has to bring its own FROM keyword, as
    // Text() adds none.
    QString with;
    QStringList values;
    QString from;
    /// For a data view of the program: its columns in order, each with its field's ID and data type.
    struct ViewColumn
    {
        QString name;
        int id;
        QString type;
    };
    std::vector<ViewColumn> viewColumns;
    bool IsView() const { return !viewColumns.empty(); }

    QString Text() const
    {
        const QString prefix = with.isEmpty() ? QString() : u"WITH RECURSIVE "_s + with;
        // simplified() turns each run of white space into one space, inside quoted SQL strings
        // too, and joins the lines, so the SQL can't use "--" comments. The three parts go in by
        // one arg call, which leaves a "%1" within the SQL alone.
        return u"%1 SELECT %2 %3"_s.arg(prefix, values.join(u", "), from).simplified();
    }
};

// Good for one report: Compile moves the document out, and the numbering isn't reset. `kinds` is
// kept by reference and must outlive the object.
class Compiler
{
public:
    Compiler(const QString& name, const XmlElement& kinds)
        : m_kinds(kinds)
    {
        m_document.Root().SetAttribute(u"名称"_s, name);
    }

    XmlDocument Compile(const XmlElement& parts)
    {
        // Read before everything else, wherever they stand, so that a section can name a field of
        // a query that comes after it. Several <head> or <rows> parts add to the same query.
        for (const XmlElement* head : parts.ChildrenNamed(u"head"))
            ReadQuery(m_head, u"帐单查询对象"_s, *head);
        for (const XmlElement* rows : parts.ChildrenNamed(u"rows"))
            ReadQuery(m_rows, u"流水查询对象"_s, *rows);
        for (const XmlElement& part : parts.Children()) {
            if (part.Name() == u"table")
                AddTable(part);
            else if (part.Name() != u"head" && part.Name() != u"rows")
                MergeSection(part);
        }
        // A table column may change the type of a view's column, so these items wait until all
        // tables are done.
        for (const Query& view : m_views)
            WriteViewFields(view);
        // The SELECT is complete only now, since each table column appends its value. A query
        // without an element was never used, or was replaced by data views.
        for (const Query* query : {&m_head, &m_rows}) {
            if (query->element)
                query->element->SetAttribute(u"SQL语句"_s, query->Text());
        }
        return std::move(m_document);
    }

private:
    // What an item needs to show a field: its number and the display settings of its kind.
    struct Field
    {
        int id;
        QString style;
    };

    // One box of the totals row. Without a sum it is drawn empty, to carry on the ruling.
    struct TotalCell
    {
        QString across;
        std::optional<Field> sum;
    };

    struct Table
    {
        double width;
        int layers;
        bool small;
        double done = 0; // the width of the columns so far
        // The left edge of the first column with a sum. The label of the totals row fills the
        // space before it; without a value the table has no totals.
        std::optional<double> firstSum;
        QStringList wrapped;           // field IDs
        std::vector<TotalCell> totals; // from the first sum on

        QString Across(double from, double to) const
        {
            // Positions are percentages of the table's width: in a table 8 wide, the edges 2 and 4
            // give "25|50".
            const auto percent = [this](double edge) { return QString::number(edge * 100 / width, 'g', 6); };
            return Key(u"左右位置", percent(from) + u'|' + percent(to));
        }
    };

    XmlElement& Section(const QString& name)
    {
        // Sections appear in the order of their first use, and later uses add to the same element.
        XmlElement* section = m_document.Root().FindChild(name);
        return section ? *section : m_document.Root().AddChild(name);
    }

    void AddItem(const QString& section, const QString& element, const QString& text)
    {
        Section(section).AddChild(element).SetAttribute(kContent, text);
    }

    const XmlElement& KindOf(const XmlElement& element) const
    {
        // An element without "kind" is of the kind "text", which must therefore be among the
        // common parts as well.
        const QString name = element.Attribute(u"kind", u"text"_s);
        for (const XmlElement* kind : m_kinds.ChildrenNamed(u"kind")) {
            if (kind->Attribute(u"name") == name)
                return *kind;
        }
        throw Error(u"there is no kind \"%1\""_s.arg(name));
    }

    QString StyleOf(const XmlElement& element) const { return KindOf(element).Attribute(u"show"); }

    int AddField(Query& query, const XmlElement& source, const QString& name, const QString& value)
    {
        // For a view, `value` is the name of a column that already has its number, so nothing is
        // added.
        if (query.IsView())
            return UseViewColumn(query, source, value);
        if (!query.element)
            throw Error(u"\"%1\" has no query"_s.arg(name));
        const int id = source.HasAttribute(u"id") ? StrToInt(source.Attribute(u"id")) : ++m_lastID;
        QString text = Key(u"名称", name) + Key(u"ID", id) + Key(u"数据类型", KindOf(source).Attribute(u"type"));
        // A key of the head query is also marked as its main field.
        if (source.HasAttribute(u"key"))
            text += &query == &m_head ? u"[ID字段^T][主字段^T]"_s : u"[ID字段^T]"_s;
        // The item and the SELECT value are added together, which keeps the fields in the same
        // order as the columns of the result.
        query.element->AddChild(u"指标对象"_s).SetAttribute(kContent, text);
        query.values.append(value);
        return id;
    }

    /// The columns of a data view in order: those that the source lists, else those of the program's view with that
    /// number, as a <view> of the common parts names them.
    QStringList ColumnsOfView(const XmlElement& source) const
    {
        if (source.HasAttribute(u"columns"))
            return source.Attribute(u"columns").simplified().split(u' ');
        const QString number = Required(source, u"view");
        for (const XmlElement* view : m_kinds.ChildrenNamed(u"view")) {
            // Splitting compares whole numbers: "3 14" lists view 14 but not view 1. It also lets
            // the names run over several lines.
            if (view->Attribute(u"numbers").simplified().split(u' ').contains(number))
                return Required(*view, u"columns").simplified().split(u' ');
        }
        throw Error(u"no <view> names the columns of data view %1"_s.arg(number));
    }

    /// A data view fills its fields by position, so each of its columns up to the last one shown gets a field. A stream
    /// may read several views, each filling the fields after those of the one before.
    void ReadView(const QString& elementName, const XmlElement& source)
    {
        Query& query = m_views.emplace_back();
        // Table columns are looked up in this one view. If a report reads several for its rows,
        // the last one counts.
        if (elementName == u"流水DATASET对象")
            m_rowsView = &query;
        query.element = &Section(u"DATASET信息"_s).AddChild(elementName);
        query.element->SetAttribute(u"ID"_s, Required(source, u"view"));
        query.element->SetAttribute(u"DATASET类型"_s, u"0"_s);
        // The type is provisional: it comes from the kind of the source until a field or table
        // column that shows the column sets its own.
        for (const QString& column : ColumnsOfView(source))
            query.viewColumns.push_back({column, ++m_lastID, KindOf(source).Attribute(u"type")});
        for (const XmlElement* field : source.ChildrenNamed(u"field")) {
            const QString name = Required(*field, u"name");
            m_fields.insert(name, {UseViewColumn(query, *field, Required(*field, u"value")), StyleOf(*field)});
        }
    }

    int UseViewColumn(Query& query, const XmlElement& source, const QString& column)
    {
        const auto found = std::ranges::find(query.viewColumns, column, &Query::ViewColumn::name);
        if (found == query.viewColumns.end())
            throw Error(u"the view lists no column \"%1\""_s.arg(column));
        // All uses of a column share its number, and the last use decides its type.
        found->type = KindOf(source).Attribute(u"type");
        return found->id;
    }

    void WriteViewFields(const Query& query)
    {
        for (const Query::ViewColumn& column : query.viewColumns) {
            query.element->AddChild(u"指标对象"_s)
                .SetAttribute(kContent,
                              Key(u"名称", column.name) + Key(u"ID", column.id) + Key(u"数据类型", column.type));
        }
    }

    void ReadQuery(Query& query, const QString& elementName, const XmlElement& source)
    {
        if (source.HasAttribute(u"view")) {
            ReadView(elementName == u"帐单查询对象" ? u"帐单DATASET对象"_s : u"流水DATASET对象"_s, source);
            return;
        }
        if (!query.element)
            query.element = &Section(u"查询语句"_s).AddChild(elementName);
        // The earlier text is the fallback, so a report may replace the WITH or FROM of its frame,
        // or leave it out to keep it. Fields add up instead.
        query.with = source.ChildText(u"with", query.with);
        query.from = source.ChildText(u"from", query.from);
        for (const XmlElement* field : source.ChildrenNamed(u"field")) {
            const QString name = Required(*field, u"name");
            m_fields.insert(name, {AddField(query, *field, name, Required(*field, u"value")), StyleOf(*field)});
        }
    }

    void AddTable(const XmlElement& source)
    {
        // Width and layers are needed for the whole table before its first column, whose position
        // and height are worked out from them.
        Table table{.width = WidthOf(source), .layers = LayersOf(source), .small = source.HasAttribute(u"small")};
        const QString rowHeight = source.Attribute(u"row-height", u"0.6"_s);
        Section(u"栏头信息"_s)
            .SetAttribute(u"高度"_s, source.Attribute(u"head-height",
                                                      FloatToStr(std::max(kLowestHeadCm, table.layers * kHeadLayerCm))))
            .SetAttribute(u"层数"_s, QString::number(table.layers));
        XmlElement& flow = Section(u"流水显示对象信息"_s).SetAttribute(u"层高"_s, rowHeight);
        AddColumns(table, source, 1);

        // Only known once the columns have been added.
        if (!table.wrapped.isEmpty())
            flow.SetAttribute(u"行高自动调整"_s, u"T"_s).SetAttribute(u"调整判断指标"_s, table.wrapped.join(u','));
        // "total" is required only if some column has a sum.
        if (!table.firstSum)
            return;
        if (table.small)
            AddSmallTotals(table, Required(source, u"total"));
        else
            AddTotalsBand(table, Required(source, u"total"),
                          source.HasAttribute(u"per-head") ? kHeadTotal : kGrandTotal);
    }

    void AddTotalsBand(const Table& table, const QString& label, const QString& kind)
    {
        Section(u"合计信息"_s).SetAttribute(u"高度"_s, kTotalsHeight).SetAttribute(u"层数"_s, u"1"_s);
        const auto add = [&](const QString& text) {
            AddItem(u"合计信息"_s, u"合计"_s, Key(u"ID", ++m_lastID) + kind + kOnlyLayer + kUsualFont + text + kRuled);
        };
        // In a table with widths 3, 2 and 5 and a sum in the second column, the label takes 0 to
        // 30 percent, the sum 30 to 50, and an empty box 50 to 100.
        add(Key(u"名称", label) + table.Across(0, *table.firstSum));
        for (const TotalCell& cell : table.totals)
            add(cell.across + (cell.sum ? Key(u"指标ID", cell.sum->id) + cell.sum->style : QString()));
    }

    /// Only a display object can keep its font against the print settings. So formulas add the columns up, and an area
    /// of the last page shows the results.
    void AddSmallTotals(const Table& table, const QString& label)
    {
        XmlElement& area = Section(u"活动区域信息"_s).AddChild(u"区域"_s);
        area.SetAttribute(u"名称"_s, u"合计行"_s).SetAttribute(u"类型"_s, kOnLastPage);
        area.SetAttribute(u"下接壤区域"_s, u"合计"_s)
            .SetAttribute(u"高度"_s, kTotalsHeight)
            .SetAttribute(u"层数"_s, u"1"_s);
        const auto addBox = [&](const QString& text) {
            area.AddChild(u"表栏"_s).SetAttribute(kContent,
                                                  Key(u"ID", ++m_lastID) + kOnlyLayer + kUsualFont + text + kRuled);
            // Still the number given to the box just added, as `text` was put together before the
            // counter moved.
            return m_lastID;
        };
        addBox(Key(kContent, label) + table.Across(0, *table.firstSum));
        for (const TotalCell& cell : table.totals) {
            // Boxes over a sum are kept out of the workbook; the label and the empty boxes are
            // not.
            const int box = addBox(cell.across + (cell.sum ? kNotInWorkbook : QString()));
            if (!cell.sum)
                continue;
            // Each sum takes three linked items: a number field, a formula that adds to it, and a
            // display object that puts it in the box. For field 104 and total 120 the formula is
            // sum(f(104),f(120)).
            const int total = ++m_lastID;
            AddItem(u"独立字段信息"_s, u"指标对象"_s, Key(u"ID", total) + kRealNumbers);
            AddItem(u"计算式信息"_s, u"计算式"_s, Key(u"表达式", u"sum(f(%1),f(%2))"_s.arg(cell.sum->id).arg(total)));
            AddItem(u"帐单显示对象信息"_s, u"显示对象"_s,
                    Key(u"指标ID", total) + Key(u"表栏ID", box) + kSmallFont + cell.sum->style + kRuled);
        }
    }

    void AddColumns(Table& table, const XmlElement& parent, int layer)
    {
        for (const XmlElement& child : parent.Children()) {
            const bool isGroup = child.Name() == u"group";
            // Only AddColumn moves table.done on, so a group starts at the same edge as its first
            // column.
            const QString across = table.Across(table.done, table.done + WidthOf(child));
            const int id = ++m_lastID;
            // The layer key holds the first layer and how many it spans. A group takes one, and a
            // column reaches down to the lowest: with three layers, a column at the top gets "1|3"
            // and one inside a group "2|2".
            AddItem(u"栏头信息"_s, u"栏头信息"_s,
                    Key(u"ID", id) + Key(kContent, Required(child, u"title")) + kUsualFont +
                        Key(u"上下层", u"%1|%2"_s.arg(layer).arg(isGroup ? 1 : table.layers - layer + 1)) + across +
                        kRuled);
            if (isGroup)
                AddColumns(table, child, layer + 1);
            else
                AddColumn(table, child, id, across);
        }
    }

    void AddColumn(Table& table, const XmlElement& column, int columnID, const QString& across)
    {
        // The heading keeps its "|", the field's name does not: "Unit|price" becomes "Unitprice".
        const QString name = column.Attribute(u"title").remove(u'|');
        Query& rows = m_rowsView ? *m_rowsView : m_rows;
        const int field = AddField(rows, column, name, Required(column, u"value"));
        AddItem(u"流水显示对象信息"_s, u"显示对象"_s,
                Key(u"指标ID", field) + Key(u"表栏ID", columnID) + (table.small ? kSmallFont : kUsualFont) +
                    StyleOf(column) + kRuled + column.Attribute(u"show"));
        if (KindOf(column).HasAttribute(u"wraps"))
            table.wrapped.append(QString::number(field));

        if (column.HasAttribute(u"sum")) {
            // Keeps the edge of the first sum. table.done is still this column's left edge here,
            // so it must not be moved on before the end.
            table.firstSum = table.firstSum.value_or(table.done);
            // In a data view, "sum" has to name another column of the view; in a query it is an
            // SQL expression.
            const int summed = AddField(rows, column, name + u"合计"_s, column.Attribute(u"sum"));
            table.totals.push_back({across, Field{summed, StyleOf(column)}});
        } else if (table.firstSum) {
            // Columns before the first sum get no box, since the label covers them.
            table.totals.push_back({across});
        }
        table.done += WidthOf(column);
    }

    void MergeSection(const XmlElement& source)
    {
        XmlElement& section = Section(source.Name());
        // Attributes given later replace earlier ones, while items are added to those already
        // there.
        for (const XmlAttribute& attribute : source.Attributes())
            section.SetAttribute(attribute.name, attribute.value);
        for (const XmlElement& item : source.Children())
            BindField(section.AddCopy(item));
    }

    void BindField(XmlElement& item) const
    {
        if (!item.HasAttribute(u"field"))
            return;
        const auto field = m_fields.constFind(item.Attribute(u"field"));
        if (field == m_fields.cend())
            throw Error(u"there is no field \"%1\""_s.arg(item.Attribute(u"field")));
        // The field's number and style go in front of the item's own settings. "field" is meant
        // for this compiler alone, so it is removed.
        item.SetAttribute(kContent, Key(u"指标ID", field->id) + field->style + item.Attribute(kContent));
        item.RemoveAttribute(u"field");
    }

    const XmlElement& m_kinds;
    XmlDocument m_document{u"报表"_s};
    Query m_head;
    Query m_rows;
    std::deque<Query> m_views; // a deque, since fields point into its queries
    Query* m_rowsView = nullptr;
    QHash<QString, Field> m_fields;
    int m_lastID = 100; // those below are left to the items that a source writes out
};

} // namespace

XmlDocument CompileReport(const QString& name, const XmlElement& parts, const XmlElement& kinds)
{
    // A new Compiler for each report makes the numbers start from 101 again.
    return Compiler(name, kinds).Compile(parts);
}

} // namespace kovalt::datatool
