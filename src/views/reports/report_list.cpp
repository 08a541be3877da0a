/*
 * Shows the report templates as a checkable tree grouped by folder, with buttons for managing the
 * templates and saved sets of ticks. A scan feeds the catalogue, and Fill turns it into m_reports
 * and the tree rows. A report row carries its index into m_reports as item data and a folder row
 * carries none, so the two must be rebuilt together. Fill works silently, which is why ShowSide
 * and Rescan see to the selection or the signal themselves afterwards.
 */
#include "views/reports/report_list.h"

#include "controls/widgets/check_tree_view.h"
#include "foundation/codes/code_order.h"
#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/input_dialogs.h"
#include "foundation/messages/message_boxes.h"
#include "model/project/project.h"
#include "platform/strings.h"
#include "projects/packages/package_places.h"
#include "reporting/catalogue/report_solutions.h"
#include "reporting/catalogue/template_folders.h"
#include "views/reports/report_pickers.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolButton>

#include <map>

namespace kovalt {

ReportList::ReportList(const TKvProject& project, QWidget* parent)
    : QWidget(parent)
    , m_project(project)
    , m_tree(new TExTreeView)
{
    constexpr int kButtonsPerRow = 3;
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    const auto add = [&](const QString& caption, const QString& icon, const QString& hint,
                         const std::function<void()>& run) {
        auto* button = new QToolButton;
        button->setText(caption);
        button->setIcon(QIcon::fromTheme(icon));
        button->setToolTip(hint);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        // The slot keeps its own copy of the function, since `run` refers to a temporary that is
        // gone once `add` returns.
        connect(button, &QToolButton::clicked, this, [run] { RunGuarded(run); });
        // The count before the insertion gives the cell: the fourth button finds 3 and lands in
        // row 1, column 0.
        layout->addWidget(button, layout->count() / kButtonsPerRow, layout->count() % kButtonsPerRow);
    };
    add(u"导入模板"_s, u"document-import"_s, u"导入报表模板"_s, [this] { ImportTemplates(); });
    add(u"导出模板"_s, u"document-export"_s, u"导出报表模板"_s, [this] { ExportTemplates(); });
    add(u"删除模板"_s, u"edit-delete"_s, u"删除报表模板"_s, [this] { DeleteTemplates(); });
    add(u"保存勾选"_s, u"document-save"_s, {}, [this] { SaveSolution(); });
    add(u"取消勾选"_s, u"edit-select-none"_s, {}, [this] { m_tree->UncheckAll(); });
    add(u"报表方案"_s, u"view-list-details"_s, {}, [this] { ChooseSolution(); });
    // Six buttons at three to a row take up rows 0 and 1, so a seventh would need the tree moved
    // down. The tree spans one column more than the buttons, and that spare column takes the
    // stretch, which keeps the buttons narrow and to the left.
    layout->addWidget(m_tree, 2, 0, 1, kButtonsPerRow + 1);
    layout->setColumnStretch(kButtonsPerRow, 1);

    m_tree->setObjectName(u"extvReport"_s);
    m_tree->OnCompare = [](const TExTreeNode& a, const TExTreeNode& b) {
        return CompareCodesNatural(a.Text(), b.Text());
    };
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &ReportList::SelectionChanged);
    // Mouse presses go to the viewport rather than to the tree itself, so the filter has to sit
    // there.
    m_tree->viewport()->installEventFilter(this);
    m_catalogue.Scan(project.GetProjType());
    Fill();
}

int ReportList::WidthForTitles() const
{
    // The tree view's own hint, indentation included, is public only through its base.
    const QAbstractItemView& view = *m_tree;
    return view.sizeHintForColumn(0) + 2 * m_tree->frameWidth() + m_tree->verticalScrollBar()->sizeHint().width();
}

// A click on the report that is selected already asks for it afresh.
bool ReportList::eventFilter(QObject*, QEvent* event)
{
    // Each path returns false, so the tree still handles the press. The filter runs before the
    // tree does, so the current item is still the one from before the click; a press on another
    // row does not match below and is announced by currentItemChanged instead.
    if (event->type() != QEvent::MouseButtonPress || !Selected())
        return false;
    const auto& click = *static_cast<QMouseEvent*>(event);
    const auto& node = *static_cast<TExTreeNode*>(m_tree->currentItem());
    // A press on the tick box is left out, so that ticking the selected report does not open it
    // again. The signal is queued to go out after the tree has dealt with the press.
    if (click.button() == Qt::LeftButton && m_tree->itemAt(click.pos()) == &node &&
        !m_tree->CheckBoxRect(node).contains(click.pos()))
        QMetaObject::invokeMethod(this, &ReportList::SelectionChanged, Qt::QueuedConnection);
    return false;
}

void ReportList::SelectFirstReport()
{
    const auto nodes = m_tree->Items();
    if (const auto first = std::ranges::find_if(nodes, [this](const TExTreeNode* node) { return ReportOf(node); });
        first != nodes.end())
        m_tree->SetSelected(*first);
}

void ReportList::ShowSide(Side side)
{
    // Kept as text because Fill deletes the nodes and replaces m_reports.
    const QString selected = m_tree->GetSelected() ? m_tree->GetSelected()->Text() : QString();
    const QStringList checked = CheckedTitles();
    m_side = side;
    Fill();
    Check(checked);
    const auto nodes = m_tree->Items();
    // When the title has no row on this side, nothing is selected here, so the signal is sent by
    // hand to tell listeners that the old report is gone.
    if (const auto same = std::ranges::find(nodes, selected, &TExTreeNode::Text); same != nodes.end())
        m_tree->SetSelected(*same);
    else
        emit SelectionChanged();
}

// Drops the ticks and the selection; a caller that wants them back must save the titles first, as
// ShowSide does.
void ReportList::Fill()
{
    // This blocks the list's own signals, not the tree's. Clearing the tree changes its current
    // item, and a listener told of that now would ask for a report while rows and m_reports are
    // out of step.
    const QSignalBlocker quiet(this);
    m_tree->clear();
    m_reports = m_catalogue.List(m_project, m_side);
    const auto add = [this](TExTreeNode* parent, const QString& text, const QVariant& data, const QString& icon) {
        TExTreeNode* node = m_tree->AddChildObject(parent, text, data);
        node->SetCheckState(CheckState::Unchecked);
        node->SetImages(QIcon::fromTheme(icon));
        node->setToolTip(0, text);
        return node;
    };
    // The text is lower-cased for the key, so names that differ only in case share one folder,
    // spelt as it was first met.
    std::map<std::pair<int, QString>, TExTreeNode*> folders; // by level and text
    for (int index = 0; index < std::ssize(m_reports); ++index) {
        const ListedReport& report = m_reports[index];
        TExTreeNode* parent = nullptr;
        for (int level = 0; level < report.folders.size(); ++level) {
            // The reference points into the map, so assigning to it records a new folder. A report
            // under A/B creates A, then B inside it; a later one under A/C finds A and adds only
            // C.
            TExTreeNode*& folder = folders[{level, report.folders[level].toLower()}];
            parent = folder = folder ? folder : add(parent, report.folders[level], {}, u"folder"_s);
        }
        // Sorting moves the rows but not their data, so the index stays right in whatever order
        // they are shown.
        add(parent, report.title, index, u"view-form-table"_s);
    }
    m_tree->SortByCompareEvent();
    m_tree->expandToDepth(0);
}

// To be called after template files have changed. It emits even when nothing was selected, since
// Fill has kept quiet about the lost selection.
void ReportList::Rescan()
{
    m_catalogue.Scan(m_project.GetProjType());
    Fill();
    emit SelectionChanged();
}

const ListedReport* ReportList::ReportOf(const TExTreeNode* node) const
{
    // An index of 0 is still a valid QVariant, so the first report is not taken for a folder. The
    // pointer leads into m_reports and must not be kept across a Fill.
    return node && node->Data().isValid() ? &m_reports.at(node->Data().toInt()) : nullptr;
}

const ListedReport* ReportList::Selected() const
{
    return ReportOf(static_cast<TExTreeNode*>(m_tree->currentItem()));
}

// Returns copies, which remain usable after a rescan has replaced m_reports; DeleteTemplates and
// the window's commands hold on to them.
std::vector<ListedReport> ReportList::Checked() const
{
    std::vector<ListedReport> reports;
    for (const TExTreeNode* node : m_tree->Items()) {
        if (ReportOf(node) && node->GetCheckState() == CheckState::Checked)
            reports.push_back(*ReportOf(node));
    }
    return reports;
}

std::vector<ListedReport> ReportList::Chosen() const
{
    std::vector<ListedReport> reports = Checked();
    // With nothing ticked and a folder selected the result stays empty, and callers must allow for
    // that.
    if (reports.empty() && Selected())
        reports.push_back(*Selected());
    return reports;
}

QStringList ReportList::CheckedTitles() const
{
    QStringList titles;
    std::ranges::transform(Checked(), std::back_inserter(titles), &ListedReport::title);
    return titles;
}

void ReportList::Check(const QStringList& titles)
{
    // ToggleCheck flips a row, so they must start unticked, or a report that was already ticked
    // would lose its tick. Titles without a row are passed over.
    m_tree->UncheckAll();
    for (TExTreeNode* node : m_tree->Items()) {
        if (ReportOf(node) && ListHoldsReport(titles, node->Text()))
            m_tree->ToggleCheck(*node);
    }
}

void ReportList::ImportTemplates()
{
    const QStringList files = ChooseFilesToOpen({.filter = u"Kovalt报表模板(*%1)|*%1"_s.arg(kReportTemplateExtension)});
    if (files.isEmpty())
        return;
    const bool imported = ImportTemplateFiles(files);
    // The tree is rebuilt whether or not the import succeeded.
    Rescan();
    if (imported)
        ShowHintMessage(u"报表模板导入成功"_s);
}

void ReportList::ExportTemplates()
{
    QStringList files;
    for (const ListedReport& report : Chosen())
        files.append(report.entry.FileName());
    if (files.isEmpty())
        return;
    if (const auto folder = BrowseForFolderDialog(DefaultExportFolder(), u"请选择路径"_s))
        CopyTemplatesToFolder(files, *folder);
}

void ReportList::DeleteTemplates()
{
    const std::vector<ListedReport> reports = Chosen();
    const bool checked = !Checked().empty();
    if (reports.empty() ||
        !ConfirmOkCancel(u"确定要删除%1的报表模板文件吗?"_s.arg(checked ? u"勾选"_s : u"当前"_s), u"询问"_s))
        return;
    // The neighbour is looked up while the rows still exist, and only its text survives the
    // rescan. With A, B and C side by side, deleting B leads to C, and deleting C leads to B.
    // Ticked reports may be scattered over the tree, so no neighbour is sought for them.
    const TExTreeNode* node = checked ? nullptr : m_tree->GetSelected();
    const TExTreeNode* neighbour = !node                    ? nullptr
                                   : node->GetNextSibling() ? node->GetNextSibling()
                                                            : node->GetPrevSibling();
    const QString next = neighbour ? neighbour->Text() : QString();
    for (const ListedReport& report : reports)
        DeleteTemplateFile(report.entry.FileName());
    Rescan();
    const auto nodes = m_tree->Items();
    const auto found = std::ranges::find(nodes, next, &TExTreeNode::Text);
    m_tree->SetSelected(found != nodes.end() ? *found : m_tree->GetFirstNode());
}

void ReportList::SaveSolution()
{
    // Stores the ticked titles alone, without falling back on the selected report as Chosen does.
    if (const auto name = InputQueryDialog(u"保存"_s, u"请输入报表方案名称："_s))
        SaveReportSolution(CheckedTitles(), *name);
}

void ReportList::ChooseSolution()
{
    const auto name = SelectReportSolution(*this);
    if (!name)
        return;
    ApplyReportSolution(*name);
    // An empty list leaves the present ticks as they are.
    if (const QStringList titles = LoadCheckedReports(); !titles.isEmpty())
        Check(titles);
}

} // namespace kovalt
