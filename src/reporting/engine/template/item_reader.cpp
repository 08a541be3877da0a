/*
 * Turns item texts into records and appends them to the lists of the report. ReadItem splits a
 * text into groups, binds a key table to a new record and lets the groups fill it; ReadInto does
 * so for a whole list of sources. The public methods choose the list, the area the items are
 * placed in and the key set. Parameters and fields are also entered by address in their stream.
 * Some lists get a second pass once filled, to offer narrow fonts, fit cross-table columns or turn
 * vertical items upright.
 */
#include "reporting/engine/template/item_reader.h"

#include "platform/errors.h"
#include "reporting/engine/template/template_words.h"

#include <cmath>

namespace kovalt {
namespace {

// Lets a caller pass another key set for the same record type; with the default, Item decides
// which overload of KeysOf is taken.
template <typename Item>
using KeysFunction = ItemKeys (ItemKeyTable::*)(Item&) const;

// What becomes of an item when one of its keys throws: Throw passes the error on with the item's
// text added, Discard drops the item and goes on.
enum class OnBadNumber { Throw, Discard };

// Gives nothing for a text that does not split into groups. An item whose groups end early is
// still returned with what was read so far, except a formula.
template <typename Item>
std::optional<Item> ReadItem(const ItemSource& source, const ItemKeyTable& table, OnBadNumber onBadNumber,
                             KeysFunction<Item> keysOf = &ItemKeyTable::KeysOf)
{
    const std::optional<QStringList> groups = SplitItemGroups(source.text);
    if (!groups)
        return std::nullopt;
    // The keys refer to this local record, so they are built and used up within one expression,
    // before the record is moved out.
    Item item;
    if constexpr (std::derived_from<Item, TemplateItem>)
        item.Element = source.element;
    try {
        // A formula that breaks off is not run in part.
        if (!ReadItemGroups(*groups, (table.*keysOf)(item)) && std::same_as<Item, FormulaItem>)
            return std::nullopt;
    } catch (const Error& error) {
        // One unreadable number costs the whole item here, even if its earlier groups were read
        // well.
        if (onBadNumber == OnBadNumber::Discard)
            return std::nullopt;
        throw Error(u"%1\n%2"_s.arg(error.Message(), source.text));
    }
    return item;
}

template <typename List, typename Item = typename List::value_type>
void ReadInto(List& items, const ItemSources& sources, const ItemKeyTable& table,
              KeysFunction<typename List::value_type> keysOf = &ItemKeyTable::KeysOf)
{
    // Items are appended in source order. When one throws, those before it stay in the list.
    for (const ItemSource& source : sources) {
        if (auto item = ReadItem<Item>(source, table, OnBadNumber::Throw, keysOf))
            items.push_back(std::move(*item));
    }
}

} // namespace

ItemReader::ItemReader(ReportTemplate& report, NarrowFontHook narrowFont)
    : m_report(report)
    , m_narrowFont(std::move(narrowFont))
{
}

ItemKeyTable ItemReader::TableFor(QStringView areaName) const
{
    return ItemKeyTable(m_report, m_report.GetAreaRect(areaName));
}

// Runs only for an item with a resolved field and the narrow option on, so it has to follow the
// reading of the item's keys.
void ItemReader::OfferNarrowFont(BoundItem& item, const TShowInfoRec& show) const
{
    if (m_narrowFont && item.Field && show.Narrow)
        m_narrowFont(item.Font, item.Field->DataType);
}

void ItemReader::ReadParams(const ItemSources& sources, ReportStream* stream)
{
    for (const ItemSource& source : sources) {
        const auto item = ReadItem<TParamRec>(source, ItemKeyTable(m_report), OnBadNumber::Discard);
        if (!item)
            continue;
        // The stream keeps the address of the stored record, not of the local one, so Params must
        // be a container whose elements stay where they are as it grows.
        TParamRec& param = m_report.Params.emplace_back(*item);
        if (stream)
            stream->Params.push_back(&param);
    }
}

void ItemReader::ReadFields(const ItemSources& sources, ReportStream* stream)
{
    for (const ItemSource& source : sources) {
        const auto item = ReadItem<TFieldRec>(source, ItemKeyTable(m_report), OnBadNumber::Discard);
        if (!item)
            continue;
        TFieldRec& field = m_report.Fields.emplace_back(*item);
        // An ID field is listed a second time by address, under master or detail. As with the
        // stream's list, these pointers rely on elements of Fields staying in place.
        if (field.IsIDField)
            (field.IsMaster ? m_report.MasterIDFields : m_report.DetailIDFields).push_back(&field);
        if (stream)
            stream->Fields.push_back(&field);
    }
}

void ItemReader::ReadFormulas(const ItemSources& sources)
{
    for (const ItemSource& source : sources) {
        if (const auto item = ReadItem<FormulaItem>(source, ItemKeyTable(m_report), OnBadNumber::Discard))
            m_report.Formulas.push_back(*item);
    }
}

void ItemReader::ReadTitles(const ItemSources& sources)
{
    ReadInto(m_report.Titles, sources, TableFor(u"表题"));
}

void ItemReader::ReadHeads(BandEnd which, const ItemSources& sources)
{
    // Heads and tails share a record type but not a key set, so the tail has to name TailKeysOf;
    // the default would read it with the keys of a head.
    if (which == BandEnd::Head)
        ReadInto(m_report.HeadItems, sources, TableFor(u"表头"));
    else
        ReadInto(m_report.TailItems, sources, TableFor(u"表尾"), &ItemKeyTable::TailKeysOf);
}

void ItemReader::ReadColumns(BandEnd which, const ItemSources& sources)
{
    if (which == BandEnd::Head)
        ReadInto(m_report.ColumnHeads, sources, TableFor(u"栏头"));
    else
        ReadInto(m_report.ColumnFeet, sources, TableFor(u"栏尾"));
}

void ItemReader::ReadTotals(const ItemSources& sources)
{
    ReadInto(m_report.Totals, sources, TableFor(u"合计"));
    // Runs over the list after it is filled, so the hook is given the font of the stored item and
    // not of a temporary one.
    for (TSumRec& item : m_report.Totals)
        OfferNarrowFont(item, item.ShowInfo);
}

void ItemReader::ReadBillContents(const ItemSources& sources)
{
    ReadInto(m_report.BillContents, sources, ItemKeyTable(m_report));
}

void ItemReader::ReadFlowContents(const ItemSources& sources)
{
    ReadInto(m_report.FlowContents, sources, ItemKeyTable(m_report));
    for (TContentRec& item : m_report.FlowContents)
        OfferNarrowFont(item, item.ShowInfo);
}

void ItemReader::ReadGroups(const ItemSources& sources)
{
    ReadInto(m_report.Groups, sources, TableFor(u"流水"));
}

void ItemReader::ReadPictures(const ItemSources& sources)
{
    ReadInto(m_report.Pictures, sources, ItemKeyTable(m_report));
}

void ItemReader::ReadPageNumbers(const ItemSources& sources)
{
    ReadInto(m_report.PageNumbers, sources, ItemKeyTable(m_report));
}

void ItemReader::ReadCharts(const ItemSources& sources)
{
    ReadInto(m_report.Charts, sources, ItemKeyTable(m_report));
}

void ItemReader::ReadCrossItems(const ItemSources& sources)
{
    ReadInto(m_report.CrossItems, sources, ItemKeyTable(m_report));
    for (TCrossContentRec& item : m_report.CrossItems) {
        OfferNarrowFont(item.Content, item.Content.ShowInfo);
        // Only cells with a resolved column set the cross-table widths. With several such cells,
        // the last one decides.
        if (item.Kind == CrossKind::Cell && item.Content.Column)
            FitCrossColumns(*item.Content.Column);
    }
}

// Divides the column into as many equal parts as the minimum width allows. With a column 500 wide
// and a minimum of 80, 500 / 80 = 6.25 gives 6 columns, each 500 / 6 wide.
void ItemReader::FitCrossColumns(const TColumnRec& column)
{
    CrossTabSettings& cross = m_report.CrossTab;
    const double width = column.Rect.Width();
    // Both halves guard the divisions below: the minimum is at least 1, and the quotient is at
    // least 1, so ColumnsPerPage cannot be 0.
    if (cross.MinColumnWidth < 1 || width < cross.MinColumnWidth)
        throw Error(u"交叉表的最小宽度必须大于0，且不能超过表栏“%1”的宽度。"_s.arg(column.Name));
    if (width > 2.0 * m_report.Page.Width)
        throw Error(u"交叉表的表栏“%1”超出了页面。"_s.arg(column.Name));
    cross.ColumnsPerPage = static_cast<int>(width / cross.MinColumnWidth);
    cross.ColumnWidth = width / cross.ColumnsPerPage;
}

// The area's Rect, Height and Rows must be set before the call, since the key table places the
// object by them.
void ItemReader::ReadAreaObject(TActiveAreaRec& area, QStringView kind, const ItemSource& source)
{
    const ItemKeyTable table(m_report, {area.Rect, area.Height / area.Rows});
    std::optional<AreaObject> object;
    // Text, parameter and field objects share one record type. A sum takes the area key set
    // instead of the one for the totals band.
    if (kind == u"文本" || kind == u"参数" || kind == u"字段")
        object = ReadItem<TTextRec>(source, table, OnBadNumber::Discard);
    else if (kind == u"合计")
        object = ReadItem<TSumRec>(source, table, OnBadNumber::Discard, &ItemKeyTable::AreaKeysOf);
    else if (kind == u"表栏")
        object = ReadItem<TColumnRec>(source, table, OnBadNumber::Discard);
    if (object)
        area.Objects.push_back(std::move(*object));
}

// The items are placed in the strip as if it lay on its side, above its top left corner, and then turned upright.
void ItemReader::ReadVerticalItems(TVerticalColumn& column, double layerWidth, const ItemSources& sources)
{
    // For a strip {100, 50, 120, 250}, 20 wide and 200 high, the lying area is {100, 30, 300, 50}:
    // its width is the strip's height.
    const ReportRect box = column.Box;
    const ReportRect turned{box.Left, box.Top - box.Width(), box.Left + box.Height(), box.Top};
    ReadInto(column.Items, sources, ItemKeyTable(m_report, {turned, layerWidth}), &ItemKeyTable::VerticalKeysOf);
    // A quarter turn clockwise: left becomes top and top becomes right. In that strip, an item
    // lying at {100, 30, 150, 50} ends at {100, 50, 120, 100}, the top 50 pixels. Each item in the
    // list is turned, so Items must be empty before the call, or older ones would turn twice.
    for (THeadRec& item : column.Items) {
        const ReportRect lying = item.Rect;
        item.Rect = {box.Left + box.Top - lying.Bottom, box.Top + lying.Left - box.Left, box.Left + box.Top - lying.Top,
                     box.Top + lying.Right - box.Left};
    }
}

} // namespace kovalt
