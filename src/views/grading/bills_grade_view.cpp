/*
 * Shows the grading of a project's bills in an editable tree grid, with a statistics panel below
 * it. Toolbar and menu commands run guarded, change the data held by TKvBillsGradeData, and end in
 * AfterCommand, which repaints the grid. The statistics tables are not refreshed by the commands
 * themselves: ShowTotals does that when the data signals StatChanged. The grid is attached to the
 * grading tree only between SetActive(true) and SetActive(false). Commands on a single bill find
 * it by the node ID of the current grid row.
 */
#include "views/grading/bills_grade_view.h"

#include "controls/grid/grid.h"
#include "foundation/files/file_names.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/progress.h"
#include "foundation/settings/config_info.h"
#include "model/bills/bills_tree.h"
#include "model/grading/bills_grade_data.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "views/common/pane_layout.h"
#include "views/common/tree_step_adapter.h"
#include "views/grading/lost_line_dialog.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace kovalt {

namespace {

constexpr QColor kChapterColor(196, 202, 251);
constexpr int kStatPanelHeight = 295;
constexpr int kHintWidth = 600;
constexpr auto kRight = Qt::AlignRight;
constexpr auto kCentre = Qt::AlignHCenter;
constexpr auto kCheck = TlmGridEditType::lgeCheckBox;

// Bound to the grid by CreateGrid. The field names are also keys elsewhere in the view: CreateGrid
// looks up "Code", "B_Code" and "Quantity", and ShowHint compares "IsIgNore", "UserModified" and
// "ErrorHint", so a renamed field must be changed there too.
constexpr GridColumn kColumns[] = {
    {.field = "IsIgNore", .title = u"忽略", .width = 30, .align = kCentre, .edit = kCheck},
    {.field = "Code", .title = u"预算项目节", .width = 170, .readOnly = true},
    {.field = "B_Code", .title = u"清单子目号", .width = 65, .readOnly = true},
    {.field = "Name", .title = u"名称", .width = 180, .readOnly = true},
    {.field = "Units", .title = u"单位", .width = 58, .align = kCentre, .readOnly = true},
    {.field = "Quantity", .title = u"数量", .width = 70, .align = kRight},
    {.field = "DesignQuantity", .title = u"设计数量1", .width = 60, .align = kRight},
    {.field = "DesignQuantity2", .title = u"设计数量2", .width = 60, .align = kRight},
    {.field = "ErrorHint", .title = u"扣分原因", .width = 210},
    {.field = "IsSuperscale", .title = u"是否超标", .width = 60, .align = kCentre, .edit = kCheck, .readOnly = true},
    {.field = "StandardGrade", .title = u"标准分值", .width = 60, .align = kRight},
    {.field = "DeductGrade", .title = u"扣分", .width = 45, .align = kRight},
    {.field = "UserModified", .title = u"锁定", .width = 30, .align = kCentre, .edit = kCheck},
};

// The order of the entries is the column order of the statistics table, and ShowTotals fills its
// eight texts in the same order. A column added or moved here needs the same change there.
struct StatColumn
{
    QStringView caption;
    int width;
};
constexpr StatColumn kStatColumns[] = {{u"章节编号", 60}, {u"章节名称", 220}, {u"标准分小计", 70},
                                       {u"扣分小计", 70}, {u"实际得分", 70},  {u"占总标准分%", 80},
                                       {u"最终得分", 70}, {u"百分制分%", 70}};

QString Points(Currency value)
{
    return FormatFloat(u"0.####", value.ToDouble());
}

// Leaves out the editable flag, so the cell can be selected but not typed into. The table that
// receives the item through setItem owns it.
QTableWidgetItem* Item(const QString& text, Qt::Alignment alignment)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// A plain function pointer suffices because the entries capture nothing and get the view as an
// argument. That also lets the menu tables be constexpr.
struct MenuEntry
{
    QStringView caption;
    void (*run)(TfrmBillsGrade&);
};

} // namespace

// The order of the steps matters. The grid must exist before it goes into the splitter and before
// CreateMenu connects to it, and CreateBar must have made the library box and the statistics
// action before FillLibraries and UpdateStatPanel use them.
TfrmBillsGrade::TfrmBillsGrade(ProjectFrame& frame, QWidget* parent)
    : ProjectView(frame, parent)
{
    setObjectName(u"frmBillsGrade"_s);
    CreateGrid();
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->addWidget(m_grid);
    m_splitter->addWidget(CreateStatPanel());
    m_splitter->setStretchFactor(0, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(CreateBar());
    layout->addWidget(m_splitter, 1);
    setFocusProxy(m_grid);
    CreateMenu();
    FillLibraries();
    connect(&Grading(), &TKvBillsGradeData::StatChanged, this, &TfrmBillsGrade::ShowTotals);
    // The signal reports later changes only, so the figures already in the grading data are shown
    // once by hand.
    ShowTotals();
    UpdateStatPanel();
}

TKvBillsGradeData& TfrmBillsGrade::Grading() const
{
    return Project().GradeData();
}

QWidget* TfrmBillsGrade::CreateBar()
{
    QToolBar* bar = MakePaneBar();
    bar->setObjectName(u"ToolBar1"_s);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Takes a member function of the view and wraps it in RunGuarded, so a toolbar command is run
    // the same way as one from the context menu.
    const auto add = [this, bar](const QString& caption, const QString& icon, const QString& hint, auto run) {
        QAction* action = bar->addAction(QIcon::fromTheme(icon), caption);
        action->setToolTip(hint);
        connect(action, &QAction::triggered, this, [this, run] { RunGuarded([this, run] { (this->*run)(); }); });
        return action;
    };
    add(u"重新评分"_s, u"view-refresh"_s, u"评分+统计"_s, &TfrmBillsGrade::GradeAll);
    add(u"评当前项"_s, u"go-jump"_s, u"评分+统计"_s, &TfrmBillsGrade::GradeCurrent);
    add(u"重新统计"_s, u"office-chart-bar"_s, u"统计"_s, &TfrmBillsGrade::CalculateStatistics);
    add(u"清除锁定"_s, u"object-unlocked"_s, u"清理用户操作后产生的锁定标记"_s, &TfrmBillsGrade::ClearUserFlags);
    m_statVisible =
        add(u"显示统计"_s, u"view-split-top-bottom"_s, u"显示隐藏统计窗口"_s, &TfrmBillsGrade::UpdateStatPanel);
    m_statVisible->setCheckable(true);
    // setChecked emits toggled but not triggered, the signal connected above. The constructor
    // therefore calls UpdateStatPanel itself to bring the panel in line with this first state.
    m_statVisible->setChecked(true);
    bar->addSeparator();
    bar->addWidget(new QLabel(u" 评分标准 "_s));
    m_libraries = new QComboBox;
    m_libraries->setObjectName(u"cbbPBLib"_s);
    m_libraries->setMinimumContentsLength(16);
    bar->addWidget(m_libraries);
    // textActivated comes only from a choice by the user. When FillLibraries sets the current
    // index in code, no library is selected again.
    connect(m_libraries, &QComboBox::textActivated, this, [this](const QString& title) {
        RunGuarded([this, &title] {
            const TKvWaitCursor wait;
            Grading().StdItemLibs().SelectItemLibrary(title);
        });
    });
    return bar;
}

void TfrmBillsGrade::CreateGrid()
{
    m_grid = new TWQGrid(this);
    m_grid->setObjectName(u"wgBillsGrade"_s);
    m_grid->SetFixedColCount(1);
    m_grid->SetFixedRowCount(1);
    m_grid->SetDefaultRowHeight(27);
    m_grid->SetColWidth(0, 30);

    m_adapter = new TreeStepAdapter(Project(), u"修改评分"_s, this);
    m_adapter->SetOptions(aoAllowEdit);
    m_adapter->SetTreeOptions({});
    // Together with the zero extra rows below, this keeps the grid to the nodes of the tree, with
    // no blank row offered for a new one.
    m_adapter->SetOption(aoAutoInsert, false);
    m_adapter->SetExtendRowCount(0);
    m_adapter->Bind(*m_grid, kColumns);
    // The tree column is looked up by field rather than by number, so Bind must have run first. It
    // also stays right when columns are moved in kColumns.
    m_adapter->SetTreeCellCol(m_adapter->GridColOfField(u"Code"));
    m_adapter->SetShowTreeLine(true);
    m_adapter->SetTopLevelBold(true);
    // The columns are hidden rather than left out of the binding, so the same kColumns serves each
    // project type.
    if (Project().IsBudgetType()) {
        (*m_adapter)[u"B_Code"].SetVisible(false);
        (*m_adapter)[u"Quantity"].SetVisible(false);
    }
    // Colours only the direct children of the building works node, not deeper levels. Column 0 is
    // the fixed one and keeps its colour.
    m_grid->OnCellGetColor = [this](QPoint cell, QColor& color) {
        const TlmIDTreeNode* node = m_adapter->NodeAtRow(cell.y());
        if (node && node->ParentID() == FixedBill::BuildingWorks && cell.x() > 0)
            color = kChapterColor;
    };
    m_grid->OnShowHint = [this](QPoint cell, GridHint& hint) { ShowHint(cell, hint); };
}

QWidget* TfrmBillsGrade::CreateStatPanel()
{
    // Created without a parent; the splitter adopts it when the constructor adds it.
    m_statPanel = new QWidget;
    m_statPanel->setObjectName(u"pnlStat"_s);
    auto* split = new QSplitter(Qt::Horizontal, m_statPanel);
    m_statistics = new QTableWidget(0, std::ssize(kStatColumns));
    m_statistics->setObjectName(u"wgStat"_s);
    for (int column = 0; column < std::ssize(kStatColumns); ++column) {
        m_statistics->setHorizontalHeaderItem(column, new QTableWidgetItem(kStatColumns[column].caption.toString()));
        m_statistics->setColumnWidth(column, kStatColumns[column].width);
    }
    m_statistics->verticalHeader()->setDefaultSectionSize(22);
    m_statistics->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The eight rows match the eight pairs ShowTotals writes. The row count is set only here, so a
    // ninth pair would not appear without raising it.
    m_totals = new QTableWidget(8, 2);
    m_totals->setObjectName(u"wgValues"_s);
    m_totals->horizontalHeader()->hide();
    m_totals->verticalHeader()->hide();
    m_totals->setColumnWidth(0, 85);
    m_totals->horizontalHeader()->setStretchLastSection(true);
    m_totals->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_totals->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_totals->setEditTriggers(QAbstractItemView::NoEditTriggers);
    split->addWidget(m_statistics);
    split->addWidget(m_totals);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(m_statPanel);
    layout->setContentsMargins({});
    layout->addWidget(split);
    return m_statPanel;
}

void TfrmBillsGrade::CreateMenu()
{
    // Each entry works on the bill of the current row when it is clicked, not when the menu is
    // built.
    static constexpr MenuEntry kMarks[] = {
        {u"指定新增",
         [](TfrmBillsGrade& view) {
             // One caption covers two kinds of error. A bill with an empty code and a filled
             // B_Code is marked NewSubItem; one with both filled, or neither, is marked
             // NewSection. With no current bill the kind is irrelevant, as MarkError then marks
             // nothing.
             const TKvBillsItem* bill = view.CurrentBill();
             const bool subItem = bill && bill->GetCode().isEmpty() && !bill->GetB_Code().isEmpty();
             view.MarkError(subItem ? GradeError::NewSubItem : GradeError::NewSection);
         }},
        {u"指定名称错误", [](TfrmBillsGrade& view) { view.MarkError(GradeError::Name); }},
        {u"指定单位错误", [](TfrmBillsGrade& view) { view.MarkError(GradeError::Unit); }},
        {u"指定数量错误", [](TfrmBillsGrade& view) { view.MarkError(GradeError::Quantity); }},
        {u"指定深度超出", [](TfrmBillsGrade& view) { view.MarkError(GradeError::TooDeep); }},
        {u"指定重行", [](TfrmBillsGrade& view) { view.MarkError(GradeError::RepeatedLine); }},
        {u"指定漏行...", [](TfrmBillsGrade& view) { view.MarkLostLines(); }},
    };
    static constexpr MenuEntry kIgnores[] = {
        {u"忽略新增",
         [](TfrmBillsGrade& view) {
             // Unlike the marking entry, this does not look at the bill's codes but drops both
             // kinds of "new" in turn.
             view.IgnoreError(GradeError::NewSection);
             view.IgnoreError(GradeError::NewSubItem);
         }},
        {u"忽略名称错误", [](TfrmBillsGrade& view) { view.IgnoreError(GradeError::Name); }},
        {u"忽略单位错误", [](TfrmBillsGrade& view) { view.IgnoreError(GradeError::Unit); }},
        {u"忽略数量错误", [](TfrmBillsGrade& view) { view.IgnoreError(GradeError::Quantity); }},
        {u"忽略深度超出", [](TfrmBillsGrade& view) { view.IgnoreError(GradeError::TooDeep); }},
        {u"忽略重行", [](TfrmBillsGrade& view) { view.IgnoreError(GradeError::RepeatedLine); }},
        {u"忽略漏行(前项)", [](TfrmBillsGrade& view) { view.IgnoreError(GradeError::MissingBefore); }},
        {u"忽略漏行(后项)", [](TfrmBillsGrade& view) { view.IgnoreError(GradeError::MissingAfter); }},
        {u"忽略漏行(子项)", [](TfrmBillsGrade& view) { view.IgnoreError(GradeError::MissingChildren); }},
    };
    auto* menu = new QMenu(this);
    menu->setObjectName(u"PopupMenu1"_s);
    const auto add = [this, menu](const MenuEntry& entry) {
        // The function pointer is copied into the slot, so the connection does not depend on the
        // entry reference after this call returns.
        connect(menu->addAction(entry.caption.toString()), &QAction::triggered, this,
                [this, run = entry.run] { RunGuarded([this, run] { run(*this); }); });
    };
    connect(menu->addAction(u"评当前项"_s), &QAction::triggered, this,
            [this] { RunGuarded([this] { GradeCurrent(); }); });
    menu->addSeparator();
    for (const MenuEntry& entry : kMarks)
        add(entry);
    menu->addSeparator();
    for (const MenuEntry& entry : kIgnores)
        add(entry);
    // With this policy Qt emits customContextMenuRequested instead of handling the menu itself;
    // without it the connection below would not fire.
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this, menu](QPoint at) { menu->popup(m_grid->mapToGlobal(at)); });
}

// The default library paths are loaded for each project, by its type. The combo box is filled only
// for a regional variant and otherwise stays empty.
void TfrmBillsGrade::FillLibraries()
{
    TKvStdItemLibData& libraries = Grading().StdItemLibs();
    libraries.LoadDefaultPaths(static_cast<int>(Project().GetProjType()));
    if (!GetConfigInfo().GetRegionalVariant())
        return;
    Grading().LoadXXItems();
    m_libraries->addItems(TKvStdItemLibData::ListItemLibraries());
    const int chosen = m_libraries->findText(ExtractFileTitle(libraries.ItemLibPath()));
    // findText gives -1 when the library in use is not in the list, and max turns that into 0, so
    // the box shows the first entry.
    m_libraries->setCurrentIndex(std::max(chosen, 0));
}

// An inactive view holds no tree, so the grid has no rows and CurrentBill finds nothing until the
// view is activated again.
void TfrmBillsGrade::SetActive(bool active)
{
    if (!active) {
        m_adapter->SetIDTree(nullptr);
        return;
    }
    m_adapter->SetIDTree(&Grading().Tree());
}

// The grid shows the grading tree, while the bills live in the project's own tree; the two are
// matched by node ID. The result is null when the row has no node or no bill has that ID, so
// callers must check it.
TKvBillsItem* TfrmBillsGrade::CurrentBill() const
{
    const TlmIDTreeNode* node = m_adapter->NodeAtRow(m_grid->GetCurrentRow());
    return node ? Project().BillsTree().FindItem(node->ID()) : nullptr;
}

// Grading everything works without a current bill, but grading one needs it and otherwise returns
// before touching anything. The current bill is passed along in both cases.
void TfrmBillsGrade::Grade(bool all)
{
    TKvBillsItem* current = CurrentBill();
    if (!all && !current)
        return;
    const TKvWaitCursor wait;
    // Statistics are worked out again only when GradeBills reports true; the repaint below happens
    // either way.
    if (Grading().GradeBills(all, current))
        Grading().CalculateStatistics();
    AfterCommand();
}

void TfrmBillsGrade::GradeAll()
{
    Grade(true);
}

void TfrmBillsGrade::GradeCurrent()
{
    Grade(false);
}

void TfrmBillsGrade::CalculateStatistics()
{
    const TKvWaitCursor wait;
    Grading().CalculateStatistics();
    AfterCommand();
}

void TfrmBillsGrade::ClearUserFlags()
{
    const TKvWaitCursor wait;
    Grading().ClearUserFlags();
    AfterCommand();
}

// Without a current bill nothing is marked, yet the grid is still repainted and focused.
// Statistics are not recalculated here; that is left to the separate command.
void TfrmBillsGrade::MarkError(GradeError kind)
{
    if (TKvBillsItem* bill = CurrentBill())
        Grading().MarkGradeError(*bill, kind);
    AfterCommand();
}

void TfrmBillsGrade::IgnoreError(GradeError kind)
{
    if (TKvBillsItem* bill = CurrentBill())
        Grading().IgnoreGradeError(*bill, kind);
    AfterCommand();
}

void TfrmBillsGrade::MarkLostLines()
{
    // The bill is fetched before the dialog opens, so a row without one never brings it up.
    TKvBillsItem* bill = CurrentBill();
    if (!bill)
        return;
    // A cancelled dialog and a count of 0 both leave the bill unmarked. Otherwise the kind and the
    // number of lost lines come from the dialog.
    if (const std::optional<LostLines> lines = ExecuteLostLineDialog(this); lines && lines->count != 0)
        Grading().MarkGradeError(*bill, lines->kind, lines->count);
    AfterCommand();
}

void TfrmBillsGrade::UpdateStatPanel()
{
    const bool shown = m_statVisible->isChecked();
    m_statPanel->setVisible(shown);
    // The panel gets its fixed height and the grid the rest: 800 pixels split into 505 and 295. At
    // 300 the grid would be left 5, so it asks for 100 instead, and the splitter scales both
    // requests to the room it has.
    if (shown)
        m_splitter->setSizes({std::max(m_splitter->height() - kStatPanelHeight, 100), kStatPanelHeight});
}

// Rebuilds both tables from the grading data and calculates only the over-scale sum itself. A
// smaller row count removes surplus rows, and setItem deletes the item it replaces, so repeated
// calls leave nothing behind.
void TfrmBillsGrade::ShowTotals()
{
    const std::vector<GradeStatLine>& lines = Grading().Statistics();
    m_statistics->setRowCount(static_cast<int>(lines.size()));
    for (int row = 0; row < std::ssize(lines); ++row) {
        const GradeStatLine& line = lines[row];
        const QString texts[] = {line.code,
                                 line.name,
                                 Points(line.standardGrade),
                                 Points(line.deductGrade),
                                 Points(line.actureMark),
                                 Points(line.stdMarkPercent),
                                 Points(line.resultMark),
                                 Points(line.actureMarkPercent)};
        for (int column = 0; column < std::ssize(texts); ++column) {
            const Qt::Alignment alignment = column == 0   ? Qt::AlignHCenter
                                            : column == 1 ? Qt::AlignLeft
                                                          : Qt::AlignRight;
            m_statistics->setItem(row, column, Item(texts[column], alignment));
        }
    }
    const GradeStatTotal& total = Grading().Totals();
    // Counts of 2 and 3 give a total of 5. The three over-scale rows show an empty cell instead of
    // 0, whereas the points are printed even when zero.
    const int overScale = total.ysCountTotal + total.qdCountTotal;
    const std::pair<QString, QString> rows[] = {
        {u"标准分合计"_s, Points(total.standardGradeTotal)},
        {u"扣分合计"_s, Points(total.deductGradeTotal)},
        {u"最终得分合计"_s, Points(total.resultMarkTotal)},
        {u"超标准(预)"_s, total.ysCountTotal != 0 ? QString::number(total.ysCountTotal) : QString()},
        {u"超标准(清)"_s, total.qdCountTotal != 0 ? QString::number(total.qdCountTotal) : QString()},
        {u"超标准合计"_s, overScale != 0 ? QString::number(overScale) : QString()},
        {u"附加分"_s, Points(total.additionalMark)},
        {u"质量分"_s, Points(total.qualityMark)},
    };
    for (int row = 0; row < std::ssize(rows); ++row) {
        m_totals->setItem(row, 0, Item(rows[row].first, Qt::AlignLeft));
        m_totals->setItem(row, 1, Item(rows[row].second, Qt::AlignRight));
    }
}

// Answers for three columns only. canShow is set at the very end, so the early returns for other
// columns and for rows without a bill leave it as the grid passed it in.
void TfrmBillsGrade::ShowHint(QPoint cell, GridHint& hint) const
{
    const TlmGridColumn* column = m_adapter->ColumnAtGridCol(cell.x());
    const QString field = column ? column->FieldName() : QString();
    hint.maxWidth = kHintWidth;
    if (field == u"IsIgNore") {
        hint.text = u"忽略：勾选后，评分时该清单不参与评分和统计。"_s;
    } else if (field == u"UserModified") {
        hint.text = u"锁定：勾选后，评分时用户修改信息不会被覆盖。"_s;
    } else if (field == u"ErrorHint") {
        const TlmIDTreeNode* node = m_adapter->NodeAtRow(cell.y());
        const TKvBillsItem* bill = node ? Project().BillsTree().FindItem(node->ID()) : nullptr;
        if (!bill)
            return;
        const TKvBillsRecord& record = bill->Record();
        QStringList lines;
        // Only a flag of exactly 1 adds the comparison of the current and the standard text; the
        // units below follow the same rule.
        if (record.NameErrorFlag() == 1)
            lines << u"当前名称：“%1”\n标准名称：“%2”"_s.arg(record.Name(), record.RightName());
        if (record.UnitsErrorFlag() == 1)
            lines << u"当前单位：“%1”\n标准单位：“%2”"_s.arg(record.Units(), record.RightUnits());
        const TKvStdItemLibData& libraries = Grading().StdItemLibs();
        const auto fileName = [](const QString& path) { return QFileInfo(path).fileName(); };
        // A bills budget is graded against two libraries, so the hint names the one that applies:
        // BQLibPath when B_Code holds more than blanks, ItemLibPath otherwise. Other project types
        // have a single reference file. This line is added even when neither flag is set, so the
        // hint is never empty.
        if (Project().GetProjType() == ProjectType::BillsBudget && !record.B_Code().trimmed().isEmpty())
            lines << u"参考文件(清单子目号)："_s + fileName(libraries.BQLibPath());
        else if (Project().GetProjType() == ProjectType::BillsBudget)
            lines << u"参考文件(预算项目节)："_s + fileName(libraries.ItemLibPath());
        else
            lines << u"参考文件："_s + fileName(libraries.ItemLibPath());
        hint.text = lines.join(u"\n\n");
    } else {
        return;
    }
    hint.canShow = true;
}

// Repaints the whole grid, since a command may change rows other than the current one, and gives
// it back the focus so keyboard work can go on.
void TfrmBillsGrade::AfterCommand()
{
    m_grid->InvalidateAll();
    m_grid->setFocus();
}

} // namespace kovalt
