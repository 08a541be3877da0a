#pragma once

#include "reporting/engine/template/report_items.h"

#include <deque>
#include <list>

namespace kovalt {

// A fixed area of the page, cut into layers of equal height.
struct ReportBand
{
    ReportRect Rect;
    int Rows = 1;
    double RowHeight = 0; // pixels
    double Height = 0;    // template units
};

// The area of the running rows.
struct FlowArea
{
    ReportRect Rect;
    QString RowHeightText; // 层高, as the template gives it
    double RowHeight = 1;  // pixels; an XML template stretches it so that the rows fill the area
    int Rows = 1;          // in one page column
    int Slack = 0;         // the bottom of the last whole row less the bottom of the area; 0 or below, but for rounding
    bool Stretched = false;                  // Rows of RowHeight fill Rect exactly
    std::vector<TFieldRec*> RowHeightFields; // 调整判断指标, when 行高自动调整 is on

    // The whole pixels that a row counts for when rows are fitted into a height; at least 1.
    int RowPitch() const;
};

struct CrossTabSettings
{
    bool Present = false;
    bool FitColumns = false;   // 横向调整
    bool TotalsAcross = false; // 横向统计
    bool FillAcross = false;   // 横向填充
    bool TotalsDown = false;   // 纵向统计
    bool FillDown = false;     // 纵向填充
    int OutputType = 0;        // 输出类型
    int PageOrder = 0;         // 显示顺序
    double MinColumnWidth = 0; // pixels
    int ColumnsPerPage = 1;    // at least 1
    double ColumnWidth = 0;    // pixels
};

enum class MarginSide { Left = 0, Right = 1, Top = 2, Bottom = 3 };

struct ReportPageSetup
{
    static constexpr int kPaperCodeA4 = 9;

    QString PaperName;       // the first part of 页面信息
    QString OrientationText; // the second: "横", "纵" or a size "W*H"
    int PaperCode = kPaperCodeA4;
    int Width = 0;  // pixels
    int Height = 0; // a hundred sheets for a template that is continuous when loaded
    double WidthCm = 0;
    double HeightCm = 0;
    QString UnitName;
    double PixelsPerUnit = 1;
    std::array<double, 4> Margins{}; // template units, in the order of MarginSide
    ReportRect Content;              // inside the margins and the vertical columns

    double Margin(MarginSide side) const { return Margins[static_cast<size_t>(side)]; }
};

// 显示调整参数
struct DisplayOptions
{
    bool Continuous = false;    // 连续显示
    int PageColumns = 1;        // 分栏数量
    double Scaling = 1;         // 缩放比例
    bool LiftEmptyRows = false; // 空行提上
    bool ShowEmptyRows = true;  // 空行显示

    // Turning it on also lifts the empty rows and hides them.
    void SetContinuous(bool continuous);
    // Ignores anything but 1 to 4.
    void SetPageColumns(int count);
    // At least 0.1.
    void SetScaling(double scaling);
};

// The user's switches for numbers, which hold for the whole report.
struct NumberSwitches
{
    bool PadDecimals = true;
    bool ThousandsSeparator = false;
};

// An area as items see it.
struct NamedArea
{
    ReportRect Rect;
    double RowHeight = 0; // pixels
    bool FollowsTotals = false;
    bool FollowsFlow = false;
};

enum class BandEnd { Head = 0, Foot = 1 };

// A loaded report template and, once opened, the data in its fields. Items point at each other, so it is copied only
// by Clone; adding or removing an item leaves the others where they are.
struct ReportTemplate
{
    static constexpr int kMainTitleID = 1;

    ReportTemplate() = default;
    ReportTemplate(ReportTemplate&&) = default;
    ReportTemplate& operator=(ReportTemplate&&) = default;
    // A copy whose items point at its own fields, parameters and columns.
    ReportTemplate Clone() const;

    QString Name;
    std::array<int, 2> Version{1, 0};
    ReportPageSetup Page;
    DisplayOptions Display;
    NumberSwitches Numbers;
    TDBInfoRec Database;

    ReportBand TitleBand;
    ReportBand HeadBand;
    ReportBand ColumnHeadBand;
    FlowArea Flow;
    ReportBand TotalBand;
    ReportBand ColumnFootBand;
    ReportBand TailBand;
    CrossTabSettings CrossTab;

    std::list<TTitleRec> Titles;
    std::list<THeadRec> HeadItems;
    std::list<THeadRec> TailItems;
    std::deque<TColumnRec> ColumnHeads;
    std::deque<TColumnRec> ColumnFeet;
    std::deque<TContentRec> FlowContents;
    std::deque<TContentRec> BillContents;
    std::deque<TGroupRec> Groups;
    std::list<TSumRec> Totals;
    std::list<TPageRec> PageNumbers;
    std::list<TPicRec> Pictures;
    std::deque<TFigRec> Charts;
    std::deque<TActiveAreaRec> ActiveAreas;
    std::deque<TCrossContentRec> CrossItems;
    std::vector<TVerticalColumn> VerticalColumns;
    std::vector<FormulaItem> Formulas;

    std::deque<TParamRec> Params; // independent ones and those of both streams
    std::deque<TFieldRec> Fields;
    ReportStream BillData;
    ReportStream FlowData;
    std::vector<TFieldRec*> MasterIDFields; // the n-th pairs with the n-th detail ID field
    std::vector<TFieldRec*> DetailIDFields;

    // Each look-up gives the first match, or null.
    TFieldRec* FindFieldByID(int id);
    const TFieldRec* FindFieldByID(int id) const;
    TFieldRec* FindFieldByName(QStringView name);
    TParamRec* FindParamByID(int id);
    TParamRec* FindParamByName(QStringView name);
    // Column heads, then column feet, then the column objects of active areas.
    TColumnRec* FindColumnByID(int id);
    TTitleRec* FindTitleByID(int id);
    THeadRec* FindHeadByName(QStringView name, BandEnd which);
    TPicRec* FindPictureByID(int id);
    TPageRec* FindPageNoByID(int id);
    TContentRec* FindFlowContentByFieldID(int id);
    // The last active area that holds a column object with the ID.
    const TActiveAreaRec* FindAreaOfColumn(int id) const;

    std::list<THeadRec>& HeadItemsAt(BandEnd which) { return which == BandEnd::Head ? HeadItems : TailItems; }
    std::vector<const TCrossContentRec*> CrossItemsOfKind(CrossKind kind) const;
    // Only those that have a field.
    std::vector<TSumRec*> GetSumItemsOfType(TotalKind kind);
    std::vector<TPicRec*> GetPicturesOfType(PictureKind kind);

    // New items with the next free ID. They reach the document when they are written.
    TTitleRec& AddTitleItem();
    THeadRec& AddHeadItem(BandEnd which);
    TPicRec& AddPictureItem(PictureKind kind);
    TPageRec& AddPageNoItem(PageNoKind kind);

    // "报表", "表题", "表头", "表尾", "栏头", "栏尾", "流水", "合计" or an active area, where this model now has it; an
    // empty area for any other name.
    NamedArea GetAreaRect(QStringView name) const;
    // Minus the height that the totals of a kind take together; none without such totals.
    std::optional<int> MeasureSumOffset(TotalKind kind) const;

private:
    ReportTemplate(const ReportTemplate&) = default;
};

// 左右位置: sets Left and Right of rect from the percentages.
void PlaceAcross(ReportRect& rect, const ReportRect& area, const ItemPosition& position);
// 上下层: sets Top and Bottom of rect from the layers, not below the area.
void PlaceInLayers(ReportRect& rect, const ReportRect& area, const ItemPosition& position, double rowHeight);
// 所属区域: the item's rectangle in the area, by percent or by layers.
ReportRect PlaceByPosition(const NamedArea& area, const AnchoredItem& item);

/// How far, in percent of the page's width, the columns reach; 100 when they do not reach so far. Two decimals of
/// percent are what a template stores, so what they leave over does not count.
double ColumnsReach(const ReportTemplate& report);
inline constexpr double kFullWidth = 100;
inline constexpr double kWidthSlack = 0.005;

} // namespace kovalt
