#include "views/gather/gathering_window.h"

#include "controls/adapters/grid_adapter.h"
#include "controls/adapters/tree_adapter.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/progress.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "projects/workspace.h"
#include "views/common/command_table.h"
#include "views/common/form_helpers.h"
#include "views/common/main_frame.h"
#include "views/common/project_frame.h"
#include "views/gather/build_project_frame.h"
#include "views/gather/gather_selection_dialog.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTimer>

namespace kovalt {
namespace {

constexpr int kScreenMargin = 80;
constexpr int kWindowHeight = 640;
constexpr int kProgressDone = 100;
/// The gathered quantity of a row: one number, or two joined by "/".
constexpr QStringView kQuantityField = u"Amount";
/// The gathered total of a row over the sections.
constexpr QStringView kTotalField = u"Gather";

bool IsZero(const QString& text)
{
    const std::optional<Extended> number = TryStrToFloat(QString(text).remove(u','));
    return number && *number == 0;
}

QString CaptionOf(GatherWindowType type)
{
    switch (type) {
    case GatherWindowType::UnitPriceTotals:
        return u"建设项目分项(清单)单价汇总"_s;
    case GatherWindowType::Deviation:
        return u"单价偏差对比汇总"_s;
    case GatherWindowType::DetailedDeviation:
        return u"建设项目概(预)算权重及单价偏差汇总"_s;
    case GatherWindowType::Resources:
        return u"建设项目工料机数量单价金额汇总"_s;
    case GatherWindowType::Indicators:
        return u"指标单价汇总"_s;
    case GatherWindowType::UnitPrices:
        return u"总工程量清单单价汇总"_s;
    default:
        return u"建设项目汇总"_s;
    }
}

/// The bills gathers list the budget items of the sections; the unit-price view is a sheet of bill items.
QString HeaderOf(GatherWindowType type)
{
    return type == GatherWindowType::UnitPrices ? u"总工程量清单单价汇总表"_s : u"预算项目汇总"_s;
}

QWidget* Titled(const QString& title, QWidget* content, QWidget* parent)
{
    auto* panel = new QWidget(parent);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(new QLabel(title, panel));
    layout->addWidget(content, 1);
    return panel;
}

} // namespace

QPointer<TKvProjectGatherForm> TKvProjectGatherForm::s_instance;

TKvProjectGatherForm& TKvProjectGatherForm::ShowProjectGather(MainFrame& main, GatherWindowType type,
                                                              std::optional<ProjectType> family)
{
    const bool open = s_instance;
    if (!open)
        s_instance = new TKvProjectGatherForm(main, type, family);
    s_instance->show();
    s_instance->raise();
    s_instance->activateWindow();
    if (open && s_instance->m_type == type && s_instance->m_family != family)
        s_instance->TakeFamily(family);
    return *s_instance;
}

TKvProjectGatherForm::TKvProjectGatherForm(MainFrame& main, GatherWindowType type, std::optional<ProjectType> family)
    : QWidget(&main.Widget(), Qt::Window)
    , m_main(main)
    , m_type(type)
    , m_family(family)
    , m_gather(main.GetWorkspace().Catalogue())
    , m_resources(main.GetWorkspace().Catalogue())
    , m_frame(new BuildProjectFrame(main.GetWorkspace().Catalogue()))
    , m_table(new TWQGrid)
    , m_tenderNotice(new QLabel)
{
    setObjectName(u"TKvProjectGatherForm"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(CaptionOf(type));
    CloseOnEscape(*this);
    m_table->setObjectName(u"zgGatherProjs"_s);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(Titled(u"选择建设项目"_s, m_frame, splitter));
    splitter->addWidget(Titled(HeaderOf(type), m_table, splitter));
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({300, 900});

    auto* refresh = new QPushButton(u"刷新"_s, this);
    auto* close = new QPushButton(u"关闭"_s, this);
    connect(refresh, &QPushButton::clicked, this, &TKvProjectGatherForm::RunGather);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    m_tenderNotice->setObjectName(u"lblTenderNotice"_s);
    m_tenderNotice->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_tenderNotice);
    buttons->addStretch();
    buttons->addWidget(refresh);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);

    main.Commands().AttachMenu(*m_table, {u"actnGridCopy", u"actnGridSelectAll"});
    // Only a construction project can be gathered here; its sections read as such.
    m_frame->OnCellGetFont = [this](QPoint cell, CellFont& font) {
        if (const BuildProjectFrame::Node* node = m_frame->NodeAtRow(cell.y()); node && node->IsProjectFile())
            font.color = palette().color(QPalette::Disabled, QPalette::WindowText);
    };
    m_table->OnGetCellText = [this](QPoint cell, QString& text, CellText) { AdjustCellText(cell, text); };
    m_frame->OnMouseDown = [this](const QMouseEvent& event) {
        if (event.button() == Qt::LeftButton)
            QTimer::singleShot(0, this, &TKvProjectGatherForm::RunGather);
    };
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    resize(screen.width() - kScreenMargin, std::min(kWindowHeight, screen.height() - kScreenMargin));
    ShowEmptyTable();
}

TKvProjectGatherForm::~TKvProjectGatherForm()
{
    if (m_treeAdapter)
        m_treeAdapter->SetIDTree(nullptr);
}

void TKvProjectGatherForm::RunGather()
{
    const BuildProjectFrame::Node* node = m_frame->SelectedNode();
    if (node && node->IsBuildProject())
        GatherProject(node->ID());
}

void TKvProjectGatherForm::GatherProject(int buildProjectId)
{
    RunGuarded([&] {
        if (m_type == GatherWindowType::Resources)
            ShowResources(buildProjectId);
        else
            ShowBills(buildProjectId, static_cast<GatherKind>(m_type));
    });
    ShowTenderNotice();
    SetMainStatusProgress(kProgressDone, u"就绪"_s);
}

void TKvProjectGatherForm::ShowTenderNotice()
{
    const QStringList sections =
        m_shownProject && m_columns->ShowsTender() ? m_gather.SectionsWithoutTender() : QStringList();
    m_tenderNotice->setText(u"调价后各栏取各标段调价计算后的金额；以下标段尚未进行调价计算，其调价后金额为0：%1"_s.arg(
        sections.join(u"、"_s)));
    m_tenderNotice->setVisible(!sections.isEmpty());
}

// The gather of the other family is no longer what the user asked for: the table leaves it, whether or not the new
// gather is confirmed.
void TKvProjectGatherForm::TakeFamily(std::optional<ProjectType> family)
{
    m_family = family;
    const std::optional<int> shown = std::exchange(m_shownProject, std::nullopt);
    if (!shown)
        return;
    if (m_treeAdapter)
        m_treeAdapter->SetIDTree(nullptr);
    m_treeAdapter.reset();
    ShowEmptyTable();
    GatherProject(*shown);
}

// A budget summary gathers the budgets, and a budget open in the window in front gathers with the budgets of its
// construction project: not with the bills lists that happen to come first there.
std::optional<ProjectType> TKvProjectGatherForm::FamilyAtWork(int buildProjectId) const
{
    if (m_family)
        return m_family;
    const ProjectFrame* frame = m_main.ActiveFrame();
    if (!frame || frame->Project().BaseData().BuildProjectID() != buildProjectId)
        return std::nullopt;
    return frame->Project().GetProjType();
}

// A row without a quantity (a chapter, an item over its sub-items, a total) shows none, as it shows no indicator:
// "0.000" would read as a quantity of nought. In the unit-price sheet an item number over others heads its group and
// carries no total of its own, so it shows no 合计 either.
void TKvProjectGatherForm::AdjustCellText(QPoint cell, QString& text) const
{
    if (cell.y() < m_table->FixedRowCount())
        return;
    const TlmCustomGridDBA* adapter =
        m_treeAdapter ? static_cast<const TlmCustomGridDBA*>(m_treeAdapter.get()) : m_plainAdapter.get();
    const TlmGridColumn* column = adapter ? adapter->ColumnAtGridCol(cell.x()) : nullptr;
    if (!column || !IsZero(text))
        return;
    if (column->FieldName() == kQuantityField || (column->FieldName() == kTotalField && IsGroupHead(cell.y())))
        text.clear();
}

bool TKvProjectGatherForm::IsGroupHead(int row) const
{
    if (m_type != GatherWindowType::UnitPrices || !m_plainAdapter)
        return false;
    const TlmDataRecord* record = m_plainAdapter->RecordAtRow(row);
    const GatherTable& sheet = m_gather.ProjGather();
    return record && sheet.Number(*record, kQuantityField.toString()) == 0 &&
           sheet.Number(*record, kTotalField.toString()) == 0;
}

// Until the first gather the table has the columns of its type, without sections or rows.
void TKvProjectGatherForm::ShowEmptyTable()
{
    m_columns = std::make_unique<GatherColumns>(m_type, std::vector<TProjChapterSum>{}, false);
    m_plainAdapter = std::make_unique<TlmGridDBA>();
    m_plainAdapter->SetExtendRowCount(0);
    m_plainAdapter->Bind(*m_table, m_columns->Columns());
}

void TKvProjectGatherForm::ShowBills(int buildProjectId, GatherKind kind)
{
    const SelectionMode mode = SelectionModeOf(kind);
    const std::optional<SectionChoice> choice = SelectGatherSections(
        this, m_gather.Catalogue(), m_gather.OfferedSections(buildProjectId, FamilyAtWork(buildProjectId)), mode);
    if (!choice)
        return;
    if (mode == SelectionMode::WithBasePrice)
        m_gather.SetBaseSection(choice->base);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    if (m_treeAdapter)
        m_treeAdapter->SetIDTree(nullptr);
    m_plainAdapter.reset();
    m_gather.GatherSections(buildProjectId, choice->sections, GatherRun::FromSettings(kind, m_gather.BaseSection()));
    m_shownProject = buildProjectId;
    m_columns =
        std::make_unique<GatherColumns>(m_type, m_gather.Sections(), m_gather.FirstSectionType() == ProjectType::Bills);
    // The unit prices are a flat list of item numbers, in the order of their parts and codes.
    if (m_type == GatherWindowType::UnitPrices) {
        m_plainAdapter = std::make_unique<TlmGridDBA>();
        m_plainAdapter->SetExtendRowCount(0);
        m_plainAdapter->Bind(*m_table, m_columns->Columns());
        m_plainAdapter->SetDataView(&m_gather.ProjGather().View());
        FitFigureColumns(*m_plainAdapter);
        return;
    }
    m_treeAdapter = std::make_unique<TlmGridTreeDBA>();
    m_treeAdapter->SetExtendRowCount(0);
    m_treeAdapter->Bind(*m_table, m_columns->Columns());
    m_treeAdapter->SetTopLevelBold(true);
    m_treeAdapter->SetIDTree(&m_gather.GatherTree());
    FitFigureColumns(*m_treeAdapter);
}

// Thirteen-digit totals, and two quantities or two indicators joined by "/", are read whole: measured in bold, as a
// top-level row shows them.
void TKvProjectGatherForm::FitFigureColumns(TlmCustomGridDBA& adapter)
{
    QFont bold = m_table->font();
    bold.setBold(true);
    adapter.WidenFigureColumns(bold);
}

void TKvProjectGatherForm::ShowResources(int buildProjectId)
{
    const std::optional<SectionChoice> choice = SelectGatherSections(
        this, m_gather.Catalogue(), CollectSections(m_gather.Catalogue(), buildProjectId), SelectionMode::WithLevel);
    if (!choice)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    m_plainAdapter.reset();
    m_resources.GatherResourceColumns(buildProjectId, choice->sections);
    GatherTable& columns = m_resources.Columns();
    std::vector<QString> fees;
    for (int i = 0; i < static_cast<int>(m_resources.Sections().size()); ++i) {
        double material = 0, building = 0;
        for (const TlmDataRecord* row : columns.Rows()) {
            if (!columns.Get(*row, TKvProjGatherDM::FieldOf(u"MateFee", i)).IsNull()) {
                material = columns.Number(*row, TKvProjGatherDM::FieldOf(u"MateFee", i));
                building = columns.Number(*row, TKvProjGatherDM::FieldOf(u"BuildFee", i));
                break;
            }
        }
        fees.push_back(u"材料费：%1元 建安费：%2元"_s.arg(FloatToStr(material), FloatToStr(building)));
    }
    m_columns = std::make_unique<GatherColumns>(m_type, m_resources.Sections(), false, fees);
    m_plainAdapter = std::make_unique<TlmGridDBA>();
    m_plainAdapter->SetExtendRowCount(0);
    m_plainAdapter->Bind(*m_table, m_columns->Columns());
    m_plainAdapter->SetDataView(&columns.View());
    FitFigureColumns(*m_plainAdapter);
}

} // namespace kovalt
