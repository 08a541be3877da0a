/*
 * Keeps a report model in step with the XML or INI text it was read from. A load fills the model
 * and, for XML, a table of elements in which each item's Element is an index. Setters change the
 * model where it holds the value and then pass the text to Source, while the Write functions
 * serialise an item the caller has already changed. Source does nothing for a form that is not
 * loaded, so the same calls work for XML, INI and an empty document.
 */
#include "reporting/engine/template/template_document.h"

#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/xml.h"
#include "reporting/engine/template/template_readers.h"

namespace kovalt {
namespace {

// A section of the XML form, and the name that new elements get in it.
struct ItemSection
{
    QStringView name;
    QStringView itemName;
};

ItemSection HeadSection(BandEnd which)
{
    return which == BandEnd::Head ? ItemSection{u"表头信息", u"表头信息"} : ItemSection{u"表尾信息", u"表尾信息"};
}

[[noreturn]] void ThrowDamaged(const Error& cause)
{
    throw FileError(u"报表模板有错误：%1"_s.arg(cause.Message()));
}

// Keys are the part's name plus a suffix, such as 表正文_字体 in section 页面. The font comes in by
// value, so whatever is not set here keeps the item's own setting.
TFontRec WithSettings(TFontRec font, const IniFile& settings, const QString& part)
{
    constexpr QStringView kSection = u"页面";
    constexpr double kDefaultPoints = 9;
    const auto integer = [&](const QString& key) { return settings.ReadInteger(kSection, part + key); };
    font.Name = settings.ReadString(kSection, part + u"_字体"_s, u"宋体"_s);
    // Points become pixels at 96 to the inch, 4/3 pixel per point: the default 9 gives 12, and
    // 10.5 gives 14.
    font.Height = NearestPixel(settings.ReadFloat(kSection, part + u"_字体大小"_s, kDefaultPoints) * 4 / 3);
    font.Weight = integer(u"_字体粗"_s) == 1 ? TFontRec::kBoldWeight : TFontRec::kNormalWeight;
    font.Italic = integer(u"_字体斜"_s);
    font.Underline = integer(u"_字体下滑线"_s);
    return font;
}

} // namespace

// The text that the model was read from: XML, INI or, before a load, neither.
struct TemplateDocument::Source
{
    std::optional<XmlDocument> xml;
    std::vector<XmlElement*> elements; // by TemplateItem::Element; null once removed
    std::optional<IniFile> ini;

    // Null for an item that never had an element and for one whose element was removed. The upper
    // bound also covers items that outlive FreeDocument, when their old index points past the
    // emptied table.
    XmlElement* ElementOf(const TemplateItem& item) const
    {
        return item.Element >= 0 && item.Element < std::ssize(elements) ? elements[item.Element] : nullptr;
    }

    void SetAttribute(QStringView section, const QString& name, const QString& value)
    {
        if (xml)
            TemplateSection(xml->Root(), section.toString()).SetAttribute(name, value);
    }

    // An INI file is saved within the call, whereas XML changes stay in memory until SaveToStream
    // or SaveToFile.
    void SetPageValue(const QString& name, const QString& value)
    {
        SetAttribute(u"主表信息", name, value);
        if (ini) {
            ini->WriteString(u"主表信息", name, value);
            ini->Save();
        }
    }

    void SetBand(QStringView section, int layers, double height)
    {
        SetAttribute(section, u"高度"_s, RealText(height));
        SetAttribute(section, u"层数"_s, QString::number(layers));
    }

    template <typename Item>
    void Write(ReportTemplate& model, Item& item, ItemSection section)
    {
        if (!xml)
            return;
        // A new item gets the next free slot: with 5 elements its index becomes 5. The index is
        // stored in the item itself, so callers must pass the model's own item. Through a copy the
        // index would be lost and the next write would add a second element.
        if (!ElementOf(item)) {
            item.Element = static_cast<int>(elements.size());
            elements.push_back(
                &TemplateSection(xml->Root(), section.name.toString()).AddChild(section.itemName.toString()));
        }
        ElementOf(item)->SetAttribute(u"内容"_s, WriteItemText(ItemKeyTable(model).KeysOf(item)));
    }

    // Without XML the model keeps its items too.
    template <typename Item, typename Predicate>
    void DeleteIf(std::list<Item>& items, Predicate matches)
    {
        if (!xml)
            return;
        // Elements go first, because the items hold the only indexes to them. The slot is set to
        // null rather than erased, since erasing would shift the index of every later item.
        for (const Item& item : items) {
            if (XmlElement* element = matches(item) ? ElementOf(item) : nullptr) {
                element->Parent()->RemoveChild(*element);
                elements[item.Element] = nullptr;
            }
        }
        items.remove_if(matches);
    }

    template <typename Item>
    void Delete(std::list<Item>& items, const Item& item)
    {
        // Matches by address, so an equal item elsewhere in the list stays and a copy of an item
        // deletes nothing. The address is captured by value because the item itself is destroyed
        // during the removal.
        DeleteIf(items, [address = &item](const Item& other) { return &other == address; });
    }
};

TemplateDocument::TemplateDocument()
    : m_source(std::make_unique<Source>())
{
}

// Defined here because unique_ptr needs the complete Source to destroy it.
TemplateDocument::~TemplateDocument() = default;

void TemplateDocument::LoadFromStream(const QByteArray& xml, const NarrowFontHook& narrowFont)
{
    ClearModel();
    try {
        // Filled in a local and moved in only after the whole read succeeds, so a failure leaves
        // both the model and the source as ClearModel left them.
        Source source{.xml = XmlDocument::Parse(xml)};
        m_model = ReadXmlTemplate(source.xml->Root(), source.elements, narrowFont);
        *m_source = std::move(source);
    } catch (const Error& error) {
        ThrowDamaged(error);
    }
}

void TemplateDocument::LoadFromFile(const QString& fileName, TemplateForm form, const NarrowFontHook& narrowFont)
{
    ClearModel();
    // Read for either form: to the ini reader a missing file is merely an empty one.
    const QByteArray content = ReadFile(fileName);
    if (form == TemplateForm::Xml) {
        // Stays outside the try below, since LoadFromStream already wraps its errors and a second
        // pass would wrap the message twice.
        LoadFromStream(content, narrowFont);
        return;
    }
    try {
        IniFile ini(fileName);
        m_model = ReadIniTemplate(ini, narrowFont);
        m_source->ini = std::move(ini);
    } catch (const Error& error) {
        ThrowDamaged(error);
    }
}

QByteArray TemplateDocument::SaveToStream() const
{
    return m_source->xml ? m_source->xml->ToBytes() : QByteArray();
}

void TemplateDocument::SaveToFile(const QString& fileName) const
{
    if (m_source->xml)
        m_source->xml->Save(fileName);
}

// Drops only the text. The model stays, and later setters change it alone.
void TemplateDocument::FreeDocument()
{
    *m_source = {};
}

void TemplateDocument::ClearModel()
{
    FreeDocument();
    m_model = ReportTemplate();
}

void TemplateDocument::SetPaperName(const QString& name)
{
    // The model comes first because PageInfoText builds the whole 页面信息 value from it, and the
    // orientation shares that value.
    m_model.Page.PaperName = name;
    m_source->SetPageValue(u"页面信息"_s, PageInfoText(m_model.Page));
}

void TemplateDocument::SetPaperOrientation(const QString& text)
{
    m_model.Page.OrientationText = text;
    m_source->SetPageValue(u"页面信息"_s, PageInfoText(m_model.Page));
}

void TemplateDocument::SetMargin(MarginSide side, double value)
{
    // at() throws std::out_of_range for a side without a margin, before anything is written. All
    // margins share one value, so the text is built anew from the page.
    m_model.Page.Margins.at(static_cast<size_t>(side)) = value;
    m_source->SetPageValue(u"页边距"_s, MarginsText(m_model.Page));
}

void TemplateDocument::SetFlowRowHeight(const QString& text)
{
    m_model.Flow.RowHeightText = text;
    m_source->SetAttribute(u"流水显示对象信息", u"层高"_s, text);
}

void TemplateDocument::SetTitleBandHeight(int layers, double height)
{
    // Only the document takes the new height; the model's title band is left alone until the next
    // load.
    m_source->SetBand(u"表题信息", layers, height);
}

void TemplateDocument::SetTotalBandHeight(int layers, double height)
{
    m_model.TotalBand.Rows = layers;
    m_model.TotalBand.Height = height;
    m_source->SetBand(u"合计信息", layers, height);
}

void TemplateDocument::SetHeadBandHeight(BandEnd which, int layers, double height)
{
    m_source->SetBand(HeadSection(which).name, layers, height);
}

void TemplateDocument::WriteDisplaySettings()
{
    m_source->SetAttribute(u"主表信息", u"显示调整参数"_s,
                           WriteItemText(ItemKeyTable(m_model).KeysOf(m_model.Display)));
}

void TemplateDocument::WriteTitleItem(TTitleRec& item)
{
    m_source->Write(m_model, item, {u"表题信息", u"表题"});
}

void TemplateDocument::WriteHeadItem(BandEnd which, THeadRec& item)
{
    m_source->Write(m_model, item, HeadSection(which));
}

void TemplateDocument::WriteColumnItem(BandEnd which, TColumnRec& item)
{
    const QStringView name = which == BandEnd::Head ? u"栏头信息" : u"栏尾信息";
    m_source->Write(m_model, item, {name, name});
}

void TemplateDocument::WriteTotalItem(TSumRec& item)
{
    m_source->Write(m_model, item, {u"合计信息", u"合计"});
}

void TemplateDocument::WriteFlowDisplayObject(TContentRec& item)
{
    m_source->Write(m_model, item, {u"流水显示对象信息", u"显示对象"});
}

void TemplateDocument::WriteBillDisplayObject(TContentRec& item)
{
    m_source->Write(m_model, item, {u"帐单显示对象信息", u"显示对象"});
}

void TemplateDocument::WriteCrossField(TCrossContentRec& item)
{
    m_source->Write(m_model, item, {u"交叉字段信息", u"显示对象"});
}

void TemplateDocument::WritePageNoItem(TPageRec& item)
{
    m_source->Write(m_model, item, {u"页码信息", u"页码"});
}

void TemplateDocument::WriteGraphicItem(TPicRec& item)
{
    m_source->Write(m_model, item, {u"图形信息", u"图形对象"});
}

void TemplateDocument::WriteParameterItem(TParamRec& item)
{
    m_source->Write(m_model, item, {u"独立参数信息", u"参数对象"});
}

void TemplateDocument::WriteActiveAreaItem(const AreaObject& object)
{
    // The object is const and the lambda works on a copy, so an index given to a new element would
    // be lost. Objects without an element are therefore skipped, which also means that Write never
    // uses the empty section name.
    const auto rewrite = [this](auto item) {
        if (m_source->ElementOf(item))
            m_source->Write(m_model, item, {});
    };
    if (const auto* text = std::get_if<TTextRec>(&object))
        rewrite(*text);
    else if (const auto* column = std::get_if<TColumnRec>(&object))
        rewrite(*column);
}

void TemplateDocument::DeleteTitleItem(const TTitleRec& item)
{
    m_source->Delete(m_model.Titles, item);
}

void TemplateDocument::DeleteHeadItem(BandEnd which, const THeadRec& item)
{
    m_source->Delete(m_model.HeadItemsAt(which), item);
}

void TemplateDocument::DeletePageNoItem(const TPageRec& item)
{
    m_source->Delete(m_model.PageNumbers, item);
}

void TemplateDocument::DeleteGraphicItem(const TPicRec& item)
{
    m_source->Delete(m_model.Pictures, item);
}

void TemplateDocument::DeleteTotalItemsOfType(TotalKind kind)
{
    m_source->DeleteIf(m_model.Totals, [kind](const TSumRec& item) { return item.Kind == kind; });
}

// Changes the model only. The document keeps the old fonts until the items are handed to their
// Write functions.
void TemplateDocument::ApplyFontSettings(const IniFile& settings)
{
    const QString body = u"表正文"_s;
    const QString totals = u"表合计"_s;
    const auto apply = [&settings](auto& items, const QString& part) {
        for (PlacedItem& item : items)
            item.Font = WithSettings(item.Font, settings, part);
    };
    // Contents marked Fixed keep the font of the template.
    const auto applyUnlessFixed = [&](TContentRec& item) {
        if (!item.Fixed)
            item.Font = WithSettings(item.Font, settings, body);
    };
    if (TTitleRec* title = m_model.FindTitleByID(ReportTemplate::kMainTitleID))
        title->Font = WithSettings(title->Font, settings, u"表标题"_s);
    apply(m_model.HeadItems, u"表眉/表脚"_s);
    apply(m_model.TailItems, u"表眉/表脚"_s);
    apply(m_model.ColumnHeads, u"列标题"_s);
    apply(m_model.ColumnFeet, u"列标题"_s);
    apply(m_model.Totals, totals);
    std::ranges::for_each(m_model.FlowContents, applyUnlessFixed);
    std::ranges::for_each(m_model.BillContents, applyUnlessFixed);
    std::ranges::for_each(m_model.CrossItems, applyUnlessFixed, &TCrossContentRec::Content);
    for (TActiveAreaRec& area : m_model.ActiveAreas) {
        // Column objects inside an area match neither branch and keep their fonts.
        for (AreaObject& object : area.Objects) {
            if (auto* text = std::get_if<TTextRec>(&object))
                text->Font = WithSettings(text->Font, settings, body);
            else if (auto* total = std::get_if<TSumRec>(&object))
                total->Font = WithSettings(total->Font, settings, totals);
        }
    }
}

} // namespace kovalt
