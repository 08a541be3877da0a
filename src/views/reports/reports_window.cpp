/*
 * Runs the reports window: the list of reports, the preview, the bars of commands and options, and
 * a pane of bills. A new selection or setting leads to ShowSelected, which builds the report
 * through Open, gives its pages to the preview and resets the print range; the preview's Changed
 * signal then updates the page box and buttons. Print and Export collect the chosen reports and
 * build them anew through Open with other options. Where the user cancels a choice, Abort is
 * thrown to leave the command. m_reportOnScreen tells Open whether the comparison already made may
 * be used again.
 */
#include "views/reports/reports_window.h"

#include "gather/report_requests.h"
#include "reporting/sources/compare_requests.h"
#include "views/gather/compare/compare_pickers.h"
#include "views/gather/gather_selection_dialog.h"
#include "views/gather/three_stage_picker.h"

#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "gather/price_diff_gather.h"
#include "model/project/project.h"
#include "platform/heap.h"
#include "projects/workspace.h"
#include "reporting/catalogue/print_settings.h"
#include "reporting/output/printer_output.h"
#include "reporting/sources/report_progress.h"
#include "views/common/form_helpers.h"
#include "views/common/main_frame.h"
#include "views/common/project_frame.h"
#include "views/reports/report_adjuster.h"
#include "views/reports/report_list.h"
#include "views/reports/report_pickers.h"
#include "views/reports/report_preview.h"

#include <QActionGroup>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace kovalt {
namespace {

constexpr int kListWidth = 290;
// The tree widens for long titles, but the page keeps two thirds of the window.
constexpr int kListShareOfWidth = 3;
const QString kNoData = u"报表无数据,请选择其他报表。"_s;
const QString kChooseReport = u"请在左侧选择报表。"_s;

void Notify(const QString& text)
{
    HintMessageBox(text, u"注意"_s);
}

// Titles are compared whole, so a report retitled by a single character no longer counts.
bool IsFilledByHand(const QString& title)
{
    static const QStringList kTitles{u"【预辅03-1表】桥梁工程规模统计表"_s, u"【预辅03-2表】隧道工程规模统计表"_s,
                                     u"【预辅03-3表】互通工程规模统计表"_s, u"【预审01表】对比分析情况汇总表"_s,
                                     u"【招预审1表】对比分析情况汇总表"_s};
    return kTitles.contains(title);
}

// Both ends belong to the range, so {3, 3} prints page 3 alone. False makes Print stop before the
// next report.
bool PrintPages(const TPrintComOutputData& pages, PageRange range)
{
    const TKvWaitCursor wait;
    const ReportProgress progress;
    return PrintOutputPages(progress.Follow(pages), range.first, range.last,
                            PrintSettings().IsDuplex() ? Duplex::On : Duplex::Off);
}

/// A stretch of a tool bar; the radio buttons in it exclude each other.
QHBoxLayout& AddPanel(QToolBar& bar)
{
    if (!bar.actions().isEmpty())
        bar.addSeparator();
    // Radio buttons exclude each other among the children of one parent, so each panel needs a
    // widget of its own.
    auto* panel = new QWidget;
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 2, 6, 2);
    bar.addWidget(panel);
    return *row;
}

template <class Button>
Button* AddOption(QHBoxLayout& row, const QString& caption, bool checked = false)
{
    auto* button = new Button(caption);
    // The button joins its panel before it is checked, so it already counts among its neighbours.
    // Callers connect after this returns, so the initial state sets off no slot.
    row.addWidget(button);
    button->setChecked(checked);
    return button;
}

QSpinBox* NewPageBox(const QString& name)
{
    auto* box = new QSpinBox;
    box->setObjectName(name);
    // Typing 12 then reports 12 once, instead of going to page 1 on the way.
    box->setKeyboardTracking(false);
    box->setAlignment(Qt::AlignRight);
    box->setMinimumWidth(64);
    return box;
}

} // namespace

TKvReportsForm::TKvReportsForm(ProjectFrame& frame)
    : QMainWindow(&frame.Widget(), Qt::Window)
    , m_frame(frame)
    , m_amounts(frame.Project())
    , m_list(new ReportList(frame.Project()))
    , m_preview(new ReportPreview)
    , m_comparePickers(std::make_unique<ComparePickers>(*this, frame.GetWorkspace().Catalogue(),
                                                        dynamic_cast<MainFrame*>(frame.Widget().window())))
{
    // Serves the frame's own project for as long as the window lives; Open makes a separate one
    // for any other project.
    m_compares =
        std::make_unique<CompareReportRequests>([this](ComparePicker picker, std::optional<CompareReportKind> kind) {
            return m_comparePickers->Run(m_frame.Project(), picker, kind);
        });
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"报表 - "_s + frame.Project().BaseData().GetProjectName());
    setContextMenuPolicy(Qt::NoContextMenu);
    CloseOnEscape(*this);
    // Comes before BuildOptionsBar, which reads the paper name to check a button. The window
    // therefore starts out with A4.
    PrintSettings().Write(PrintSettings::kPaper, u"幅面", u"A4"_s);

    auto* splitter = new QSplitter;
    splitter->addWidget(m_list);
    splitter->addWidget(m_preview);
    splitter->setStretchFactor(1, 1);
    setCentralWidget(splitter);
    BuildPrintBar();
    addToolBarBreak();
    BuildOptionsBar();
    BuildStatusBar();
    BuildBillList();

    connect(m_list, &ReportList::SelectionChanged, this, [this] {
        // Forgetting the report makes Open start its comparison again, even when the same row was
        // clicked. ChangeSetting and Setup call ShowSelected directly and so keep it.
        m_reportOnScreen.clear();
        ShowSelected();
    });
    // Connected after the bars are built, since FollowPreview uses their boxes and actions.
    connect(m_preview, &ReportPreview::Changed, this, &TKvReportsForm::FollowPreview);
    // The window opens on a report, not on an empty page.
    {
        // ShowSelected is called below in any case, so that an empty list is handled too; without
        // the blocker the first report would be built twice.
        const QSignalBlocker quiet(m_list);
        m_list->SelectFirstReport();
    }
    ShowSelected();
    resize(frame.Widget().window()->size());
    // Needs the resize above, as it goes by the window's width. Titles needing 600 in a window of
    // 1500 get 500, a third of it; in a window of 800 the third would be 266, so the list keeps
    // 290.
    const int listWidth = std::max(kListWidth, std::min(m_list->WidthForTitles(), width() / kListShareOfWidth));
    splitter->setSizes({listWidth, width() - listWidth});
}

// The pages on screen are the preview's, which goes after this body: what they took is given back once all is gone.
TKvReportsForm::~TKvReportsForm()
{
    QTimer::singleShot(0, &ReturnFreedMemoryIfMuch);
}

QAction* TKvReportsForm::AddCommand(QToolBar& bar, const QString& name, const QString& caption, const QString& icon,
                                    const std::function<void()>& run)
{
    QAction* action = bar.addAction(QIcon::fromTheme(icon), caption, this, [run] { RunGuarded(run); });
    action->setObjectName(name);
    return action;
}

void TKvReportsForm::AddExportCommand(QToolBar& bar, const QString& name, const QString& caption, const QString& icon,
                                      std::function<ExportFormat()> format)
{
    // Makes a slot for the given sections. The format is asked for at the click, not now, so the
    // Excel2007 box counts as it stands at that moment.
    const auto run = [=, this](Sections sections) {
        return [=, this] { RunGuarded([&] { Export(format(), sections); }); };
    };
    auto* button =
        static_cast<QToolButton*>(bar.widgetForAction(AddCommand(bar, name, caption, icon, run(Sections::Current))));
    auto* menu = new QMenu(button);
    menu->addAction(u"导出当前标段"_s, this, run(Sections::Current));
    // The name builds on the button's own: xlbToExcel gives xlbToExcelBids.
    menu->addAction(u"导出多个标段"_s, this, run(Sections::Several))->setObjectName(name + u"Bids"_s);
    button->setMenu(menu);
    // Pressing the button exports the current section at once; only its arrow opens the menu.
    button->setPopupMode(QToolButton::MenuButtonPopup);
}

void TKvReportsForm::BuildPrintBar()
{
    QToolBar& bar = *addToolBar(u"打印控制"_s);
    bar.setMovable(false);
    bar.setIconSize({22, 22});
    bar.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    AddCommand(bar, u"xlbPrint"_s, u"打印"_s, u"document-print"_s, [this] {
        Print();
    })->setShortcut(QKeySequence::Print);
    AddCommand(bar, u"xlbPrintCurPage"_s, u"打印当前页"_s, u"document-print-direct"_s, [this] { PrintCurrentPage(); });
    AddExportCommand(bar, u"xlbToExcel"_s, u"导出Excel"_s, u"x-office-spreadsheet"_s,
                     [this] { return m_xlsx->isChecked() ? ExportFormat::Xlsx : ExportFormat::Xls; });
    AddExportCommand(bar, u"xlbToPDF"_s, u"导出PDF"_s, u"application-pdf"_s, [] { return ExportFormat::Pdf; });
    bar.addSeparator();
    BuildViewCommands(bar);
    bar.addSeparator();
    AddCommand(bar, u"xlbSetup"_s, u"设置"_s, u"configure"_s, [this] { Setup(); });
    AddCommand(bar, u"xlbClose"_s, u"关闭"_s, u"window-close"_s, [this] { close(); });
}

void TKvReportsForm::BuildViewCommands(QToolBar& bar)
{
    m_views = new QActionGroup(this);
    const auto addView = [&](const QString& name, const QString& caption, const QString& icon, int pages) {
        QAction* action = AddCommand(bar, name, caption, icon, [this, pages] { m_preview->SetPagesPerScreen(pages); });
        action->setCheckable(true);
        // FollowPreview compares this number with the preview's layout to decide which action is
        // checked.
        action->setData(pages);
        m_views->addAction(action);
    };
    addView(u"xlbRealSize"_s, u"显示实际大小"_s, u"zoom-original"_s, ReportPreview::kRealSize);
    addView(u"xlbOnePage"_s, u"显示一页"_s, u"zoom-fit-page"_s, 1);
    addView(u"xlbTwoPage"_s, u"显示两页"_s, u"view-pages-facing"_s, 2);
    addView(u"xlbFourPage"_s, u"显示四页"_s, u"view-pages-overview"_s, 4);
    bar.addSeparator();

    const auto addTurn = [&](const QString& name, const QString& caption, const QString& icon, int step,
                             const QKeySequence& key) {
        QAction* action = AddCommand(bar, name, caption, icon,
                                     [this, step] { m_preview->GoToPage(m_preview->CurrentPage() + step); });
        action->setShortcut(key);
        connect(m_preview, &ReportPreview::Changed, action, [this, action, step] {
            // Without pages the current page is 1 and the count 0, so both directions are
            // disabled, and their shortcuts with them.
            action->setEnabled(step < 0 ? m_preview->CurrentPage() > 1
                                        : m_preview->CurrentPage() < m_preview->PageCount());
        });
    };
    // Relies on GoToPage to cut the target to the valid range: from page 3 of 10 it ends on 1 or
    // on 10. The value leaves room in an int for adding the page number.
    constexpr int kAllTheWay = 1 << 30;
    addTurn(u"xlbFirstPage"_s, u"首页"_s, u"go-first"_s, -kAllTheWay, Qt::CTRL | Qt::Key_Home);
    addTurn(u"xlbPrePage"_s, u"上一页"_s, u"go-previous"_s, -1, Qt::Key_PageUp);
    addTurn(u"xlbNextPage"_s, u"下一页"_s, u"go-next"_s, 1, Qt::Key_PageDown);
    addTurn(u"xlbLastPage"_s, u"末页"_s, u"go-last"_s, kAllTheWay, Qt::CTRL | Qt::Key_End);
    QHBoxLayout& row = AddPanel(bar);
    row.addWidget(m_page = NewPageBox(u"xcbPages"_s));
    row.addWidget(m_pageCount = new QLabel);
    connect(m_page, &QSpinBox::valueChanged, m_preview, &ReportPreview::GoToPage);
}

void TKvReportsForm::BuildOptionsBar()
{
    QToolBar& bar = *addToolBar(u"清单"_s);
    bar.setMovable(false);
    // For other project types there are no buttons, and the list stays on its initial side,
    // Budget.
    if (HasTenderReports(m_frame.Project().GetProjType())) {
        QHBoxLayout& sides = AddPanel(bar);
        AddOption<QRadioButton>(sides, u"调价前"_s, true);
        // One connection covers both directions, because this button also toggles when the other
        // one is chosen.
        connect(AddOption<QRadioButton>(sides, u"调价后"_s), &QRadioButton::toggled, this,
                [this](bool tender) { m_list->ShowSide(tender ? Side::Tender : Side::Budget); });
    }
    BuildExportOptions(bar);

    QHBoxLayout& row = AddPanel(bar);
    row.addWidget(new QLabel(u"安全打印模式:"_s));
    for (const QString& paper : {u"A3"_s, u"A4"_s}) {
        auto* button = AddOption<QRadioButton>(row, paper, paper == PrintSettings().PaperName());
        // `clicked` comes from the user and not from setChecked, so the refresh below does not
        // write the setting back.
        connect(button, &QRadioButton::clicked, this,
                [=, this] { ChangeSetting(PrintSettings::kPaper, u"幅面", paper); });
        // Unchecking has no effect on the checked button of an exclusive group; it is the matching
        // button's setChecked(true) that releases the old one.
        connect(this, &TKvReportsForm::SettingsChanged, button,
                [=] { button->setChecked(PrintSettings().PaperName() == paper); });
    }
    // The slot keeps `key` as a view, so it must be given text that lives as long as the program,
    // such as the literals below.
    const auto addSwitch = [&](const QString& caption, QStringView key, bool NumberSwitches::*setting) {
        auto* box = AddOption<QCheckBox>(row, caption, PrintSettings().Numbers().*setting);
        connect(box, &QCheckBox::clicked, this,
                [=, this](bool on) { ChangeSetting(PrintSettings::kFormat, key, on ? u"T"_s : u"F"_s); });
        connect(this, &TKvReportsForm::SettingsChanged, box,
                [=] { box->setChecked(PrintSettings().Numbers().*setting); });
    };
    addSwitch(u"小数补0"_s, u"小数补零", &NumberSwitches::PadDecimals);
    addSwitch(u"显示千分位"_s, u"千分位", &NumberSwitches::ThousandsSeparator);
}

void TKvReportsForm::BuildExportOptions(QToolBar& bar)
{
    QHBoxLayout& row = AddPanel(bar);
    m_singleSheet = AddOption<QCheckBox>(row, u"Excel单页输出"_s, true);
    m_oneFile = AddOption<QCheckBox>(row, u"导出至同一文件"_s);
    m_continuous = AddOption<QCheckBox>(row, u"连续输出"_s);
    m_autoFolder = AddOption<QCheckBox>(row, u"自动建文件夹"_s);
    m_xlsx = AddOption<QCheckBox>(row, u"Excel2007格式"_s, true);
    // One common file is offered only for single-sheet output in the 2007 format, so either box
    // can withdraw it.
    for (QCheckBox* needed : {m_singleSheet, m_xlsx}) {
        connect(needed, &QCheckBox::toggled, this, [this] {
            // Enabling comes first because IsOneFile looks at it. Disabling thus clears the tick
            // too, and it does not come back when the box is enabled again.
            m_oneFile->setEnabled(m_singleSheet->isChecked() && m_xlsx->isChecked());
            m_oneFile->setChecked(IsOneFile());
        });
    }
}

void TKvReportsForm::BuildStatusBar()
{
    statusBar()->addPermanentWidget(new QLabel(u"打印起始页码:"_s));
    statusBar()->addPermanentWidget(m_firstPage = NewPageBox(u"xcbStartPage"_s));
    statusBar()->addPermanentWidget(new QLabel(u"打印结束页码:"_s));
    statusBar()->addPermanentWidget(m_lastPage = NewPageBox(u"xcbEndPage"_s));
    // Keeps the range from running backwards: setting the first page to 5 while the last is 3
    // lifts the last to 5.
    connect(m_firstPage, &QSpinBox::valueChanged, m_lastPage, &QSpinBox::setMinimum);
}

void TKvReportsForm::BuildBillList()
{
    m_billPane = new QDockWidget(u"清单"_s);
    m_billPane->setWidget(m_bills = new QListWidget);
    m_bills->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    addDockWidget(Qt::RightDockWidgetArea, m_billPane);
    resizeDocks({m_billPane}, {180}, Qt::Horizontal);
    // Clearing the list passes a null item. Otherwise the item holds the page that ShowSelected
    // stored in it.
    connect(m_bills, &QListWidget::currentItemChanged, this, [this](const QListWidgetItem* bill) {
        if (bill)
            m_preview->GoToPage(bill->data(Qt::UserRole).toInt());
    });
}

void TKvReportsForm::ChangeSetting(QStringView section, QStringView key, const QString& value)
{
    RunGuarded([&] { PrintSettings().Write(section, key, value); });
    ShowSelected();
}

void TKvReportsForm::FollowPreview()
{
    const int count = m_preview->PageCount();
    // A new range or value would otherwise send the spin box's signal back to GoToPage in the
    // middle of the update.
    const QSignalBlocker quiet(m_page);
    // Gives 0 to 0 without pages, and 1 to the count otherwise.
    m_page->setRange(std::min(count, 1), count);
    m_page->setValue(m_preview->CurrentPage());
    m_pageCount->setText(u"/ %1 页"_s.arg(count));
    for (QSpinBox* box : {m_page, m_firstPage, m_lastPage})
        box->setEnabled(count > 0);
    for (QAction* view : m_views->actions())
        view->setChecked(view->data().toInt() == m_preview->PagesPerScreen());
}

// Joins a report to its data sources and builds it. The project may be another one than the
// window's, as when several sections are exported; it then gets gathers and comparisons of its
// own, whose choices do not carry over. Throws Abort if the user cancels the choice of sections.
std::unique_ptr<ProjectReport> TKvReportsForm::Open(TKvProject& project, const ListedReport& report,
                                                    ReportOptions options)
{
    // Declared outside the block because the report built at the end uses its connection.
    std::optional<TPriceDiffGatherModel> gather;
    if (report.entry.IsPriceDiffGather()) {
        auto sections =
            KeepEachFileOnce(m_frame.GetWorkspace().Catalogue().ListSectionSums(project.BaseData().BuildProjectID()));
        // Offers the sections chosen last time, by id. The memory is rewritten only after the
        // dialog is accepted, so a cancel keeps the earlier choice.
        for (TProjChapterSum& section : sections)
            section.selected = m_gatheredSections.contains(section.id);
        if (!SelectPriceDiffSections(*this, sections))
            throw Abort();
        std::erase_if(sections, [](const TProjChapterSum& section) { return !section.selected; });
        m_gatheredSections.clear();
        for (const TProjChapterSum& section : sections)
            m_gatheredSections.insert(section.id);
        options.connection = &gather.emplace(project, sections).Connection();
    }
    // Each report gathers anew; the window's own project keeps its gathers between reports, so that a base section
    // chosen for one deviation sheet holds for the next.
    std::optional<GatherReportRequests> sectionGathers;
    // Null until the window's own project first needs it; it is then created below and kept.
    GatherReportRequests* gathers = m_gathers.get();
    if (&project != &m_frame.Project()) {
        gathers = &sectionGathers.emplace(m_frame.GetWorkspace().Catalogue(), project, Choosers());
    } else if (!gathers) {
        m_gathers = std::make_unique<GatherReportRequests>(m_frame.GetWorkspace().Catalogue(), project, Choosers());
        gathers = m_gathers.get();
    }
    gathers->StartReport();
    // The gathered sheets go once the report has read them (`dataRead` below), or when it fails before.
    const auto finished = qScopeGuard([gathers] { gathers->FinishReport(); });
    // A comparison runs once for each report, but printing or exporting the one on screen reads what it showed.
    std::optional<CompareReportRequests> sectionCompares;
    CompareReportRequests* compares = m_compares.get();
    if (&project != &m_frame.Project()) {
        m_reportOnScreen.clear(); // its pickers may compare other files now
        compares =
            &sectionCompares.emplace([this, &project](ComparePicker picker, std::optional<CompareReportKind> kind) {
                return m_comparePickers->Run(project, picker, kind);
            });
    } else if (report.entry.FileName() != m_reportOnScreen) {
        m_compares->StartReport();
        m_reportOnScreen.clear();
    }
    // The gathers are asked first, and the comparisons only for a number they do not answer.
    options.otherViews = [gathers, compares](int number) {
        TlmDataView* view = gathers->Answer(number);
        return view ? view : compares->Answer(number);
    };
    // The gathered rows go as soon as the report has read them, before its pages are laid out.
    options.dataRead = [gathers] { gathers->FinishReport(); };
    options.title = report.title;
    options.selectBillsLevel = [this] { return SelectBillsLevel(*this); };
    return std::make_unique<ProjectReport>(project, report.entry.FileName(), options);
}

GatherChoosers TKvReportsForm::Choosers()
{
    TManageProjects& catalogue = m_frame.GetWorkspace().Catalogue();
    // These run when a gather asks for a choice, so the side is the one the list shows at that
    // time.
    return {.sections =
                [this, &catalogue](const SectionList& offered, SelectionMode mode) {
                    return SelectGatherSections(this, catalogue, offered, mode);
                },
            .stages = [this, &catalogue](int, bool twoStages) { return SelectThreeStages(this, catalogue, twoStages); },
            .side = [this] { return m_list->ShownSide(); }};
}

// Whatever happens inside the guarded part, the rest still runs: after a cancel or failure `pages`
// is empty, and the preview, the bill pane and the print range are reset to match.
void TKvReportsForm::ShowSelected()
{
    m_bills->clear();
    std::optional<TPrintComOutputData> pages;
    if (const ListedReport* selected = m_list->Selected()) {
        RunGuarded([&] {
            if (IsFilledByHand(selected->title))
                Notify(u"此表为空，需导出excel手工完善。"_s);
            // Comes before Open, as in Print and Export, so that the report is built on the
            // project as CatchUp leaves it.
            m_amounts.CatchUp();
            const auto report = Open(m_frame.Project(), *selected, {.forPreview = true});
            pages = report->Pages();
            // Set only once the pages are there. A report that was cancelled or failed is not
            // remembered, so the next attempt begins its comparison afresh.
            m_reportOnScreen = selected->entry.FileName();
            if (!selected->entry.IsByBill())
                return;
            for (const auto& [bill, page] : report->BillPages()) {
                auto* item = new QListWidgetItem(bill, m_bills);
                item->setData(Qt::UserRole, page);
                item->setToolTip(bill);
            }
        });
    }
    m_billPane->setVisible(m_bills->count() > 0);
    // A chosen report without pages, cancelled or failed with a message leaves the preview blank: the user has been
    // told once.
    m_preview->Show(pages, m_list->Selected() ? QString() : kChooseReport);
    // The boxes need a range of at least 1 to 1, even for a report without pages.
    const int last = std::max(m_preview->PageCount(), 1);
    m_firstPage->setRange(1, last);
    m_firstPage->setValue(1);
    // Set after the first box, whose change moves the minimum of this one; setRange puts that back
    // to 1.
    m_lastPage->setRange(1, last);
    m_lastPage->setValue(last);
    // Only a report that was built and came out empty gets this message; a cancelled or failed one
    // has no pages object at all.
    if (pages && pages->PageCount() == 0)
        Notify(kNoData);
}

bool TKvReportsForm::IsOneFile() const
{
    return m_oneFile->isEnabled() && m_oneFile->isChecked();
}

// Returns at least one report or throws Abort, so callers need no test for an empty list.
std::vector<ListedReport> TKvReportsForm::CollectChosenReports()
{
    std::vector<ListedReport> reports = m_list->Chosen();
    if (reports.empty()) {
        ShowErrorMessage(u"请选择报表模板！"_s);
        throw Abort();
    }
    // The order matters only when several reports share a file. A cancel drops the half-changed
    // order along with this local copy.
    if (IsOneFile() && reports.size() > 1 && !ReorderReports(*this, reports))
        throw Abort();
    return reports;
}

// None while the boxes take in the whole report: by now it may have more pages than the preview has.
std::optional<PageRange> TKvReportsForm::ChosenRange() const
{
    const PageRange range{m_firstPage->value(), m_lastPage->value()};
    // With 12 pages in the preview, 1 to 12 counts as the whole and 3 to 5 as a range. The boxes
    // describe the selected report, so they are ignored once any reports are ticked.
    const bool whole = range.first == 1 && range.last >= m_preview->PageCount();
    return whole || !m_list->Checked().empty() ? std::nullopt : std::optional(range);
}

void TKvReportsForm::Print()
{
    const std::vector<ListedReport> reports = CollectChosenReports();
    m_amounts.CatchUp();
    for (const ListedReport& chosen : reports) {
        const auto report = Open(m_frame.Project(), chosen, {.forPrinter = true});
        // The page count comes from the report just built for the printer, not from the preview.
        const PageRange range = ChosenRange().value_or(PageRange{1, report->PageCount()});
        // An empty report is announced and skipped, while a failed print ends the run.
        if (report->PageCount() == 0)
            Notify(chosen.title + u'\n' + kNoData);
        else if (!PrintPages(report->Pages(), range))
            return;
    }
}

void TKvReportsForm::PrintCurrentPage()
{
    // Prints the pages already in the preview, without building the report again.
    if (m_preview->PageCount() == 0)
        Notify(u"请选择正确的报表或页码."_s);
    else
        PrintPages(*m_preview->Pages(), {m_preview->CurrentPage(), m_preview->CurrentPage()});
}

void TKvReportsForm::Export(ExportFormat format, Sections sections)
{
    // Continuous output does not apply to PDF, even with its box ticked.
    const bool continuous = format != ExportFormat::Pdf && m_continuous->isChecked();
    // The page range is read off the preview, so it is passed on only for the current section in
    // the ordinary layout. Continuous output and other sections are exported whole.
    const ExportOptions options{.format = format,
                                .singleSheet = m_singleSheet->isChecked(),
                                .oneFile = IsOneFile(),
                                .autoFolder = m_autoFolder->isChecked(),
                                .range = sections == Sections::Current && !continuous ? ChosenRange() : std::nullopt};
    // The reports are collected first, so cancelling there ends the command before anything is
    // exported. The lambda returns the pages by value, since the report opened for them is a
    // temporary.
    ReportExport command(m_frame.Project(), CollectChosenReports(), options,
                         [&](TKvProject& project, const ListedReport& report) {
                             return Open(project, report, {.continuous = continuous})->Pages();
                         });
    statusBar()->clearMessage();
    m_amounts.CatchUp();
    if (sections == Sections::Several) {
        ShowFilesWritten(*this, command.ExportSections(SelectSectionsToExport(*this, m_frame.GetWorkspace().Catalogue(),
                                                                              m_frame.Project())));
        return;
    }
    const QStringList files = command.ExportProject();
    if (files.isEmpty())
        return;
    ShowFilesWritten(*this, files);
    // Only a single PDF is opened for the user; several would each open a document.
    if (format == ExportFormat::Pdf && files.size() == 1)
        QDesktopServices::openUrl(QUrl::fromLocalFile(files.first()));
}

void TKvReportsForm::Setup()
{
    const ListedReport* selected = m_list->Selected();
    // A selected folder counts as no report as well.
    if (!selected) {
        ShowHintMessage(u"请选择报表。"_s);
        return;
    }
    if (TReportAdjuster(m_list->Reports(), selected->entry.FileName(), this).exec() != QDialog::Accepted)
        return;
    // The option boxes reread the settings first, then the report is rebuilt with them.
    emit SettingsChanged();
    ShowSelected();
}

TKvReportsForm& ShowReportsWindow(ProjectFrame& frame)
{
    auto* window = frame.View<TKvReportsForm>();
    // The window deletes itself on closing, but that may still be pending, so one that is no
    // longer visible is not used again. A window still open is refreshed; a new one has already
    // shown its report in the constructor.
    if (window && window->isVisible())
        window->ShowSelected();
    else
        window = new TKvReportsForm(frame);
    // Clears only the minimised state, so a maximised window stays maximised.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    return *window;
}

} // namespace kovalt
