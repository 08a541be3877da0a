/*
 * Builds a report model from the element tree of an XML template. XmlTemplateReader walks the
 * sections in a fixed order, passes their items to an ItemReader and places strips and flow area
 * itself. Every element that becomes an item source is also appended to the caller's element
 * table, whose indexes later let the document rewrite or remove it. Sections that are absent are
 * added empty to the tree, so the rest of the code never has to test for them.
 */
#include "platform/number_format.h"
#include "platform/xml.h"
#include "reporting/engine/data/number_text.h"
#include "reporting/engine/template/template_readers.h"
#include "reporting/engine/template/template_words.h"

namespace kovalt {
namespace {

// The result refers to the element and must not outlive it.
SectionValues ValuesOf(const XmlElement& element)
{
    return [&element](QStringView key) { return element.Attribute(key); };
}

// The fallback covers only an empty attribute; any other text goes to StrToInt.
int IntegerOr(const XmlElement& element, QStringView attribute, int fallback)
{
    const QString text = element.Attribute(attribute);
    return text.isEmpty() ? fallback : StrToInt(text);
}

// Reads the sections in an order in which everything an item refers to, or is placed against, is already there.
class XmlTemplateReader
{
public:
    XmlTemplateReader(ReportTemplate& report, XmlElement& root, std::vector<XmlElement*>& elements,
                      const NarrowFontHook& narrowFont)
        : m_report(report)
        , m_root(root)
        , m_elements(elements)
        , m_items(report, narrowFont)
    {
    }

    void Read()
    {
        // Comes first because the steps below convert lengths with the page's PixelsPerUnit and
        // place things inside its Content.
        ReadMainTable(m_report, ValuesOf(Section(u"主表信息"_s)), TemplateForm::Xml);
        // A name on the root wins over one from the main table, but an empty one does not erase
        // it.
        if (const QString name = m_root.Attribute(u"名称"); !name.isEmpty())
            m_report.Name = name;
        m_items.ReadParams(ItemsOf(Section(u"独立参数信息"_s)));
        m_items.ReadFields(ItemsOf(Section(u"独立字段信息"_s)));
        ReadQueries();
        ReadDatasets();
        // Strips take width away from the page content, so they come before the bands and the flow
        // area that are fitted into what remains.
        ReadVerticalColumns();
        for (XmlElement& area : Section(u"活动区域信息"_s).Children())
            ReadActiveArea(area);
        // Active areas are already read here, as ReadBands needs their heights. The second
        // argument, the stem of INI keys, has no use in XML.
        ReadBands(m_report, m_items, TemplateForm::Xml, [this](const QString& name, const QString&) {
            return BandSource{ValuesOf(Section(name)), ItemsOf(Section(name))};
        });
        m_items.ReadBillContents(ItemsOf(Section(u"帐单显示对象信息"_s)));
        ReadFlow(Section(u"流水显示对象信息"_s));
        m_items.ReadPictures(ItemsOf(Section(u"图形信息"_s)));
        m_items.ReadPageNumbers(ItemsOf(Section(u"页码信息"_s)));
        ReadCrossTab(Section(u"交叉字段信息"_s));
        m_items.ReadCharts(ItemsOf(Section(u"参数图形信息"_s)));
        m_items.ReadFormulas(ItemsOf(Section(u"计算式信息"_s)));
    }

private:
    XmlElement& Section(const QString& name) { return TemplateSection(m_root, name); }

    int Pixels(const XmlElement& element, QStringView attribute) const
    {
        const QString text = element.Attribute(attribute);
        return text.isEmpty() ? 0 : NearestPixel(TextToReal(text) * m_report.Page.PixelsPerUnit);
    }

    ItemSource SourceOf(XmlElement& element)
    {
        // The element is appended before the index is taken, so the index is that of its own slot.
        // Call this once per item, since each call adds a slot.
        m_elements.push_back(&element);
        return {element.Attribute(u"内容"), static_cast<int>(m_elements.size()) - 1};
    }

    // Of all children, or of those with the name.
    ItemSources ItemsOf(XmlElement& parent, QStringView name = {})
    {
        ItemSources sources;
        for (XmlElement& child : parent.Children()) {
            if (name.isEmpty() || child.Name() == name)
                sources.push_back(SourceOf(child));
        }
        return sources;
    }

    // Reads the parameters and fields of a 帐单… or 流水… element and gives its stream; null for any other element.
    ReportStream* ReadStreamItems(XmlElement& element, const QString& kind)
    {
        // The element's name selects the stream: 帐单查询对象 goes to BillData and 流水查询对象 to FlowData.
        // Null tells the caller to skip the element.
        const bool isBill = element.Name() == u"帐单"_s + kind;
        if (!isBill && element.Name() != u"流水"_s + kind)
            return nullptr;
        ReportStream* stream = isBill ? &m_report.BillData : &m_report.FlowData;
        m_items.ReadParams(ItemsOf(element, u"参数对象"), stream);
        m_items.ReadFields(ItemsOf(element, u"指标对象"), stream);
        return stream;
    }

    void ReadQueries()
    {
        for (XmlElement& query : Section(u"查询语句"_s).Children()) {
            if (ReportStream* stream = ReadStreamItems(query, u"查询对象"_s)) {
                // An open mode that is not an integer counts as 0.
                const QString mode = query.Attribute(u"SQL打开方式");
                // In the stored SQL "{" stands for "<", so "a {= 5" is read as "a <= 5".
                stream->Queries.push_back(
                    {IsIntegerText(mode) ? StrToInt(mode) : 0, query.Attribute(u"SQL语句").replace(u'{', u'<')});
            }
        }
    }

    void ReadDatasets()
    {
        for (XmlElement& dataset : Section(u"DATASET信息"_s).Children()) {
            if (ReportStream* stream = ReadStreamItems(dataset, u"DATASET对象"_s)) {
                stream->Datasets.push_back({StrToInt(dataset.Attribute(u"ID")), dataset.Attribute(u"名称"),
                                            StrToInt(dataset.Attribute(u"DATASET类型"))});
            }
        }
    }

    // A second strip counts only directly after the first.
    void ReadVerticalColumns()
    {
        XmlElement& first = Section(u"表竖栏"_s);
        ReadVerticalColumn(first);
        // The predecessor must be the very element read as first, not just one of the same name,
        // so a third strip in a row is ignored.
        for (int index = 1; index < m_root.ChildCount(); ++index) {
            if (&m_root.Child(index - 1) == &first && m_root.Child(index).Name() == first.Name())
                ReadVerticalColumn(m_root.Child(index));
        }
    }

    void ReadVerticalColumn(XmlElement& element)
    {
        ReportRect& content = m_report.Page.Content;
        TVerticalColumn& column = m_report.VerticalColumns.emplace_back();
        const QString side = element.Attribute(u"位置");
        // A strip without a position goes to the right.
        column.AtRight = side.isEmpty() || side == u"右";
        // Without a width the box keeps its initial value and the content is not narrowed.
        if (const int width = Pixels(element, u"宽度"); width != 0) {
            const int left = column.AtRight ? content.Right - width : content.Left;
            column.Box = {left, content.Top + Pixels(element, u"上缩位"), left + width,
                          content.Bottom - Pixels(element, u"下缩位")};
            // Moves the content's edge inwards so that the next strip lies beside this one. With
            // content from 0 to 700, a right strip of 30 takes 670 to 700, and a following one of
            // 20 takes 650 to 670.
            if (column.AtRight)
                content.Right -= width;
            else
                content.Left += width;
        }
        const QString layers = element.Attribute(u"层数");
        const double layerWidth = static_cast<double>(column.Box.Width()) / (layers.isEmpty() ? 1 : LayerCount(layers));
        m_items.ReadVerticalItems(column, layerWidth, ItemsOf(element, u"表竖栏信息"));
    }

    void ReadActiveArea(XmlElement& element)
    {
        TActiveAreaRec& area = m_report.ActiveAreas.emplace_back();
        // Passing the current value as the fallback keeps the default of a new area when the
        // attribute is empty.
        area.ID = IntegerOr(element, u"ID", area.ID);
        area.Name = element.Attribute(u"名称");
        area.Kind = static_cast<ActiveAreaKind>(IntegerOr(element, u"类型", static_cast<int>(area.Kind)));
        area.UpperNeighbour = element.Attribute(u"上接壤区域");
        area.LowerNeighbour = element.Attribute(u"下接壤区域");
        area.Height = TextToReal(element.Attribute(u"高度"));
        area.Rows = LayerCount(element.Attribute(u"层数"));
        // The element's name goes along because an area mixes several kinds of object.
        for (XmlElement& object : element.Children())
            m_items.ReadAreaObject(area, object.Name(), SourceOf(object));
    }

    void ReadFlow(XmlElement& section)
    {
        FlowArea& flow = m_report.Flow;
        PlaceFlowArea(m_report, section.Attribute(u"绝对区域"));
        flow.RowHeightText = section.Attribute(u"层高");
        FitFlowRows(m_report, flow.RowHeightText, TemplateForm::Xml);
        // The judging fields matter only when automatic row height is on; otherwise the list stays
        // empty.
        if (TextToBool(section.Attribute(u"行高自动调整"))) {
            // Empty entries and IDs without a field are passed over, so "3,,7" gives at most two
            // fields. Fields have to be read before this lookup.
            for (const QString& id : section.Attribute(u"调整判断指标").split(u',', Qt::SkipEmptyParts)) {
                if (TFieldRec* field = m_report.FindFieldByID(StrToInt(id)))
                    flow.RowHeightFields.push_back(field);
            }
        }
        m_items.ReadFlowContents(ItemsOf(section, u"显示对象"));
        m_items.ReadGroups(ItemsOf(section, u"分组汇总对象"));
    }

    void ReadCrossTab(XmlElement& section)
    {
        const QString rowHeight = section.Attribute(u"层高");
        // An absent section was just added without children, so it ends here too, and the flow
        // area stays as ReadFlow left it.
        if (section.ChildCount() == 0 || rowHeight.isEmpty())
            return;
        // Places the flow area a second time, with the cross-tab's own row height, which is why
        // this runs after ReadFlow.
        PlaceFlowArea(m_report, {});
        FitFlowRows(m_report, rowHeight, TemplateForm::Xml);
        const auto flag = [&section](QStringView name) { return TextToBool(section.Attribute(name)); };
        const QString minWidthText = section.Attribute(u"最小宽度");
        // Unlike Pixels, this keeps the fraction. The result serves both as the minimum and as the
        // starting column width.
        const double minWidth = minWidthText.isEmpty() ? 0 : TextToReal(minWidthText) * m_report.Page.PixelsPerUnit;
        m_report.CrossTab = {.Present = true,
                             .FitColumns = flag(u"横向调整"),
                             .TotalsAcross = flag(u"横向统计"),
                             .FillAcross = flag(u"横向填充"),
                             .TotalsDown = flag(u"纵向统计"),
                             .FillDown = flag(u"纵向填充"),
                             .OutputType = IntegerOr(section, u"输出类型", 0),
                             .PageOrder = IntegerOr(section, u"显示顺序", 0),
                             .MinColumnWidth = minWidth,
                             .ColumnWidth = minWidth};
        m_items.ReadCrossItems(ItemsOf(section));
    }

    ReportTemplate& m_report;
    XmlElement& m_root;
    std::vector<XmlElement*>& m_elements;
    ItemReader m_items;
};

} // namespace

// Also used by the document when it writes, so an edit can create a section the template lacked.
XmlElement& TemplateSection(XmlElement& root, const QString& name)
{
    XmlElement* section = root.FindChild(name);
    return section ? *section : root.AddChild(name);
}

ReportTemplate ReadXmlTemplate(XmlElement& root, std::vector<XmlElement*>& elements, const NarrowFontHook& narrowFont)
{
    ReportTemplate report;
    // The reader holds references to the report, root and elements, and is gone before the report
    // is returned. If it throws, elements may be partly filled and should be dropped with the
    // tree.
    XmlTemplateReader(report, root, elements, narrowFont).Read();
    return report;
}

} // namespace kovalt
