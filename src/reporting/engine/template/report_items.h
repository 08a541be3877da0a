#pragma once

#include "reporting/engine/template/item_style.h"
#include "reporting/engine/template/report_fields.h"

#include <optional>
#include <variant>
#include <vector>

namespace kovalt {

// The rectangle of an item whose text gives no position.
inline constexpr ReportRect kUnplacedRect{0, 0, 10, 10};

// What every item with a text and a place in its area has.
struct PlacedItem : TemplateItem
{
    QString Name;
    int ID = -1;
    TFontRec Font;
    ReportAlign Align = ReportAlign::Centre;
    ReportRect Rect = kUnplacedRect;
    ItemPosition Position;
};

// An item that a field or a parameter of the same template may feed.
struct BoundItem : PlacedItem
{
    TFieldRec* Field = nullptr;
    TParamRec* Param = nullptr;
};

// 表题
struct TTitleRec : BoundItem
{
    QString Content;
};

// 表头, 表尾 and the texts of vertical columns.
struct THeadRec : BoundItem
{
    THeadRec() { Align = ReportAlign::Left; }

    QString Prefix; // shown even when the value is empty, unlike ShowInfo.Prefix
    QString DefaultValue;
    TShowInfoRec ShowInfo;
};

// 栏头, 栏尾 and the 表栏 objects of active areas.
struct TColumnRec : PlacedItem
{
    QString Content;
    bool Divided = false; // repeated in each page column
    ItemBorder Border;
    bool ExcelOutput = true;
};

// 显示对象: a field shown under a column. Rect and Position start as the column's; ID and Param are not used.
struct TContentRec : BoundItem
{
    const TColumnRec* Column = nullptr;
    bool Combine = false;
    double TopPercent = 0; // 上下层: the part of its row that the object takes
    double BottomPercent = 100;
    ItemPosition Position2; // 均分时左右位置
    ItemBorder Border;
    bool SpecialWhenSum = false;
    ItemBorder SpecialBorder;
    bool Fixed = false; // keeps its font against the print settings
    TShowInfoRec ShowInfo;
};

enum class CrossKind {
    None = -1,
    RowLabel = 0,
    ColumnLabel = 1,
    Cell = 2,
    ColumnNumber = 3,
    RowNumber = 4,
    RowTotal = 5
};

enum class CrossSumKind { Plain = 0, RowTotal = 1, ColumnTotal = 2, Both = 3, SummedHeading = 100 };

// 交叉字段
struct TCrossContentRec : TemplateItem
{
    CrossKind Kind = CrossKind::None;
    bool HasSerialNo = false;
    int StartSerialNo = 0;
    CrossSumKind SumKind = CrossSumKind::Plain;
    QString RowValue;
    QString ColValue;
    bool Visible = true;
    bool SumShow = true;
    bool SumAverage = false;
    int ShowEventTag = -1;
    TContentRec Content;
};

// 分组汇总对象: a row with the sum of SumField wherever JudgeField changes. Only Left and Right of its rectangles
// count.
struct TGroupRec : PlacedItem
{
    TFieldRec* JudgeField = nullptr;
    TFieldRec* SumField = nullptr;
    QString GroupContent;
    ReportRect GroupRect = kUnplacedRect;
    ItemPosition GroupPosition;
    ReportAlign GroupAlign = ReportAlign::Centre;
    bool DynamicSum = false;
    ItemBorder Border;
    TShowInfoRec ShowInfo;
};

enum class TotalKind { Page = 0, Grand = 1, Master = 2 };

// 合计, in the totals band or in an active area.
struct TSumRec : BoundItem
{
    TotalKind Kind = TotalKind::Page;
    ItemBorder Border;
    TShowInfoRec ShowInfo;
    bool Visible = true;
    bool Capital = false;
};

// 所属区域: an item that names the area it lies in, and moves with it.
struct AnchoredItem : PlacedItem
{
    QString AreaName;
    bool Percent = true; // Position.FirstRow and RowCount are percentages of the area's height
    bool FollowsTotals = false;
    bool FollowsFlow = false;
};

enum class PageNoKind { PageCount = 0, CurrentPage = 1 };

// 页码
struct TPageRec : AnchoredItem
{
    PageNoKind Kind = PageNoKind::PageCount;
    int StartPage = 0; // added to the number
    QString Prefix;
    QString Suffix;
    bool Visible = true;
};

enum class PictureKind { Image = 0, Line = 1, Rectangle = 2 };

// 图形对象
struct TPicRec : AnchoredItem
{
    PictureKind Kind = PictureKind::Image;
    double PenWidth = 1;
    int PenColor = 0;
    int PenStyle = 0;
    int BrushColor = 0;
    int BrushStyle = 0;
    QString Shape; // the file of an image
};

enum class ChartKind { Bar = 0, Line = 1 };
enum class ChartLegend { None = 0, Left = 1, Top = 2, Bottom = 3, TopRight = 4, Right = 5 };

// What a template says about the look of a chart.
struct ChartSettings
{
    ChartKind Kind = ChartKind::Bar;
    QString Title;
    QString XTitle;
    QString YTitle;
    TFontRec TitleFont{.Height = 24};
    TFontRec XTitleFont{.Height = 20};
    TFontRec YTitleFont{.Height = 20};
    TFontRec LabelFont{.Height = 12};
    bool ShowXLabels = true;
    bool ShowYScale = true;
    bool GridXLines = false;
    bool GridYLines = true;
    bool GridXCentres = false;
    bool GridYHalves = false;
    ChartLegend LegendPos = ChartLegend::None;
    int ValueMarks = 0; // 1 writes each value at its bar or point
    bool ShowTable = false;
};

// 参数图形
struct TFigRec : AnchoredItem
{
    TFigRec() { Rect = {}; }

    std::optional<ChartSettings> Chart; // none for an unknown 类型
    std::vector<TFieldRec*> DataFields; // one series each; IDs that name no field are left out
};

// 文本, 参数 and 字段 objects of active areas.
struct TTextRec : BoundItem
{
    TTextRec() { Rect = {}; }

    QString DefaultValue;
    ItemBorder Border;
    TShowInfoRec ShowInfo;
};

using AreaObject = std::variant<TTextRec, TSumRec, TColumnRec>;

// On which pages an active area shows; any other number means never.
enum class ActiveAreaKind { Never = -1, EveryPage = 0, GroupEnd = 1, LastRowBand = 2, LastPage = 10, FirstPage = 11 };

// 活动区域: a block of items that hangs under or stands on another area. Its Rect is empty, and those of its objects
// mean nothing, until the page layout places them.
struct TActiveAreaRec
{
    int ID = -1;
    QString Name;
    ActiveAreaKind Kind = ActiveAreaKind::Never;
    QString UpperNeighbour;
    QString LowerNeighbour;
    double Height = 0; // template units
    int Rows = 1;      // at least 1
    ReportRect Rect;
    bool FollowsTotals = false;
    bool FollowsFlow = false;
    std::vector<AreaObject> Objects;
};

// 表竖栏: a strip at the side of the page whose texts run from top to bottom.
struct TVerticalColumn
{
    bool AtRight = true;
    ReportRect Box;
    std::vector<THeadRec> Items; // Rect is on the page, already turned

    // Move an edge of the strip, and with it the items that start at 0 % or end at 100 %.
    void SetTop(int top);
    void SetBottom(int bottom);
};

// 计算式, as its template states it.
struct FormulaItem
{
    QString Name;
    int ID = -1;
    QString Expression;
};

} // namespace kovalt
