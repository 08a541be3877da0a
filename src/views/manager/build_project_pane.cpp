/*
 * Builds the tabs that show one construction project and writes what the user changes in them back
 * to the catalogue. The constructor creates the pages once; ShowBuildProject then points them at a
 * project id and reloads the gather options. The handlers read m_id when they run, so an edit goes
 * to the project shown at that moment. Filling the controls from code stores nothing, because the
 * handlers hang on signals that Qt sends for user input or the end of an edit.
 */
#include "views/manager/build_project_pane.h"

#include "controls/adapters/grid_adapter.h"
#include "controls/widgets/figure_box.h"
#include "foundation/messages/guarded.h"
#include "libraries/fees/common_fees.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "projects/catalogue/property_map.h"
#include "projects/management/node_operations.h"
#include "projects/workspace.h"
#include "views/common/command_table.h"
#include "views/common/main_frame.h"
#include "views/common/pane_layout.h"
#include "views/common/plain_grid.h"
#include "views/manager/related_files_grid.h"
#include "views/manager/summary_grids.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace kovalt {
namespace {

struct PropertyPage
{
    QStringView title;
    int first;
    int count;
};

// Each page takes a slice of BuildProjectPropertyMap(): entries 0 to 9, 10 to 16 and 17 to 26. The
// map has to hold at least 27 entries in this order, as subspan does not check its range, and an
// entry inserted in the map shifts what the later slices show.
constexpr PropertyPage kPropertyPages[] = {{u"基本信息", 0, 10}, {u"招标信息", 10, 7}, {u"投标信息", 17, 10}};

constexpr GridColumn kSectionColumns[] = {
    {.field = "Selected", .title = u"选择", .width = 44, .cellClass = kCellClass<TickCell>},
    {.field = "Name", .title = u"分段", .width = 200, .readOnly = true},
};

/// The gathered base is stored as 1, and offered first.
int IndexOfMode(int mode)
{
    // Mode 1 gives index 0 and mode 0 gives index 1. Any other value gives -1, which leaves the
    // combo box without a selection.
    return mode == 0 || mode == 1 ? 1 - mode : -1;
}

} // namespace

BuildProjectPane::BuildProjectPane(MainFrame& main, QWidget* parent)
    : QTabWidget(parent)
    , m_catalogue(main.GetWorkspace().Catalogue())
{
    setDocumentMode(true);
    addTab(CreateFilesPage(main), u"文件及汇总"_s);
    for (const auto& [title, first, count] : kPropertyPages) {
        m_properties.push_back(new KeyedPropertiesGrid(m_catalogue, BuildProjectPropertyMap().subspan(first, count)));
        addTab(m_properties.back(), title.toString());
    }
}

BuildProjectPane::~BuildProjectPane() = default;

QWidget* BuildProjectPane::CreateFilesPage(MainFrame& main)
{
    m_files = new RelatedFilesGrid(main);
    QToolBar* bar = MakePaneBar();
    main.Commands().Fill(*bar, {u"actnImportRelaFile", u"actnExportRelaFile", u"actnSaveAsRelaFile",
                                u"actnRenameRelaFile", u"actnDelRelaFile"});

    auto* calculate = new QPushButton(u"∑造价计算"_s);
    OnClick(calculate, [&main] { main.Commands().Run(u"actnCalculateBuildProject"); });
    auto* footer = new QHBoxLayout;
    footer->addWidget(new QLabel(u"请点击造价计算，刷新累进计算金额。"_s), 1);
    footer->addWidget(calculate);

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 0, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(bar);
    layout->addWidget(m_files, 3);
    layout->addWidget(CreateGatherOptions());
    layout->addWidget(CreateSectionList(), 2);
    layout->addLayout(footer);
    return page;
}

QWidget* BuildProjectPane::CreateGatherOptions()
{
    m_otherFees = CreateBaseChoice(GatheredFee::OtherFees, u"以汇总后定额建安费为基数"_s);
    m_otherFees->setObjectName(u"cbbGatherOtherFee"_s);
    m_siteConstruction = CreateBaseChoice(GatheredFee::SiteConstruction, u"以汇总后定额建安费(不含专项费用)为基数"_s);

    m_scale = new QComboBox;
    m_scale->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The file id travels as item data. The choice is saved by it and found again by it in
    // ShowGatherOptions, so the order of the list does not matter.
    for (const FeeScale& scale : GetCommonFeesDM().GetScaleList())
        m_scale->addItem(scale.name, scale.fileId);
    connect(m_scale, &QComboBox::activated, this, [this] {
        RunGuarded([this] { ChooseProgressiveScale(m_catalogue, m_id, m_scale->currentData().toInt()); });
    });

    m_coefficient = new QLineEdit;
    m_coefficient->setObjectName(u"edtGatherCoe"_s);
    // Qt runs slots in the order of their connection, so anything TakeFigures connects for the end
    // of an edit has run before the store below.
    TakeFigures(*m_coefficient);
    const auto store = [this] { RunGuarded([this] { EditGatherCoe(m_catalogue, m_id, m_coefficient->text()); }); };
    connect(m_coefficient, &QLineEdit::textEdited, this, store);
    // A formula typed in has become its figure, or a refused text the figure it replaced.
    connect(m_coefficient, &QLineEdit::editingFinished, this, store);

    auto* group = new QGroupBox(u"汇总选项"_s);
    auto* form = new QFormLayout(group);
    form->setVerticalSpacing(4);
    form->addRow(u"工程建设其他费汇总"_s, m_otherFees);
    form->addRow(u"建管费系数"_s, m_coefficient);
    form->addRow(u"累进计算标准"_s, m_scale);
    form->addRow(u"施工场地建设费汇总"_s, m_siteConstruction);
    return group;
}

QComboBox* BuildProjectPane::CreateBaseChoice(GatheredFee fee, const QString& gatheredText)
{
    auto* choice = new QComboBox;
    // The gathered base must stay first: the handler takes index 0 as gathered, and IndexOfMode
    // maps the stored 1 to the same place.
    choice->addItems({gatheredText, u"各汇总工程相加"_s});
    connect(choice, &QComboBox::activated, this,
            [this, fee](int index) { RunGuarded([&] { SetGatheredBase(m_catalogue, m_id, fee, index == 0); }); });
    return choice;
}

QWidget* BuildProjectPane::CreateSectionList()
{
    auto* grid = new TWQGrid;
    grid->setObjectName(u"zgProjectsByBP"_s);
    grid->SetFixedColCount(0);
    m_sections = std::make_unique<TlmGridDBA>(*grid, kSectionColumns, &m_catalogue.SectionsView());
    m_sections->SetOptions(aoAllowEdit);
    m_sections->SetExtendRowCount(0);
    StretchColumn(*grid, m_sections->GridColOfField(u"Name"));
    grid->OnCellTextChanged = [this](QPoint) { m_catalogue.Save(); };
    return grid;
}

void BuildProjectPane::ShowBuildProject(int id)
{
    // Compared before m_id is overwritten below. Showing the same project again refreshes the
    // pages but leaves the user on the open tab; another project starts at the first tab.
    const bool isOther = id != m_id;
    m_files->ShowBuildProjectFiles(id);
    for (KeyedPropertiesGrid* grid : m_properties)
        grid->ShowNode(id);
    // ShowGatherOptions reads m_id, so the id is set before it runs.
    m_id = id;
    m_catalogue.ShowSectionsOf(id);
    ShowGatherOptions();
    if (isOther)
        setCurrentIndex(0);
}

void BuildProjectPane::ShowGatherOptions()
{
    m_otherFees->setCurrentIndex(IndexOfMode(m_catalogue.GetGatherOtherFeeMode(m_id)));
    m_siteConstruction->setCurrentIndex(IndexOfMode(m_catalogue.GetSiteConstructType(m_id)));
    // findData returns -1 for an id that is not in the list, and the box then shows nothing
    // selected.
    m_scale->setCurrentIndex(m_scale->findData(m_catalogue.GetProgressiveFileID(m_id)));
    m_coefficient->setText(FloatToStr(m_catalogue.GetGatherCoe(m_id)));
}

} // namespace kovalt
