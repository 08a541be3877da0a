/*
 * Leads the user through three stacked pages to a list of section ids and the path of a standard.
 * Clicking a project refills m_sections from the catalogue, the grid on the second page reads and
 * writes those entries directly, and the third page keeps the chosen standard as the text of
 * m_standardResult. The constructor builds pages and buttons first and loads data last, since
 * loading and page switching use those widgets. SectionIDs and StandardFileName read the same
 * state that CanAccept checks before the dialog is accepted.
 */
#include "views/metering/gather_select_form.h"

#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "interchange/metering/gather_control.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"
#include "views/common/form_helpers.h"
#include "views/common/plain_grid.h"
#include "views/metering/rows_grid.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

namespace kovalt {
namespace {

// The values are indices into m_pages, so the constructor has to add the pages in this order.
// ShowPage also compares with the first and the last of them to enable the buttons.
enum Page { kProjectsPage, kSectionsPage, kStandardsPage };
enum SectionColumn { kTickCol, kSectionNameCol };
constexpr PlainColumn kSectionColumns[] = {{u"选择", 35, Qt::AlignCenter}, {u"标段名称", 300}};

// The content takes the spare height. The function shares its name with the enum above, so from
// here on the plain name Page means the function.
QWidget* Page(const QString& title, QWidget* content, QLayout* below = nullptr)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(title));
    layout->addWidget(content, 1);
    if (below)
        layout->addLayout(below);
    return page;
}

} // namespace

TGatherSelectForm::TGatherSelectForm(TManageProjects& catalogue, QWidget* parent)
    : QDialog(parent)
    , m_catalogue(catalogue)
    , m_pages(new QStackedWidget)
{
    setWindowTitle(u"选择"_s);
    m_pages->addWidget(CreateProjectsPage());
    m_pages->addWidget(CreateSectionsPage());
    m_pages->addWidget(CreateStandardsPage());

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_previous = AddButton(*buttons, u"上一步"_s, [this] { ShowPage(m_pages->currentIndex() - 1); });
    m_next = AddButton(*buttons, u"下一步"_s, [this] { ShowPage(m_pages->currentIndex() + 1); });
    m_ok = AddButton(*buttons, u"确定"_s, [this] {
        if (CanAccept())
            accept();
    });
    AddButton(*buttons, u"取消"_s, [this] { reject(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
    resize(420, 400);

    if (m_projects->count() > 0) {
        m_projects->setCurrentRow(0);
        // setCurrentRow emits no itemClicked, so the sections of the first project are loaded
        // directly. Without this the second page would be empty for a user who goes on by the
        // button.
        LoadSections(0);
    }
    LoadStandards();
    ShowPage(kProjectsPage);
}

QWidget* TGatherSelectForm::CreateProjectsPage()
{
    m_projects = new QListWidget;
    m_projects->setObjectName(u"lbProjectList"_s);
    for (const BuildProjectEntry& entry : m_catalogue.ListBuildProjects()) {
        // Grows in step with the list, so that a list row is also the index of its project's id.
        m_buildProjectIds.push_back(entry.id);
        m_projects->addItem(entry.path);
    }
    connect(m_projects, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        RunGuarded([&] {
            LoadSections(m_projects->row(item));
            ShowPage(kSectionsPage);
        });
    });
    return Page(u"请选择汇总的建设项目"_s, m_projects);
}

QWidget* TGatherSelectForm::CreateSectionsPage()
{
    m_tenders = new TWQGrid;
    m_tenders->setObjectName(u"zgTenders"_s);
    SetUpPlainGrid(*m_tenders, kSectionColumns);
    StretchColumn(*m_tenders, kSectionNameCol);
    m_tenders->CellClasses().SetColCellClass(kTickCol, kCellClass<TickCell>);
    // Turns a grid row into its section, or null for fixed rows and rows past the end. With one
    // fixed row, grid row 3 gives m_sections[2]. The entry is looked up on each call because
    // LoadSections refills the vector, which would leave a kept pointer dangling.
    const auto section = [this](int row) -> Section* {
        const int index = row - m_tenders->FixedRowCount();
        return index >= 0 && index < std::ssize(m_sections) ? &m_sections[index] : nullptr;
    };
    m_tenders->OnGetCellText = [section](QPoint cell, QString& text, CellText) {
        if (const Section* line = section(cell.y()))
            text = cell.x() == kTickCol ? BoolToCellText(line->ticked) : line->name;
    };
    m_tenders->OnCellCanEdit = [section](QPoint cell, bool& allow) {
        allow = cell.x() == kTickCol && section(cell.y());
    };
    // The column is not tested here because OnCellCanEdit allows editing in the tick column alone.
    m_tenders->OnSetCellText = [section](QPoint cell, QString& text) {
        if (Section* line = section(cell.y()))
            line->ticked = CellTextToBool(text);
    };
    return Page(u"请勾选汇总的标段"_s, m_tenders);
}

QWidget* TGatherSelectForm::CreateStandardsPage()
{
    m_standardsGrid = new RowsGrid({{u"标准工程量清单"_s, 360}});
    m_standardsGrid->setObjectName(u"zgStdGclBills"_s);
    StretchColumn(*m_standardsGrid, 0);
    m_standardResult = new QLineEdit;
    m_standardResult->setObjectName(u"leStdResult"_s);
    m_standardResult->setReadOnly(true);
    // An index of -1 leaves the text as it was. The handler has to be set before LoadStandards
    // runs, whose SetRows call reports the first row and so makes the first standard the default.
    m_standardsGrid->SetOnCurrentRowChanged([this](int index) {
        if (index >= 0)
            m_standardResult->setText(m_standards.value(index));
    });
    auto* below = new QHBoxLayout;
    below->addWidget(new QLabel(u"当前选择： "_s));
    below->addWidget(m_standardResult, 1);
    AddButton(*below, u"导入新标准"_s, [this] { ImportStandard(); });
    return Page(u"请选择工程量清单标准"_s, m_standardsGrid, below);
}

// Takes only the project files directly under the project; deeper levels are not searched. Entries
// start ticked through the default in Section, so loading a project again discards the user's
// earlier choice. A row out of range or an id that FindNode does not find gives an empty list.
void TGatherSelectForm::LoadSections(int row)
{
    m_sections.clear();
    if (row >= 0 && row < std::ssize(m_buildProjectIds)) {
        if (const TKvProjManagerTreeNode* project = m_catalogue.FindNode(m_buildProjectIds[row])) {
            for (const TKvProjManagerTreeNode* child : project->Children()) {
                if (child->IsProjectFile())
                    m_sections.push_back({child->ID(), child->Name()});
            }
        }
    }
    ShowSections();
}

void TGatherSelectForm::ShowSections()
{
    m_tenders->SetRowCount(m_tenders->FixedRowCount() + static_cast<int>(m_sections.size()));
    m_tenders->InvalidateAll();
}

void TGatherSelectForm::LoadStandards(const QString& current)
{
    // Has to be renewed before SetRows, because the row handler looks the name up here by index.
    m_standards = ListMeteringStandards();
    std::vector<QStringList> rows;
    for (const QString& name : m_standards)
        rows.push_back({name});
    m_standardsGrid->SetRows(std::move(rows));
    // Comes after SetRows, which has just written the first name into the result; a newly imported
    // standard must replace that.
    if (!current.isEmpty())
        m_standardResult->setText(current);
}

void TGatherSelectForm::ImportStandard()
{
    const auto choice = ChooseFileToOpen({.folder = GetAppPath(), .filter = u"标准清单文件(*.dat)|*.dat"_s});
    if (!choice)
        return;
    if (const auto name = ImportMeteringStandard(choice->Path()))
        LoadStandards(*name);
}

// A page past either end is clamped, so with three pages 3 becomes 2. The buttons must exist
// before the first call.
void TGatherSelectForm::ShowPage(int page)
{
    page = std::clamp(page, 0, m_pages->count() - 1);
    m_pages->setCurrentIndex(page);
    m_previous->setEnabled(page > kProjectsPage);
    m_next->setEnabled(page < kStandardsPage);
    m_ok->setEnabled(page == kStandardsPage);
}

bool TGatherSelectForm::CanAccept()
{
    if (SectionIDs().empty()) {
        ShowErrorMessage(u"请选择汇总的项目！"_s);
        return false;
    }
    // A gather without a standard would fail only after every section had been read.
    if (m_standardResult->text().isEmpty() || !m_standards.contains(m_standardResult->text())) {
        ShowErrorMessage(u"请选择工程量清单标准！"_s);
        return false;
    }
    return true;
}

std::vector<int> TGatherSelectForm::SectionIDs() const
{
    std::vector<int> ids;
    for (const Section& section : m_sections) {
        if (section.ticked)
            ids.push_back(section.id);
    }
    return ids;
}

// The path follows from the text on the page and not from the grid's current row, which can differ
// after an import.
QString TGatherSelectForm::StandardFileName() const
{
    return MeteringStandardPath(m_standardResult->text());
}

} // namespace kovalt
