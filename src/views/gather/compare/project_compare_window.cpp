/*
 * Compares two project files in a modal window and shows the result in one grid, whose adapter
 * depends on the mode: a tree for bills and weights, a flat table for materials and changes.
 * Browsing or the setters only record a side's file; `RunCompare` checks both files, detaches the
 * adapter from the old result, has the comparison module build a new one and attaches that. The
 * adapters show data that the module owns, so they have to let go before it is rebuilt. Cell
 * colours are worked out on demand from the attached result.
 */
#include "views/gather/compare/project_compare_window.h"

#include "controls/adapters/grid_adapter.h"
#include "controls/adapters/tree_adapter.h"
#include "controls/grid/grid.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/settings/config_info.h"
#include "gather/compare/compare_deviation.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/workspace.h"
#include "views/common/command_table.h"
#include "views/common/main_frame.h"
#include "views/common/plain_grid.h"
#include "views/common/project_frame.h"
#include "views/gather/compare/compare_file_choice.h"
#include "views/gather/compare/compare_window_columns.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kovalt {
namespace {

// The window leaves this much of the screen free on each side.
constexpr int kScreenMargin = 300;
constexpr int kProgressDone = 100;

/// The audited figure that is coloured in each mode, and the submitted one it is held against.
struct ColoredPair
{
    QStringView audited, submitted;
};

// Bills and weights are judged by total price, materials by unit price. The change audit has texts
// instead of paired figures, so it yields no pair and `ColorCell` leaves its cells alone.
std::optional<ColoredPair> ColoredPairOf(CompareWindowMode mode)
{
    switch (mode) {
    case CompareWindowMode::Bills:
    case CompareWindowMode::Weights:
        return ColoredPair{u"ComparePrice", u"SourcePrice"};
    case CompareWindowMode::Materials:
        return ColoredPair{u"CompareBudgetPrice", u"SourceBudgetPrice"};
    case CompareWindowMode::Changes:
        break;
    }
    return std::nullopt;
}

// Decides in `BindColumns` which adapter exists. Code that follows tests `m_tree` instead, so the
// two have to agree.
bool IsTreeMode(CompareWindowMode mode)
{
    return mode == CompareWindowMode::Bills || mode == CompareWindowMode::Weights;
}

/// The file of the project window in front, or of the first one while the manager is in front; empty with none open.
QString ActiveProjectFile(MainFrame& main)
{
    // With no active project window the first open one stands in. With none at all the name is
    // empty, and the form opens without an audited file.
    const ProjectFrame* frame = main.ActiveFrame();
    if (!frame && !main.Frames().isEmpty())
        frame = main.Frames().front();
    if (!frame)
        return {};
    return frame->Project().BaseData().FileName();
}

} // namespace

void TKvProjectCompareForm::ShowProjectCompare(MainFrame& main, CompareWindowMode mode)
{
    {
        // The inner block destroys the form, and with it the comparison module, before the status
        // line reports that the program is ready.
        TKvProjectCompareForm form(main, ActiveProjectFile(main), mode);
        form.exec();
    }
    SetMainStatusProgress(kProgressDone, u"就绪"_s);
}

// The order matters in places: `FilesPanel` creates the text fields that `ShowFile` writes to, so
// the audited file is shown last. The grid starts without a parent and gets one when it is added
// to the window's layout.
TKvProjectCompareForm::TKvProjectCompareForm(MainFrame& main, const QString& auditedFile, CompareWindowMode mode)
    : QDialog(&main.Widget(), Qt::Window)
    , m_main(main)
    , m_mode(mode)
    , m_compare(std::make_unique<TKvProjectCompareDM>())
    , m_grid(new TWQGrid)
{
    setObjectName(u"TKvProjectCompareForm"_s);
    setWindowTitle(CompareWindowCaption(mode));
    m_grid->setObjectName(u"zgCompare"_s);
    m_compare->SetOpenInWindow([&main](const QString& file) { main.OpenProject(file); });

    auto* prices = new QHBoxLayout;
    prices->addWidget(PricesPanel(u"原报金额："_s, m_submitted));
    prices->addWidget(PricesPanel(u"审核金额："_s, m_audited));
    m_showDifferences = new QCheckBox(u"显示增减列"_s, this);
    m_differencesFirst = new QCheckBox(u"增减列在审核列前"_s, this);
    for (QCheckBox* box : {m_showDifferences, m_differencesFirst}) {
        // Ticked before `toggled` is connected, so construction does not call
        // `ArrangeDifferences`. The column table already has the order that both ticks stand for.
        box->setChecked(true);
        box->setVisible(mode == CompareWindowMode::Bills);
        prices->addWidget(box);
        connect(box, &QCheckBox::toggled, this, &TKvProjectCompareForm::ArrangeDifferences);
    }
    prices->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FilesPanel());
    layout->addLayout(prices);
    layout->addWidget(m_grid, 1);

    BindColumns();
    m_grid->OnCellGetColor = [this](QPoint cell, QColor& color) { ColorCell(cell, color); };
    main.Commands().AttachMenu(*m_grid, {u"actnGridCopy", u"actnGridSelectAll"});

    // The margin is taken off once from the width and once from the height: an available area of
    // 1920 by 1040 gives a window of 1620 by 740.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    resize(screen.width() - kScreenMargin, screen.height() - kScreenMargin);
    ShowFile(m_audited, auditedFile);
}

// `m_tree` and `m_table` are declared after `m_compare` and so are destroyed before it. Keep that
// order, as they show its data.
TKvProjectCompareForm::~TKvProjectCompareForm()
{
    if (m_tree)
        m_tree->SetIDTree(nullptr);
}

QWidget* TKvProjectCompareForm::FilesPanel()
{
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    // The helper captures by reference because it runs only inside this method. The click handler
    // outlives the call, so it captures just `this` and `side`, which is a member of the form.
    const auto addSide = [&](int row, const QString& caption, SideFile& side) {
        side.text = new QLineEdit(panel);
        side.text->setReadOnly(true);
        auto* browse = new QPushButton(QIcon::fromTheme(u"document-open"_s), u"浏览"_s, panel);
        connect(browse, &QPushButton::clicked, this, [this, &side] { Browse(side); });
        grid->addWidget(new QLabel(caption, panel), row, 0);
        grid->addWidget(side.text, row, 1);
        grid->addWidget(browse, row, 2);
    };
    addSide(0, u"审核项目："_s, m_audited);
    addSide(1, u"原报项目："_s, m_submitted);
    auto* run = new QPushButton(QIcon::fromTheme(u"edit-find-replace"_s), u"审核"_s, panel);
    auto* close = new QPushButton(QIcon::fromTheme(u"window-close"_s), u"关闭"_s, panel);
    run->setDefault(true);
    connect(run, &QPushButton::clicked, this, [this] { RunGuarded([this] { RunCompare(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    grid->addWidget(run, 0, 3);
    grid->addWidget(close, 1, 3);
    grid->setColumnStretch(1, 1);
    return panel;
}

// Stores only the 调价后 button in `side.adjusted`; when it is not checked, 调价前 applies. `Compare`
// reads the button, so each side needs its panel even in the mode that hides it.
QWidget* TKvProjectCompareForm::PricesPanel(const QString& caption, SideFile& side)
{
    auto* panel = new QGroupBox(caption, this);
    auto* row = new QHBoxLayout(panel);
    auto* before = new QRadioButton(u"调价前"_s, panel);
    side.adjusted = new QRadioButton(u"调价后"_s, panel);
    before->setChecked(true);
    row->addWidget(before);
    row->addWidget(side.adjusted);
    // The change audit compares every item, whatever its prices.
    panel->setVisible(m_mode != CompareWindowMode::Changes);
    return panel;
}

// Creates exactly one of `m_tree` and `m_table` and keeps it for the life of the window; later
// runs only swap the data behind it. The stretch below may use `m_table` directly because
// `Changes` is not a tree mode.
void TKvProjectCompareForm::BindColumns()
{
    const std::span<const GridColumn> columns = CompareWindowColumns(m_mode);
    if (IsTreeMode(m_mode)) {
        m_tree = std::make_unique<TlmGridTreeDBA>();
        m_tree->SetExtendRowCount(0);
        m_tree->Bind(*m_grid, columns);
        m_tree->SetTopLevelBold(true);
    } else {
        m_table = std::make_unique<TlmGridDBA>();
        m_table->SetExtendRowCount(0);
        m_table->Bind(*m_grid, columns);
    }
    // The change texts take the room that the window has; the others keep their widths.
    if (m_mode == CompareWindowMode::Changes)
        StretchColumn(*m_grid, m_table->GridColOfField(u"CompResult"));
}

// Replaces the file but does not compare. The grid keeps the previous result until `RunCompare` is
// called.
void TKvProjectCompareForm::SetAuditedFile(const QString& fileName)
{
    ShowFile(m_audited, fileName);
}

void TKvProjectCompareForm::SetSubmittedFile(const QString& fileName)
{
    ShowFile(m_submitted, fileName);
}

void TKvProjectCompareForm::ShowFile(SideFile& side, const QString& fileName)
{
    side.fileName = fileName;
    const TManageProjects& catalogue = m_main.GetWorkspace().Catalogue();
    // A file the catalogue does not know shows as empty text, yet its name stays stored.
    // `RunCompare` goes by the name and not by the text.
    const TKvProjManagerRecord* record = catalogue.FindProjectByFileName(fileName);
    side.text->setText(record ? catalogue.GetNodeFullName(record->ID()) : QString());
}

void TKvProjectCompareForm::Browse(SideFile& side)
{
    TManageProjects& catalogue = m_main.GetWorkspace().Catalogue();
    const TKvProjManagerRecord* record = catalogue.FindProjectByFileName(side.fileName);
    // Browsing opens at the parent of the side's present file in the catalogue. With no known file
    // the start is empty, and cancelling leaves the side as it was.
    const QString buildProject = record ? catalogue.GetNodeFullName(catalogue.GetParentID(record->ID())) : QString();
    if (const auto picked = BrowseCompareFile(this, catalogue, buildProject, FixedBillsFiles::Refused))
        ShowFile(side, picked->fileName);
}

// The audited file is checked first, so with both missing only its hint appears. Either hint
// returns before the adapter is detached, which keeps the earlier result on screen.
void TKvProjectCompareForm::RunCompare()
{
    if (m_audited.fileName.isEmpty() || !QFile::exists(m_audited.fileName)) {
        HintMessageBox(u"请选择审核项目文件！"_s, u"提示"_s);
        return;
    }
    if (m_submitted.fileName.isEmpty() || !QFile::exists(m_submitted.fileName)) {
        HintMessageBox(u"请选择原报项目文件！"_s, u"提示"_s);
        return;
    }
    const TKvWaitCursor busy;
    // The module is about to replace the data the adapter points at. If `Compare` then returns
    // false, the adapter stays detached and the old rows do not come back.
    if (m_tree)
        m_tree->SetIDTree(nullptr);
    if (m_table)
        m_table->SetDataView(nullptr);
    if (Compare())
        ShowResult();
}

bool TKvProjectCompareForm::Compare()
{
    constexpr bool kNotFromGather = false;
    // In the module's terms `source` is the submitted side and `compare` the audited one, while
    // the calls below take the audited file first. Swapping either would exchange the two sides
    // without any error from the compiler.
    const ComparePrices prices{.sourceAdjusted = m_submitted.adjusted->isChecked(),
                               .compareAdjusted = m_audited.adjusted->isChecked()};
    switch (m_mode) {
    case CompareWindowMode::Bills:
    case CompareWindowMode::Weights:
        return m_compare->BuildBillsCompare(m_audited.fileName, m_submitted.fileName, kNotFromGather, prices);
    case CompareWindowMode::Materials:
        return m_compare->CompareMaterials(m_audited.fileName, m_submitted.fileName, kNotFromGather);
    case CompareWindowMode::Changes:
        return m_compare->AuditProjects(m_audited.fileName, m_submitted.fileName);
    }
    return false;
}

// Attaches the new data before the widths are measured, since the figures themselves decide how
// wide the columns become. The cast to the common base lets one expression choose whichever
// adapter exists.
void TKvProjectCompareForm::ShowResult()
{
    switch (m_mode) {
    case CompareWindowMode::Bills:
    case CompareWindowMode::Weights:
        m_tree->SetIDTree(&m_compare->CompareTree());
        break;
    case CompareWindowMode::Materials:
        m_table->SetDataView(&m_compare->Material().View());
        ShowMaterialHeaders();
        break;
    case CompareWindowMode::Changes:
        m_table->SetDataView(&m_compare->CmpAll().View());
        break;
    }
    // Measured in bold, as a top-level row of the tree shows its figures.
    QFont bold = m_grid->font();
    bold.setBold(true);
    (m_tree ? static_cast<TlmCustomGridDBA&>(*m_tree) : *m_table).WidenFigureColumns(bold);
}

void TKvProjectCompareForm::ShowMaterialHeaders()
{
    // Each caption has three parts for the three header rows: the side's name, its totals, and 数量
    // for the column itself. The middle group shows audited less submitted, so materials of 1000
    // submitted and 900 audited appear as -100.
    const TKvProjectCompareDM::MaterialTotals& totals = m_compare->MaterialSheetTotals();
    const auto caption = [](const QString& name, double materials, double building) {
        // Passing the three texts in one `arg` call replaces the markers in a single pass, so a
        // `%2` inside a project name is not taken for a marker.
        return u"%1|材料费：%2元 建安费：%3元|数量"_s.arg(name, FloatToStr(materials), FloatToStr(building));
    };
    const QString captions[] = {
        caption(totals.sourceName, totals.sourceMaterials, totals.sourceBuilding),
        caption(u"对比"_s, totals.compareMaterials - totals.sourceMaterials,
                totals.compareBuilding - totals.sourceBuilding),
        caption(totals.compareName, totals.compareMaterials, totals.compareBuilding),
    };
    // Pairs by position: the captions have to keep the order of `kMaterialGroupFields`, which is
    // submitted, difference, audited.
    for (int group = 0; group < static_cast<int>(std::size(captions)); ++group)
        (*m_table)[QString::fromLatin1(kMaterialGroupFields[group])].Title().SetCaption(captions[group]);
    // Done once after the three captions are set, so that the header is rebuilt from the new
    // texts.
    m_table->RebuildColumns();
}

void TKvProjectCompareForm::ColorCell(QPoint cell, QColor& color) const
{
    // `color` comes in with the cell's present colour and is changed only for a deviating audited
    // figure. Other columns, a grid without data and rows without a record return early.
    const std::optional<ColoredPair> pair = ColoredPairOf(m_mode);
    const TlmCustomGridDBA* adapter = m_tree ? static_cast<const TlmCustomGridDBA*>(m_tree.get()) : m_table.get();
    if (!pair || !adapter->IsActive() || adapter->FieldNameAtGridCol(cell.x()) != pair->audited)
        return;
    const TlmDataRecord* record = adapter->RecordAtRow(cell.y());
    if (!record)
        return;
    const GatherTable& sheet = m_mode == CompareWindowMode::Materials ? m_compare->Material() : m_compare->Compare();
    // Read anew for each cell, so a changed tolerance applies the next time a cell is drawn,
    // without another comparison.
    const double range = GetConfigInfo().GetFloatRange();
    const PriceDeviation deviation = DeviationOf(sheet.Number(*record, pair->audited.toString()),
                                                 sheet.Number(*record, pair->submitted.toString()), range);
    color = DeviationColor(deviation).value_or(color);
}

std::optional<QColor> TKvProjectCompareForm::DeviationColor(PriceDeviation deviation)
{
    switch (deviation) {
    case PriceDeviation::Above:
        return QColor(0xFF, 0xE8, 0x6E);
    case PriceDeviation::Below:
        return QColor(0xFF, 0x7A, 0x7A);
    case PriceDeviation::Within:
        break;
    }
    return std::nullopt;
}

void TKvProjectCompareForm::ArrangeDifferences()
{
    // Only the bills table has the arrangement; the weights mode also uses a tree but keeps its
    // columns fixed.
    if (!m_tree || m_mode != CompareWindowMode::Bills)
        return;
    TlmGridColumn& quantity = (*m_tree)[u"DifferQuantity"];
    TlmGridColumn& price = (*m_tree)[u"DifferPrice"];
    const bool shown = m_showDifferences->isChecked();
    quantity.SetVisible(shown);
    price.SetVisible(shown);
    if (m_differencesFirst->isChecked()) {
        m_tree->MoveColumn(quantity, m_tree->IndexOfFieldName(u"CompareQuantity"));
        m_tree->MoveColumn(price, m_tree->IndexOfFieldName(u"CompareQuantity"));
    } else {
        // Quantity goes to the last place first and price after it, which leaves price at the end
        // with quantity just before it.
        const int last = static_cast<int>(m_tree->Columns().Count()) - 1;
        m_tree->MoveColumn(quantity, last);
        m_tree->MoveColumn(price, last);
    }
}

} // namespace kovalt
