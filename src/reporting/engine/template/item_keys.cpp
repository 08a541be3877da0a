/*
 * Binds the settings of each kind of template item to the variables that hold them, for reading a
 * template's text and, where a key has a write function, for producing it. A key pairs a name with
 * functions that work directly on the item, and the KeysOf functions gather the keys of one item
 * together with comma-separated lists of names. Since the functions hold references, a key list
 * must not outlive its item, and the item must not move meanwhile. Fields, parameters, columns and
 * areas are looked up in the report while a value is read, so they must be there first.
 */
#include "reporting/engine/template/item_keys.h"

#include "platform/number_format.h"
#include "reporting/engine/template/template_words.h"

namespace kovalt {
namespace {

// Stores an enumeration as its number. The number is not compared with the enumerators, so code
// that uses the value can meet one that has no name.
template <typename Enum>
ItemKey CodeKey(QStringView name, Enum& code)
{
    return {name, [&code](const QString& value) { code = static_cast<Enum>(StrToInt(value)); },
            [&code] { return QString::number(static_cast<int>(code)); }};
}

// Writes a reference that is not set as -1, the number that FieldKey, ParamKey and ColumnKey read
// back as null.
template <typename Item>
QString IDText(const Item* item)
{
    return QString::number(item ? item->ID : -1);
}

// Converts a default value by the parameter's type, so the type must be known by then. A type in
// none of the four groups keeps the text as it is.
Variant ParameterValue(ReportDataType type, const QString& text)
{
    if (IsWholeType(type))
        return StrToInt(text);
    if (IsRealType(type))
        return TextToReal(text);
    if (type == ReportDataType::Bool)
        return Variant(text).ToBool();
    if (IsDateType(type))
        return DateTime::Parse(text);
    return text;
}

ItemKey PenKey(TPicRec& item)
{
    // The text is width, colour and style: "1.5|255|0" gives width 1.5, colour 255 and style 0.
    // With any other number of parts the pen keeps its settings.
    const auto read = [&item](const QString& value) {
        if (const QStringList parts = SplitAtChar(value, u'|'); parts.size() == 3) {
            item.PenWidth = TextToReal(parts[0]);
            item.PenColor = StrToInt(parts[1]);
            item.PenStyle = StrToInt(parts[2]);
        }
    };
    return {u"画笔", read,
            [&item] { return u"%1|%2|%3"_s.arg(RealText(item.PenWidth)).arg(item.PenColor).arg(item.PenStyle); }};
}

ItemKey BrushKey(TPicRec& item)
{
    // As with the pen, the count of parts decides: "255|1" sets colour 255 and style 1, while a
    // text with one part or three changes nothing.
    const auto read = [&item](const QString& value) {
        if (const QStringList parts = SplitAtChar(value, u'|'); parts.size() == 2) {
            item.BrushColor = StrToInt(parts[0]);
            item.BrushStyle = StrToInt(parts[1]);
        }
    };
    return {u"画刷", read, [&item] { return u"%1|%2"_s.arg(item.BrushColor).arg(item.BrushStyle); }};
}

// Creates the chart settings that the other chart keys need. A code other than bar or line leaves
// the optional as it was, so a new item stays without a chart. Reading a valid code again starts
// from default settings and discards what had been read into the old ones.
void ReadChartKind(std::optional<ChartSettings>& chart, const QString& value)
{
    const auto kind = static_cast<ChartKind>(StrToInt(value));
    if (kind == ChartKind::Bar || kind == ChartKind::Line)
        chart = ChartSettings{.Kind = kind};
}

// The template has one font for both axis titles, so the same text is parsed into each.
void ReadAxisTitleFonts(ChartSettings& chart, const QString& value)
{
    ParseFontText(chart.XTitleFont, value);
    ParseFontText(chart.YTitleFont, value);
}

void ReadGrid(ChartSettings& chart, const QString& value)
{
    QStringList words = SplitAtChar(value, u'|');
    // The order of the pointers is the order of the words in the text. A shorter text sets only
    // the first flags: two words set the X and Y lines and leave the centres and halves at their
    // defaults.
    for (bool* flag : {&chart.GridXLines, &chart.GridYLines, &chart.GridXCentres, &chart.GridYHalves}) {
        if (!words.isEmpty())
            *flag = TextToBool(words.takeFirst());
    }
}

void ReadLegend(ChartSettings& chart, const QString& value)
{
    // The legend's place is written with the words for alignment, of which only these five have a
    // counterpart. Another word leaves the legend where it was.
    static const std::map<ReportAlign, ChartLegend> kPlaces = {{ReportAlign::Left, ChartLegend::Left},
                                                               {ReportAlign::TopCentre, ChartLegend::Top},
                                                               {ReportAlign::BottomCentre, ChartLegend::Bottom},
                                                               {ReportAlign::TopRight, ChartLegend::TopRight},
                                                               {ReportAlign::Right, ChartLegend::Right}};
    if (const auto found = kPlaces.find(WordToAlignment(value)); found != kPlaces.end())
        chart.LegendPos = found->second;
}

void ReadValueMarks(ChartSettings& chart, const QString& value)
{
    constexpr int kLastMarkKind = 5;
    // Numbers from 0 to 5 are taken over; 6 or -1 leaves the earlier setting in place.
    if (const int marks = StrToInt(value); marks >= 0 && marks <= kLastMarkKind)
        chart.ValueMarks = marks;
}

// A key for a chart's settings, which exist only after 类型: one of their members, or a function that reads several.
template <typename Setting>
ItemKey ChartKey(QStringView name, TFigRec& item, Setting setting)
{
    // The function reaches into item.Chart only when it runs, because the settings do not exist
    // yet when the key list is built. It dereferences the optional without a test, so isReady must
    // have been asked first.
    const auto read = [name, &item, setting](const QString& value) {
        // For a member, a temporary key of the ordinary kind does the parsing, so chart settings
        // follow the same text rules as other items. A function gets the whole settings object,
        // since it may fill several members.
        if constexpr (std::is_member_pointer_v<Setting>)
            Key(name, (*item.Chart).*setting).read(value);
        else
            setting(*item.Chart, value);
        // The name is used only in the member branch; this keeps the other instantiation free of a
        // warning.
        Q_UNUSED(name);
    };
    // No write function is given, so these settings can be read through their keys but not written
    // back.
    return {.name = name, .read = read, .isReady = [&item] { return item.Chart.has_value(); }};
}

} // namespace

ItemKeyTable::ItemKeyTable(ReportTemplate& report, NamedArea area)
    : m_report(report)
    , m_area(area)
{
}

// Keeps a pointer to the field rather than its ID. The ID is resolved at the moment of reading, so
// a field that is added to the report later is not found. The ID -1 means no field and is not
// looked up.
ItemKey ItemKeyTable::FieldKey(QStringView name, TFieldRec*& field) const
{
    const auto read = [this, &field](const QString& value) {
        const int id = StrToInt(value);
        field = id == -1 ? nullptr : m_report.FindFieldByID(id);
    };
    return {name, read, [&field] { return IDText(field); }};
}

ItemKey ItemKeyTable::ParamKey(BoundItem& item) const
{
    const auto read = [this, &item](const QString& value) {
        const int id = StrToInt(value);
        item.Param = id == -1 ? nullptr : m_report.FindParamByID(id);
    };
    return {u"参数ID", read, [&item] { return IDText(item.Param); }};
}

// Besides storing the column, lets the caller take over what it needs from it. whenFound runs only
// for a column that exists; for -1 or an unknown ID the item keeps its own place.
ItemKey ItemKeyTable::ColumnKey(TContentRec& item, std::function<void(const TColumnRec&)> whenFound) const
{
    const auto read = [this, &item, whenFound = std::move(whenFound)](const QString& value) {
        const int id = StrToInt(value);
        item.Column = id == -1 ? nullptr : m_report.FindColumnByID(id);
        if (item.Column)
            whenFound(*item.Column);
    };
    return {u"表栏ID", read, [&item] { return IDText(item.Column); }};
}

// The text holds just the first row and the number of rows. The item's rectangle is derived from
// them, within the area and with the row height that this table was made for, so one table serves
// the items of one area.
ItemKey ItemKeyTable::LayersKey(PlacedItem& item) const
{
    return Key(u"上下层", item.Position.FirstRow, item.Position.RowCount,
               [this, &item] { PlaceInLayers(item.Rect, m_area.Rect, item.Position, m_area.RowHeight); });
}

// Takes the rectangle and position separately, because a group has two such pairs: one for its own
// text and one for its total.
ItemKey ItemKeyTable::AcrossKey(QStringView name, ReportRect& rect, ItemPosition& position) const
{
    return Key(name, position.Left, position.Right,
               [this, &rect, &position] { PlaceAcross(rect, m_area.Rect, position); });
}

ItemKey ItemKeyTable::AcrossKey(PlacedItem& item) const
{
    return AcrossKey(u"左右位置", item.Rect, item.Position);
}

// Places an item that names its own area, instead of using the area of this table. The text has
// the form area|percent|left,right,first row,row count; a last part of "0,50,1,2" means Left 0,
// Right 50, FirstRow 1 and RowCount 2.
ItemKey ItemKeyTable::PlacementKey(AnchoredItem& item) const
{
    const auto read = [this, &item](const QString& value) {
        const QStringList parts = SplitAtChar(value, u'|');
        const QStringList numbers = SplitAtChar(parts.last(), u',');
        // A text of another shape is ignored as a whole, before anything is assigned, so an item
        // is not left half placed.
        if (parts.size() != 3 || numbers.size() != 4)
            return;
        item.AreaName = parts[0];
        item.Percent = TextToBool(parts[1]);
        item.Position = {TextToReal(numbers[0]), TextToReal(numbers[1]), TextToReal(numbers[2]),
                         TextToReal(numbers[3])};
        // The position and the percent flag must be set before this, as PlaceByPosition gets them
        // through the item. The area has to be in its final place by now, because the rectangle is
        // worked out once, here.
        const NamedArea area = m_report.GetAreaRect(item.AreaName);
        item.Rect = PlaceByPosition(area, item);
        item.FollowsTotals = area.FollowsTotals;
        item.FollowsFlow = area.FollowsFlow;
    };
    const auto write = [&item] {
        const ItemPosition& at = item.Position;
        // All the texts go into one arg call, which fills the places in a single pass. With
        // chained calls, a percent sign and digit in the area's name could be taken for a place.
        return u"%1|%2|%3,%4,%5,%6"_s.arg(item.AreaName, BoolToText(item.Percent), RealText(at.Left),
                                          RealText(at.Right), RealText(at.FirstRow), RealText(at.RowCount));
    };
    return {u"所属区域", read, write};
}

ItemKeys ItemKeyTable::KeysOf(DisplayOptions& options) const
{
    // The column count and the scaling are read through setters instead of being assigned
    // directly. The empty place in the list of Latin names falls where 空行提上 stands among the keys.
    return {{Key(u"连续显示", options.Continuous),
             {u"分栏数量", [&options](const QString& value) { options.SetPageColumns(StrToInt(value)); },
              [&options] { return QString::number(options.PageColumns); }},
             {u"缩放比例", [&options](const QString& value) { options.SetScaling(TextToReal(value)); },
              [&options] { return RealText(options.Scaling); }},
             Key(u"空行提上", options.LiftEmptyRows),
             Key(u"空行显示", options.ShowEmptyRows)},
            u"CONTINOUS,COLCOUNTS,SCALING,,ROWADJUST"};
}

ItemKeys ItemKeyTable::KeysOf(TParamRec& item) const
{
    // 数据类型 has to stay ahead of 默认值, whose reader converts the text by item.DataType. In the other
    // order the value would be converted by the type the item had before.
    return {{Key(u"名称", item.Name),
             Key(u"ID", item.ID),
             Key(u"条件类型", item.ConditionType),
             CodeKey(u"数据类型", item.DataType),
             {u"默认值", [&item](const QString& value) { item.Value = ParameterValue(item.DataType, value); },
              // An empty text would not read back as a number, and the parameter would be lost.
              [&item] {
                  // The comparison relies on the order of the enumerators: a type inserted between
                  // Byte and Bool would also be written as 0 when it has no value.
                  const bool unset = item.Value.ToString().isEmpty() && item.DataType >= ReportDataType::Byte &&
                                     item.DataType <= ReportDataType::Bool;
                  return unset ? u"0"_s : item.Value.ToString();
              }}},
            u"NAME,ID,PARAMETER,DATATYPE,VALUE"};
}

ItemKeys ItemKeyTable::KeysOf(TFieldRec& item) const
{
    return {{Key(u"名称", item.Name), Key(u"ID", item.ID), CodeKey(u"数据类型", item.DataType),
             Key(u"主字段", item.IsMaster), Key(u"ID字段", item.IsIDField)},
            u"FIELD,ID,DATATYPE,ISMASTERFIELD,ISIDFIELD"};
}

ItemKeys ItemKeyTable::KeysOf(FormulaItem& item) const
{
    return {{Key(u"名称", item.Name), Key(u"ID", item.ID), Key(u"表达式", item.Expression)}, u"NAME,ID,EXPRESSION"};
}

ItemKeys ItemKeyTable::KeysOf(TTitleRec& item) const
{
    return {{Key(u"名称", item.Name), Key(u"ID", item.ID), Key(u"内容", item.Content), FieldKey(u"指标ID", item.Field),
             ParamKey(item), Key(u"字体", item.Font), Key(u"对齐", item.Align), LayersKey(item), AcrossKey(item)},
            u"NAME,ID,CONTENT,FIELDID,PARAID,FONT,ALIGN,UPDOWN,LEFTRIGHT"};
}

ItemKeys ItemKeyTable::KeysOf(THeadRec& item) const
{
    TShowInfoRec& show = item.ShowInfo;
    // The last list has the same 17 names as the keys but another order, with 对齐 ahead of 上下层. A
    // key that is added or renamed has to be followed up there.
    return {
        {Key(u"名称", item.Name), Key(u"ID", item.ID), Key(u"前缀", item.Prefix), Key(u"默认值", item.DefaultValue),
         Key(u"字体", item.Font), FieldKey(u"指标ID", item.Field), ParamKey(item), LayersKey(item), AcrossKey(item),
         Key(u"对齐", item.Align), Key(u"缩放", show.Shrink), Key(u"显示0", show.ShowZero),
         Key(u"精度", show.Precision), Key(u"千分位", show.Thousands), Key(u"补0", show.FillZero),
         Key(u"自动折行", show.WrapText), Key(u"窄行输出", show.Narrow)},
        u"NAME,ID,PREFIX,VALUE,FONT,FIELDID,PARAID,UPDOWN,LEFTRIGHT,ALIGN,SHRINK,SHOWZERO,PRECISION,FILLZERO,"
        u"WRAPTEXT,NARROW",
        u"名称,ID,前缀,默认值,字体,指标ID,参数ID,对齐,上下层,左右位置,缩放,显示0,精度,千分位,补0,自动折行,窄行输出"};
}

// The keys are the same as for KeysOf, including those for number display. Only the list of Latin
// names is shorter, ending at ALIGN, and the separate order of Chinese names is left out.
ItemKeys ItemKeyTable::TailKeysOf(THeadRec& item) const
{
    return {KeysOf(item).keys, u"NAME,ID,PREFIX,VALUE,FONT,FIELDID,PARAID,UPDOWN,LEFTRIGHT,ALIGN"};
}

ItemKeys ItemKeyTable::VerticalKeysOf(THeadRec& item) const
{
    std::vector<ItemKey> keys = KeysOf(item).keys;
    // Works on a copy of the key list, but the remaining keys still refer to the same item. The
    // keys are picked by name, so renaming 自动折行 or 窄行输出 in KeysOf without changing this line would
    // silently let them through.
    std::erase_if(keys, [](const ItemKey& key) { return key.name == u"自动折行" || key.name == u"窄行输出"; });
    return {keys,
            u"NAME,ID,PREFIX,VALUE,FONT,FIELDID,PARAID,UPDOWN,LEFTRIGHT,ALIGN,SHRINK,SHOWZERO,PRECISION,,FILLZERO"};
}

ItemKeys ItemKeyTable::KeysOf(TColumnRec& item) const
{
    return {{Key(u"ID", item.ID), Key(u"名称", item.Name), Key(u"内容", item.Content), Key(u"字体", item.Font),
             Key(u"对齐", item.Align), LayersKey(item), AcrossKey(item), Key(u"边框", item.Border),
             Key(u"分栏", item.Divided), Key(u"EXCEL输出", item.ExcelOutput)},
            u"ID,NAME,CONTENT,FONT,ALIGN,UPDOWN,LEFTRIGHT,BORDER,DIVIDED,EXCELOUTPUT",
            u"名称,ID,内容,字体,对齐,上下层,左右位置,边框,分栏,EXCEL输出"};
}

ItemKeys ItemKeyTable::KeysOf(TContentRec& item) const
{
    TShowInfoRec& show = item.ShowInfo;
    // A content item has no key for its left and right position; it takes both position and
    // rectangle from its column. They are copied during reading, so the column must already be
    // placed, and moving it later does not move the item.
    const auto takePlace = [&item](const TColumnRec& column) {
        item.Rect = column.Rect;
        item.Position = column.Position;
    };
    // Here 上下层 fills TopPercent and BottomPercent, not rows of layers as in LayersKey, and no
    // rectangle is worked out from it.
    return {{Key(u"名称", item.Name), FieldKey(u"指标ID", item.Field), Key(u"字体", item.Font),
             Key(u"对齐", item.Align), Key(u"合并", item.Combine), Key(u"上下层", item.TopPercent, item.BottomPercent),
             ColumnKey(item, takePlace), Key(u"边框", item.Border), Key(u"缩放", show.Shrink),
             Key(u"显示0", show.ShowZero), Key(u"精度", show.Precision), Key(u"前缀", show.Prefix),
             Key(u"后缀", show.Suffix), Key(u"固化", item.Fixed), Key(u"千分位", show.Thousands),
             Key(u"补0", show.FillZero), Key(u"自动折行", show.WrapText), Key(u"窄行输出", show.Narrow)},
            u"NAME,FIELDID,FONT,ALIGN,COMBINE,UPDOWN,COLUMNID,BORDER,SHRINK,SHOWZERO,PRECISION,PREFIX,SUFFIX,FIXED,"
            u"THOUSANDSEP,FILLZERO,WRAPTEXT,NARROW"};
}

ItemKeys ItemKeyTable::KeysOf(TGroupRec& item) const
{
    TShowInfoRec& show = item.ShowInfo;
    // A group refers to two fields, one that is judged and one that is summed, and places two
    // rectangles across the area. There is no 上下层 key, so reading these keys does not set the
    // height at which a group stands.
    return {{Key(u"名称", item.Name), Key(u"ID", item.ID), FieldKey(u"判断指标ID", item.JudgeField),
             FieldKey(u"汇总指标ID", item.SumField), Key(u"分组内容", item.GroupContent),
             AcrossKey(u"分组左右位置", item.GroupRect, item.GroupPosition), Key(u"分组对齐", item.GroupAlign),
             Key(u"动态汇总", item.DynamicSum), Key(u"字体", item.Font), Key(u"对齐", item.Align), AcrossKey(item),
             Key(u"边框", item.Border), Key(u"缩放", show.Shrink), Key(u"显示0", show.ShowZero),
             Key(u"精度", show.Precision), Key(u"前缀", show.Prefix), Key(u"补0", show.FillZero),
             Key(u"自动折行", show.WrapText), Key(u"窄行输出", show.Narrow)},
            u"NAME,ID,JUDGEFIELDID,SUMFIELDID,GROUPCONTENT,GROUPLEFTRIGHT,GROUPALIGN,DYNAMICSUM,FONT,ALIGN,LEFTRIGHT,"
            u"BORDER,SHRINK,SHOWZERO,PRECISION,PREFIX,FILLZERO,WRAPTEXT,NARROW"};
}

// Holds the keys that both kinds of total share and appends the caller's own after them. The keys
// in an initializer list are constant, so they are copied into the vector.
std::vector<ItemKey> ItemKeyTable::TotalKeys(TSumRec& item, std::initializer_list<ItemKey> last) const
{
    TShowInfoRec& show = item.ShowInfo;
    std::vector<ItemKey> keys({Key(u"名称", item.Name), Key(u"ID", item.ID), FieldKey(u"指标ID", item.Field),
                               ParamKey(item), CodeKey(u"类型", item.Kind), Key(u"字体", item.Font),
                               Key(u"对齐", item.Align), LayersKey(item), AcrossKey(item), Key(u"边框", item.Border),
                               Key(u"缩放", show.Shrink), Key(u"显示0", show.ShowZero), Key(u"精度", show.Precision),
                               Key(u"前缀", show.Prefix), Key(u"后缀", show.Suffix), Key(u"显示", item.Visible)});
    keys.insert(keys.end(), last);
    return keys;
}

ItemKeys ItemKeyTable::KeysOf(TSumRec& item) const
{
    TShowInfoRec& show = item.ShowInfo;
    return {
        TotalKeys(item, {Key(u"千分位", show.Thousands), Key(u"补0", show.FillZero), Key(u"自动折行", show.WrapText),
                         Key(u"大写", item.Capital), Key(u"窄行输出", show.Narrow)}),
        u"NAME,ID,FIELDID,TYPE,FONT,ALIGN,UPDOWN,LEFTRIGHT,BORDER,SHRINK,SHOWZERO,PRECISION,PREFIX,SUFFIX,VISIBLE,"
        u"THOUSANDSEP,FILLZERO,WRAPTEXT,CAP,NARROW"};
}

// Differs from KeysOf in the keys after the shared ones: 大写 is absent, and 千分位 comes last instead
// of first.
ItemKeys ItemKeyTable::AreaKeysOf(TSumRec& item) const
{
    TShowInfoRec& show = item.ShowInfo;
    return {TotalKeys(item, {Key(u"补0", show.FillZero), Key(u"自动折行", show.WrapText), Key(u"窄行输出", show.Narrow),
                             Key(u"千分位", show.Thousands)}),
            u"N/A,NAME,ID,FIELDID,TYPE,FONT,ALIGN,UPDOWN,LEFTRIGHT,BORDER,SHRINK,SHOWZERO,PRECISION,PREFIX,SUFFIX,"
            u"VISIBLE,FILLZERO,WRAPTEXT,NARROW"};
}

ItemKeys ItemKeyTable::KeysOf(TPageRec& item) const
{
    return {{Key(u"名称", item.Name), Key(u"ID", item.ID), PlacementKey(item), CodeKey(u"类型", item.Kind),
             Key(u"字体", item.Font), Key(u"对齐", item.Align), Key(u"前缀", item.Prefix), Key(u"后缀", item.Suffix),
             Key(u"启始页码", item.StartPage), Key(u"显示", item.Visible)},
            u"NAME,ID,AREA,TYPE,FONT,ALIGN,PREFIX,SUFFIX,STARTPAGE,VISIBLE"};
}

ItemKeys ItemKeyTable::KeysOf(TPicRec& item) const
{
    return {{Key(u"名称", item.Name), Key(u"ID", item.ID), PlacementKey(item), CodeKey(u"类型", item.Kind),
             PenKey(item), BrushKey(item), Key(u"图形", item.Shape)},
            u"NAME,ID,AREA,TYPE,PEN,BRUSH,SHAPE"};
}

ItemKeys ItemKeyTable::KeysOf(TFigRec& item) const
{
    ItemKey placement = PlacementKey(item);
    // PlacementKey alone would place the item whether or not it has a chart. With this condition,
    // an item whose 类型 gave no chart is not ready for placement either.
    placement.isReady = [&item] { return item.Chart.has_value(); };
    const auto readFields = [this, &item](const QString& value) {
        // Clearing first keeps a repeated read from adding to the old list. IDs without a field
        // are dropped and the others keep their order: "3|7|9" in a report without field 7 gives
        // fields 3 and 9.
        item.DataFields.clear();
        for (const QString& id : SplitAtChar(value, u'|')) {
            if (TFieldRec* field = m_report.FindFieldByID(StrToInt(id)))
                item.DataFields.push_back(field);
        }
    };
    // 类型 stands before the placement and the chart settings, because they are ready only once it
    // has created the chart. Neither 类型 nor 数据字段 has a write function.
    return {{Key(u"名称", item.Name),
             Key(u"ID", item.ID),
             {u"类型", [&item](const QString& value) { ReadChartKind(item.Chart, value); }},
             placement,
             {u"数据字段", readFields},
             ChartKey(u"字体", item, &ChartSettings::LabelFont),
             ChartKey(u"主标题", item, &ChartSettings::Title),
             ChartKey(u"主标题字体", item, &ChartSettings::TitleFont),
             ChartKey(u"X轴标题", item, &ChartSettings::XTitle),
             ChartKey(u"Y轴标题", item, &ChartSettings::YTitle),
             ChartKey(u"轴标题字体", item, ReadAxisTitleFonts),
             ChartKey(u"X轴", item, &ChartSettings::ShowXLabels),
             ChartKey(u"Y轴", item, &ChartSettings::ShowYScale),
             ChartKey(u"网格", item, ReadGrid),
             ChartKey(u"图例", item, ReadLegend),
             ChartKey(u"数据标记", item, ReadValueMarks),
             ChartKey(u"数据表", item, &ChartSettings::ShowTable)},
            u"NAME,ID,TYPE,AREA,FIELDIDS,FONT,TITLE,MAINTITLEFONT,XTITLE,YTITLE,VICETITLEFONT,X_AXES,Y_AXES,GRID,"
            u"FIGUREPOS,SHOWVALUE,SHOWTABLE"};
}

ItemKeys ItemKeyTable::KeysOf(TCrossContentRec& item) const
{
    TContentRec& content = item.Content;
    TShowInfoRec& show = content.ShowInfo;
    // Only the rectangle is taken from the column. The item has its own 左右位置, which comes earlier
    // in the list, and copying the column's position as well would overwrite it.
    const auto takeRect = [&content](const TColumnRec& column) { content.Rect = column.Rect; };
    // The keys fill two objects: the cross item itself and the content nested in it. Both position
    // keys, 左右位置 and 均分时左右位置, store their numbers in the content without working out a rectangle.
    return {{CodeKey(u"类型", item.Kind),
             Key(u"序号", item.HasSerialNo),
             Key(u"启始序号", item.StartSerialNo),
             CodeKey(u"统计类型", item.SumKind),
             Key(u"行值", item.RowValue),
             Key(u"列值", item.ColValue),
             Key(u"显示", item.Visible),
             Key(u"名称", content.Name),
             FieldKey(u"指标ID", content.Field),
             Key(u"字体", content.Font),
             Key(u"对齐", content.Align),
             Key(u"合并", content.Combine),
             Key(u"上下层", content.TopPercent, content.BottomPercent),
             Key(u"左右位置", content.Position.Left, content.Position.Right),
             ColumnKey(content, takeRect),
             Key(u"边框", content.Border),
             Key(u"缩放", show.Shrink),
             Key(u"显示0", show.ShowZero),
             Key(u"精度", show.Precision),
             Key(u"前缀", show.Prefix),
             Key(u"后缀", show.Suffix),
             Key(u"合计显示", item.SumShow),
             Key(u"合计平均", item.SumAverage),
             Key(u"均分时左右位置", content.Position2.Left, content.Position2.Right),
             Key(u"合计显示时特殊边框", content.SpecialWhenSum),
             Key(u"特殊边框", content.SpecialBorder),
             Key(u"显示事件标示", item.ShowEventTag),
             Key(u"千分位", show.Thousands),
             Key(u"补0", show.FillZero),
             Key(u"自动折行", show.WrapText),
             Key(u"窄行输出", show.Narrow),
             Key(u"固化", content.Fixed)},
            u"TYPE,HASSERIALNO,STARTSERIALNO,SUMTYPE,XVALUE,YVALUE,VISIBLE,NAME,FIELDID,FONT,ALIGN,COMBINE,UPDOWN,"
            u"LEFTRIGHT,COLUMNID,BORDER,SHRINK,SHOWZERO,PRECISION,PREFIX,SUFFIX,SUMSHOW,SUMAVGOCCUPY,AVGPOSITION,"
            u"SPECIALWHENSUM,SPECIALBORDER,SHOWEVENTTAG,SEP,NARROW",
            u"类型,序号,启始序号,统计类型,行值,列值,显示,名称,指标ID,字体,对齐,合并,上下层,左右位置,表栏ID,边框,缩放,"
            u"显示0,精度,前缀,后缀,固化,合计显示,合计平均,均分时左右位置,合计显示时特殊边框,特殊边框,显示事件标示,"
            u"千分位,补0,自动折行,窄行输出"};
}

ItemKeys ItemKeyTable::KeysOf(TTextRec& item) const
{
    TShowInfoRec& show = item.ShowInfo;
    // A text can name a field, a parameter and a default value side by side; reading fills each on
    // its own and makes no choice between them.
    return {{Key(u"名称", item.Name), Key(u"ID", item.ID), FieldKey(u"指标ID", item.Field), ParamKey(item),
             Key(u"默认值", item.DefaultValue), Key(u"字体", item.Font), Key(u"对齐", item.Align), LayersKey(item),
             AcrossKey(item), Key(u"边框", item.Border), Key(u"缩放", show.Shrink), Key(u"显示0", show.ShowZero),
             Key(u"精度", show.Precision), Key(u"前缀", show.Prefix), Key(u"后缀", show.Suffix),
             Key(u"千分位", show.Thousands), Key(u"补0", show.FillZero), Key(u"自动折行", show.WrapText),
             Key(u"窄行输出", show.Narrow)},
            u"NAME,ID,FIELDID,PARAMID,DEFAULTVALUE,FONT,ALIGN,UPDOWN,LEFTRIGHT,BORDER,SHRINK,SHOWZERO,PRECISION,PREFIX,"
            u"SUFFIX,FILLZERO,WRAPTEXT,NARROW"};
}

} // namespace kovalt
