/*
 * Searches a loaded template and turns its stored positions into pixels. Look-ups walk the
 * containers and hand out pointers to the items themselves, so a change made through one changes
 * the report. For an anchored item, GetAreaRect copies the present rectangle of its area and
 * PlaceByPosition applies the item's percentages or layers to it, so the areas must be placed
 * first. The lengths computed on the way go through NearestPixel, so placing an item can throw.
 */
#include "reporting/engine/template/report_template.h"

#include "platform/errors.h"
#include "platform/number_format.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace kovalt {
namespace {

template <typename List, typename Predicate>
auto* FindIf(List& items, Predicate matches)
{
    const auto found = std::ranges::find_if(items, matches);
    return found == items.end() ? nullptr : &*found;
}

template <typename List>
auto* FindByID(List& items, int id)
{
    return FindIf(items, [id](const auto& item) { return item.ID == id; });
}

template <typename List>
auto* FindByName(List& items, QStringView name)
{
    return FindIf(items, [name](const auto& item) { return item.Name == name; });
}

template <typename List, typename Predicate>
auto Select(List& items, Predicate matches)
{
    // The pointer type follows the list: a const list gives pointers to const items, which lets
    // const and non-const methods share this.
    std::vector<decltype(&items.front())> selected;
    for (auto& item : items) {
        if (matches(item))
            selected.push_back(&item);
    }
    return selected;
}

template <typename Area>
auto* ColumnOfArea(Area& area, int id)
{
    auto* object = FindIf(area.Objects, [id](const AreaObject& candidate) {
        const auto* column = std::get_if<TColumnRec>(&candidate);
        return column && column->ID == id;
    });
    // FindIf gives null when no column has the ID, and get_if turns a null pointer into null, so
    // no test is needed.
    return std::get_if<TColumnRec>(object);
}

// Numbers the new item one above the largest ID in numberedAfter and leaves gaps unfilled: 1, 2
// and 7 give 8, an empty list gives 1. The reference stays valid when more items are added, since
// a std::list does not move its elements.
template <typename Item>
Item& AddNumbered(std::list<Item>& items, const std::list<Item>& numberedAfter)
{
    int largest = 0;
    for (const Item& item : numberedAfter)
        largest = std::max(largest, item.ID);
    Item& item = items.emplace_back();
    // Adding 1 to the largest int would be undefined behaviour, so the number stops there.
    item.ID = largest < std::numeric_limits<int>::max() ? largest + 1 : largest;
    item.Name = QString::number(item.ID);
    return item;
}

} // namespace

int NearestPixel(double length)
{
    // Small enough that sums of coordinates cannot overflow.
    constexpr double kLongest = 5e7;
    // The negated comparison also catches NaN, for which every ordered comparison is false. With
    // this limit, forty lengths add up to at most 2,000,000,000, still below the int maximum of
    // 2,147,483,647.
    if (!(std::abs(length) <= kLongest))
        throw ArithmeticError(u"报表中的尺寸超出范围。"_s);
    return static_cast<int>(Round(length));
}

// The row is not checked here; TFieldRec::At does that before it calls.
Variant NumberColumn::At(int row) const
{
    const std::int64_t bits = m_bits[row];
    return m_kind == Kind::Whole ? Variant(bits) : Variant(std::bit_cast<double>(bits));
}

void NumberColumn::Append(const Variant& number)
{
    const auto* whole = number.GetIf<std::int64_t>();
    const auto* real = number.GetIf<double>();
    // At decides by m_kind alone how to read the eight bits groups, so a number of the other kind
    // must not get in: its bits would come back as a wholly different value.
    if (m_kind == Kind::Whole ? !whole : !real)
        throw Error(u"数值列只能存放数值。"_s);
    m_bits.push_back(whole ? *whole : std::bit_cast<std::int64_t>(*real));
}

Variant TFieldRec::At(int row) const
{
    if (row < 0 || row >= Count())
        return {};
    return Numbers ? Numbers->At(row) : Values[row];
}

void TFieldRec::ClearValues()
{
    // Swapping with an empty temporary frees the memory; clear() would keep the capacity.
    std::vector<Variant>().swap(Values);
    Numbers.reset();
}

void GrowFieldValues(TFieldRec& field, int count)
{
    // A smaller count also cuts: ten values and a count of 4 leave the first four. Added rows hold
    // a default Variant.
    if (count > 0)
        field.Values.resize(count);
}

void TVerticalColumn::SetTop(int top)
{
    // Items move by the distance that the edge moves, so Box.Top must keep its old value until the
    // loop is done. With the edge going from 100 to 120, an item top at 105 goes to 125.
    for (THeadRec& item : Items) {
        if (item.Position.Left == 0)
            item.Rect.Top += top - Box.Top;
    }
    Box.Top = top;
}

void TVerticalColumn::SetBottom(int bottom)
{
    for (THeadRec& item : Items) {
        if (item.Position.Right == 100)
            item.Rect.Bottom += bottom - Box.Bottom;
    }
    Box.Bottom = bottom;
}

// Both ways count a fractional row as its whole pixels: 23.8 gives 23, by floor when stretched and
// by rounding 23.3 otherwise. The lower limit keeps a row of 0.4 pixels from counting as 0.
int FlowArea::RowPitch() const
{
    // Taking half a pixel off rows of exactly 23 pixels would count them as 22 and push one into the totals.
    return std::max(1, NearestPixel(Stretched ? std::floor(RowHeight) : RowHeight - 0.5));
}

void DisplayOptions::SetContinuous(bool continuous)
{
    Continuous = continuous;
    // Turning it off leaves both switches as they are; the values they had before it was turned on
    // are not kept.
    if (continuous) {
        LiftEmptyRows = true;
        ShowEmptyRows = false;
    }
}

void DisplayOptions::SetPageColumns(int count)
{
    constexpr int kMostPageColumns = 4;
    if (count >= 1 && count <= kMostPageColumns)
        PageColumns = count;
}

void DisplayOptions::SetScaling(double scaling)
{
    constexpr double kSmallestScaling = 0.1;
    // Unlike a bad page column count, a scaling that is too small is raised rather than ignored:
    // 0.05 becomes 0.1.
    Scaling = std::max(scaling, kSmallestScaling);
}

TFieldRec* ReportTemplate::FindFieldByID(int id)
{
    return FindByID(Fields, id);
}

const TFieldRec* ReportTemplate::FindFieldByID(int id) const
{
    return FindByID(Fields, id);
}

TFieldRec* ReportTemplate::FindFieldByName(QStringView name)
{
    return FindByName(Fields, name);
}

TParamRec* ReportTemplate::FindParamByID(int id)
{
    return FindByID(Params, id);
}

TParamRec* ReportTemplate::FindParamByName(QStringView name)
{
    return FindByName(Params, name);
}

TColumnRec* ReportTemplate::FindColumnByID(int id)
{
    for (auto* columns : {&ColumnHeads, &ColumnFeet}) {
        if (TColumnRec* column = FindByID(*columns, id))
            return column;
    }
    for (TActiveAreaRec& area : ActiveAreas) {
        if (TColumnRec* column = ColumnOfArea(area, id))
            return column;
    }
    return nullptr;
}

TTitleRec* ReportTemplate::FindTitleByID(int id)
{
    return FindByID(Titles, id);
}

THeadRec* ReportTemplate::FindHeadByName(QStringView name, BandEnd which)
{
    return FindByName(HeadItemsAt(which), name);
}

TPicRec* ReportTemplate::FindPictureByID(int id)
{
    return FindByID(Pictures, id);
}

TPageRec* ReportTemplate::FindPageNoByID(int id)
{
    return FindByID(PageNumbers, id);
}

TContentRec* ReportTemplate::FindFlowContentByFieldID(int id)
{
    // Contents without a field are passed over, so the test for null must come before the ID is
    // read.
    return FindIf(FlowContents, [id](const TContentRec& item) { return item.Field && item.Field->ID == id; });
}

// Looks only in active areas, so the ID of a column head or foot alone gives null. It does not
// stop at the first match: for an ID in the first and third areas it gives the third, while
// FindColumnByID meets the first area's column before the other.
const TActiveAreaRec* ReportTemplate::FindAreaOfColumn(int id) const
{
    const TActiveAreaRec* last = nullptr;
    for (const TActiveAreaRec& area : ActiveAreas) {
        if (ColumnOfArea(area, id))
            last = &area;
    }
    return last;
}

std::vector<const TCrossContentRec*> ReportTemplate::CrossItemsOfKind(CrossKind kind) const
{
    return Select(CrossItems, [kind](const TCrossContentRec& item) { return item.Kind == kind; });
}

std::vector<TSumRec*> ReportTemplate::GetSumItemsOfType(TotalKind kind)
{
    return Select(Totals, [kind](const TSumRec& item) { return item.Kind == kind && item.Field; });
}

std::vector<TPicRec*> ReportTemplate::GetPicturesOfType(PictureKind kind)
{
    return Select(Pictures, [kind](const TPicRec& item) { return item.Kind == kind; });
}

TTitleRec& ReportTemplate::AddTitleItem()
{
    TTitleRec& item = AddNumbered(Titles, Titles);
    item.Content = u"表题"_s;
    return item;
}

THeadRec& ReportTemplate::AddHeadItem(BandEnd which)
{
    THeadRec& item = AddNumbered(HeadItemsAt(which), HeadItems);
    item.Prefix = which == BandEnd::Head ? u"表眉"_s : u"表脚"_s;
    return item;
}

TPicRec& ReportTemplate::AddPictureItem(PictureKind kind)
{
    TPicRec& item = AddNumbered(Pictures, Pictures);
    item.Kind = kind;
    return item;
}

TPageRec& ReportTemplate::AddPageNoItem(PageNoKind kind)
{
    TPageRec& item = AddNumbered(PageNumbers, PageNumbers);
    item.Kind = kind;
    return item;
}

NamedArea ReportTemplate::GetAreaRect(QStringView name) const
{
    // The whole page counts as one layer, so its row height is its full height. The two flags are
    // FollowsTotals and FollowsFlow: the totals band follows the flow alone, the bands of column
    // feet and tail follow both. These names are tried first, so an active area with the same name
    // is not reached.
    const std::pair<QStringView, NamedArea> fixedAreas[] = {
        {u"报表", {Page.Content, static_cast<double>(Page.Content.Height())}},
        {u"表题", {TitleBand.Rect, TitleBand.RowHeight}},
        {u"表头", {HeadBand.Rect, HeadBand.RowHeight}},
        {u"栏头", {ColumnHeadBand.Rect, ColumnHeadBand.RowHeight}},
        {u"流水", {Flow.Rect, Flow.RowHeight}},
        {u"合计", {TotalBand.Rect, TotalBand.RowHeight, false, true}},
        {u"栏尾", {ColumnFootBand.Rect, ColumnFootBand.RowHeight, true, true}},
        {u"表尾", {TailBand.Rect, TailBand.RowHeight, true, true}}};
    for (const auto& [fixedName, area] : fixedAreas) {
        if (name == fixedName)
            return area;
    }
    const TActiveAreaRec* area = FindByName(ActiveAreas, name);
    if (!area)
        return {};
    // Height is in template units and becomes pixels per row: 3 units in 2 rows at 40 pixels per
    // unit give 60. Rows must be at least 1 for the division.
    return {area->Rect, area->Height / area->Rows * Page.PixelsPerUnit, area->FollowsTotals, area->FollowsFlow};
}

std::optional<int> ReportTemplate::MeasureSumOffset(TotalKind kind) const
{
    const auto totals = Select(Totals, [kind](const TSumRec& item) { return item.Kind == kind; });
    if (totals.empty())
        return std::nullopt;
    // Starts from a real total, because an empty rectangle would pull Top to 0. The result spans
    // from the highest top to the lowest bottom and is no sum of heights: totals at 100 to 120 and
    // 110 to 150 give -50.
    ReportRect extent = totals.front()->Rect;
    for (const TSumRec* total : totals) {
        extent.Top = std::min(extent.Top, total->Rect.Top);
        extent.Bottom = std::max(extent.Bottom, total->Rect.Bottom);
    }
    return -extent.Height();
}

// Both edges are measured from the left of the area, so an item ending at 33.33 % and one starting
// there share a pixel edge without a gap. In an area 600 wide at 50, 25 % to 50 % becomes 200 to
// 350.
void PlaceAcross(ReportRect& rect, const ReportRect& area, const ItemPosition& position)
{
    rect.Left = area.Left + NearestPixel(position.Left * area.Width() / 100);
    rect.Right = area.Left + NearestPixel(position.Right * area.Width() / 100);
}

void PlaceInLayers(ReportRect& rect, const ReportRect& area, const ItemPosition& position, double rowHeight)
{
    // Layers count from 1. With rows of 20 pixels and the area's top at 100, three layers from the
    // second run from 120 to 180.
    rect.Top = area.Top + NearestPixel(rowHeight * (position.FirstRow - 1));
    rect.Bottom =
        std::min(area.Bottom, area.Top + NearestPixel(rowHeight * (position.FirstRow + position.RowCount - 1)));
}

ReportRect PlaceByPosition(const NamedArea& area, const AnchoredItem& item)
{
    const ItemPosition& position = item.Position;
    const int height = area.Rect.Height();
    // By percent, RowCount is the bottom edge and not a height: 25 and 75 in an area 200 high give
    // 50 to 150 below its top. By layers, the bottom is not cut at the area as PlaceInLayers does.
    const double top = item.Percent ? position.FirstRow * height / 100 : (position.FirstRow - 1) * area.RowHeight;
    const double bottom =
        item.Percent ? position.RowCount * height / 100 : (position.FirstRow + position.RowCount - 1) * area.RowHeight;
    ReportRect rect{.Top = area.Rect.Top + NearestPixel(top), .Bottom = area.Rect.Top + NearestPixel(bottom)};
    PlaceAcross(rect, area.Rect, position);
    return rect;
}

double ColumnsReach(const ReportTemplate& report)
{
    double reach = kFullWidth;
    for (const auto* band : {&report.ColumnHeads, &report.ColumnFeet}) {
        for (const TColumnRec& column : *band)
            reach = std::max(reach, column.Position.Right);
    }
    for (const TSumRec& total : report.Totals)
        reach = std::max(reach, total.Position.Right);
    // A reach of 100.004 counts as 100, while 120 is returned as it is.
    return reach <= kFullWidth + kWidthSlack ? kFullWidth : reach;
}

} // namespace kovalt
