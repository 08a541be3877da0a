/*
 * Builds the modal dialogs of the reports window on one shared frame, Picker. Each function fills
 * a control, hands it to a Picker on the stack, asks, and reads the answer from the control before
 * returning, because the dialog owns the control and takes it along when it goes. Cancelling
 * normally leaves the caller's data alone, but ReorderReports changes the caller's vector at each
 * move, and a solution deleted in its dialog is gone at once.
 */
#include "views/reports/report_pickers.h"

#include "controls/widgets/check_tree_view.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "platform/strings.h"
#include "reporting/catalogue/report_solutions.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <map>

namespace kovalt {
namespace {

/// One control, with buttons beside it and 确定 and 取消 below.
class Picker : public QDialog
{
public:
    Picker(QWidget& parent, const QString& caption, QWidget* content, const QString& prompt = {})
        : QDialog(&parent)
    {
        setWindowTitle(caption);
        auto* layout = new QVBoxLayout(this);
        if (!prompt.isEmpty())
            layout->addWidget(new QLabel(prompt));
        auto* row = new QHBoxLayout;
        row->addWidget(content, 1);
        row->addLayout(m_side);
        // The stretch stays the last item of the column, and AddButton inserts ahead of it, so the
        // buttons gather at the top in the order they were added.
        m_side->addStretch();
        layout->addLayout(row);
        auto* buttons = new QDialogButtonBox;
        buttons->addButton(u"确定"_s, QDialogButtonBox::AcceptRole)->setDefault(true);
        buttons->addButton(u"取消"_s, QDialogButtonBox::RejectRole);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
        setMinimumWidth(420);
    }

    void AddButton(const QString& caption, const std::function<void()>& run)
    {
        auto* button = new QPushButton(caption);
        // Push buttons in a dialog are auto-default unless told otherwise; one with the focus
        // would then take the Enter key from 确定.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [run] { RunGuarded(run); });
        // The index of the stretch: 0 for the first button, 1 for the second.
        m_side->insertWidget(m_side->count() - 1, button);
    }

    // Closing the window or pressing Escape counts as a refusal too.
    bool Ask() { return exec() == Accepted; }

private:
    QVBoxLayout* m_side = new QVBoxLayout;
};

} // namespace

std::optional<BillsLevel> SelectBillsLevel(QWidget& parent)
{
    auto* box = new QGroupBox(u"显示至"_s);
    auto* row = new QHBoxLayout(box);
    QButtonGroup levels;
    for (const QString& name : {u"项"_s, u"目"_s, u"节"_s, u"细目"_s, u"最底层"_s, u"项目节"_s}) {
        auto* button = new QRadioButton(name);
        // The id is the number of buttons already in the row, so 项 gets 0 and 节 gets 2. It is cast
        // to BillsLevel below, so the names must stay in the order of that enumeration.
        levels.addButton(button, row->count());
        row->addWidget(button);
    }
    // One button is checked from the start and the group is exclusive, so there is a checked id to
    // read when the dialog is accepted.
    levels.button(static_cast<int>(BillsLevel::All))->setChecked(true);
    Picker dialog(parent, u"选择造价书层次"_s, box);
    return dialog.Ask() ? std::optional(static_cast<BillsLevel>(levels.checkedId())) : std::nullopt;
}

std::optional<QString> SelectReportSolution(QWidget& parent)
{
    auto* list = new QListWidget;
    for (const QString& name : ListReportSolutions())
        (new QListWidgetItem(name, list))->setToolTip(u"该存表方案包括：\n"_s + ReportsOfSolution(name).join(u'\n'));
    // Makes 确定 usable straight away. An empty list has no current item, and the function then
    // returns nothing even if accepted.
    list->setCurrentRow(0);
    Picker dialog(parent, u"选择报表方案"_s, list);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    dialog.AddButton(u"删除"_s, [list] {
        const QListWidgetItem* item = list->currentItem();
        if (item && AskYesNo(u"请确认删除方案: "_s + item->text())) {
            DeleteReportSolution(item->text());
            // Deleting the item also takes it out of the list. After the last one goes there is no
            // current item, which is why the return below tests for it.
            delete item;
        }
    });
    return dialog.Ask() && list->currentItem() ? std::optional(list->currentItem()->text()) : std::nullopt;
}

// The moves are made in `reports` itself and stay there after a cancel, so a caller should use the
// order only when this returns true.
bool ReorderReports(QWidget& parent, std::vector<ListedReport>& reports)
{
    auto* list = new QListWidget;
    for (const ListedReport& report : reports)
        list->addItem(report.title);
    list->setCurrentRow(0);
    // Swaps the vector together with the rows, so that row n keeps standing for reports[n]. Moving
    // row 1 down takes it out first, which shifts the old row 2 up to 1, and puts it back at 2. An
    // empty list gives a row of -1 and does nothing.
    const auto move = [&](int step) {
        const int from = list->currentRow();
        const int to = from + step;
        if (from < 0 || to < 0 || to >= list->count())
            return;
        std::swap(reports[from], reports[to]);
        list->insertItem(to, list->takeItem(from));
        list->setCurrentRow(to);
    };
    Picker dialog(parent, u"报表顺序调整"_s, list);
    dialog.resize(460, 380);
    dialog.AddButton(u"上移"_s, [&] { move(-1); });
    dialog.AddButton(u"下移"_s, [&] { move(1); });
    return dialog.Ask();
}

std::vector<TProjChapterSum> SelectSectionsToExport(QWidget& parent, TManageProjects& catalogue,
                                                    const TKvProject& project)
{
    using Node = TManageProjects::Node;
    auto* tree = new TExTreeView;
    // The null entry ends the recursion in rowOf: a node without a parent gets a row at the top of
    // the tree.
    std::map<const Node*, TExTreeNode*> rows{{nullptr, nullptr}};
    // Creates the missing ancestors before the node's own row. Only nodes that lead to a listed
    // section get a row, and siblings share their parent's.
    const std::function<TExTreeNode*(const Node*)> rowOf = [&](const Node* node) {
        if (!rows.contains(node)) {
            TExTreeNode* row = tree->AddChildObject(rowOf(node->Parent()), node->Name());
            row->SetCheckState(CheckState::Unchecked);
            rows[node] = row;
        }
        return rows[node];
    };
    std::vector<const Node*> sections;
    for (const Node* node : catalogue.Tree().Nodes()) {
        if (node->IsProjectFile() && node->GetRecord()->ProjectType() == static_cast<int>(project.GetProjType())) {
            sections.push_back(node);
            rowOf(node);
        }
    }
    // The project's own section starts out ticked. The null key is in the map as well, hence the
    // second test, which stops a null node from being ticked.
    if (const auto own = rows.find(catalogue.FindNode(project.BaseData().GetManagerRecordID()));
        own != rows.end() && own->second) {
        tree->ToggleCheck(*own->second);
        tree->SetSelected(own->second);
    }
    tree->expandAll();

    Picker dialog(parent, u"标段选择"_s, tree);
    std::vector<TProjChapterSum> chosen;
    if (!dialog.Ask())
        return chosen;
    // Walks the sections rather than the rows, so a ticked folder adds nothing of its own. An
    // empty result means either a cancel or no ticks.
    for (const Node* section : sections) {
        if (rows[section]->GetCheckState() == CheckState::Checked)
            chosen.push_back({section->ID(), section->Name(), section->FileName(), true, project.GetProjType()});
    }
    return chosen;
}

bool SelectPriceDiffSections(QWidget& parent, std::vector<TProjChapterSum>& sections)
{
    auto* list = new QListWidget;
    for (const TProjChapterSum& section : sections)
        (new QListWidgetItem(section.name, list))->setCheckState(section.selected ? Qt::Checked : Qt::Unchecked);
    Picker dialog(parent, u"选择汇总项目"_s, list, u"请勾选汇总项目"_s);
    if (!dialog.Ask())
        return false;
    // The rows were added in the order of `sections` and are not moved, so the row number serves
    // as the index.
    for (int row = 0; row < list->count(); ++row)
        sections[row].selected = list->item(row)->checkState() == Qt::Checked;
    return true;
}

} // namespace kovalt
