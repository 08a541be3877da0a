/*
 * Asks which sections of a construction project to gather. SelectGatherSections wraps the offered
 * sections in a GatherSelection, runs a modal form over it, and after acceptance writes the ticks
 * back and confirms the level and base. The mode decides which panels the form has, so the form's
 * getters also have to answer for a panel that was never built.
 */
#include "views/gather/gather_selection_dialog.h"

#include "foundation/settings/config_info.h"
#include "platform/strings.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kovalt {
namespace {

// The position is the value: it serves as the button's id, is compared with the stored level and
// is cast to GatherLevel on confirmation. Reordering the captions would change what each button
// selects.
constexpr QStringView kLevels[] = {u"项", u"目", u"节", u"细目", u"最底层", u"项目节"};

/// Two radio buttons that store a rule in the settings as soon as one is clicked.
QHBoxLayout* RuleButtons(QWidget* parent, int rule, const std::function<void(int)>& store)
{
    auto* row = new QHBoxLayout;
    // Two such rows share one parent, where radio buttons exclude each other by default. A group
    // of its own keeps a click in one row from clearing the other.
    auto* group = new QButtonGroup(parent);
    for (const auto& [id, caption] : {std::pair{0, u"编号"_s}, std::pair{1, u"编号、名称和单位"_s}}) {
        auto* button = new QRadioButton(caption, parent);
        button->setChecked(rule == id);
        group->addButton(button, id);
        row->addWidget(button);
    }
    row->addStretch();
    // idClicked reports the user's clicks only, so showing the current rule with setChecked stores
    // nothing.
    QObject::connect(group, &QButtonGroup::idClicked, parent, store);
    return row;
}

// Edits a selection that it holds by reference. Ticks live in the list widget until StoreTicks
// copies them, so a cancelled form leaves the selection's ticks as they were.
class SelectGatherForm : public QDialog
{
public:
    SelectGatherForm(QWidget* parent, GatherSelection& selection)
        : QDialog(parent)
        , m_selection(selection)
    {
        setWindowTitle(u"选择项目"_s);
        setObjectName(u"TSelectGatherForm"_s);
        auto* layout = new QVBoxLayout(this);
        m_list = new QListWidget(this);
        m_list->setObjectName(u"clbProjects"_s);
        for (const TProjChapterSum& section : selection.Sections()) {
            auto* item = new QListWidgetItem(section.name, m_list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(section.selected ? Qt::Checked : Qt::Unchecked);
        }
        layout->addWidget(m_list, 1);
        // Without its panel, m_byChoice, m_bases or m_levels stays null, and Level, Base and
        // RefillBases test for that.
        if (selection.Mode() == SelectionMode::WithBasePrice)
            layout->addWidget(BasePricePanel());
        if (selection.Mode() != SelectionMode::SectionsOnly)
            layout->addWidget(LevelPanel());
        auto* buttons = new QDialogButtonBox(this);
        buttons->addButton(u"确定"_s, QDialogButtonBox::AcceptRole)->setDefault(true);
        buttons->addButton(u"取消"_s, QDialogButtonBox::RejectRole);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
        // Connected after the list is filled, so setting the initial ticks does not call
        // RefillBases.
        connect(m_list, &QListWidget::itemChanged, this, [this] { RefillBases(); });
        resize(420, selection.Mode() == SelectionMode::WithBasePrice ? 440 : 360);
    }

    // When the mode shows no levels, the stored level is passed on unchanged.
    int Level() const { return m_levels ? m_levels->checkedId() : GetConfigInfo().GetGatherLevel(); }
    // Gives -1 when the average is the base. Otherwise the result counts among the ticked
    // sections, not the list rows: with rows 0, 2 and 3 ticked, choosing the section of row 3
    // gives 2.
    int Base() const
    {
        if (!m_byChoice || !m_byChoice->isChecked())
            return -1;
        return m_bases->currentIndex();
    }
    // The list was filled in the order of the selection's sections and is not sorted, so a row
    // number is also the section's index.
    void StoreTicks()
    {
        for (int row = 0; row < m_list->count(); ++row)
            m_selection.SetTicked(row, m_list->item(row)->checkState() == Qt::Checked);
    }

private:
    QWidget* BasePricePanel()
    {
        auto* box = new QGroupBox(u"基准单价："_s, this);
        auto* row = new QHBoxLayout(box);
        auto* average = new QRadioButton(u"以单价平均值为准"_s, box);
        average->setChecked(true);
        m_byChoice = new QRadioButton(u"选择以"_s, box);
        m_bases = new QComboBox(box);
        m_bases->setObjectName(u"cbPrijects"_s);
        m_bases->setEnabled(false);
        m_bases->setMinimumWidth(140);
        row->addWidget(average);
        row->addWidget(m_byChoice);
        row->addWidget(m_bases, 1);
        row->addWidget(new QLabel(u"为准"_s, box));
        // The box is filled only when the user chooses a base, from the ticks of that moment;
        // later ticks reach it through itemChanged.
        connect(m_byChoice, &QRadioButton::toggled, this, [this](bool chosen) {
            m_bases->setEnabled(chosen);
            if (chosen)
                RefillBases();
        });
        return box;
    }

    QWidget* LevelPanel()
    {
        auto* panel = new QWidget(this);
        auto* layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* levelBox = new QGroupBox(u"汇总最低层次"_s, panel);
        auto* levels = new QHBoxLayout(levelBox);
        m_levels = new QButtonGroup(levelBox);
        for (int level = 0; level < static_cast<int>(std::size(kLevels)); ++level) {
            auto* button = new QRadioButton(kLevels[level].toString(), levelBox);
            button->setChecked(level == GetConfigInfo().GetGatherLevel());
            m_levels->addButton(button, level);
            levels->addWidget(button);
        }
        layout->addWidget(levelBox);
        auto* rules = new QGroupBox(u"汇总规则"_s, panel);
        auto* grid = new QGridLayout(rules);
        TKvConfigInfo& config = GetConfigInfo();
        grid->addWidget(new QLabel(u"项目节："_s, rules), 0, 0);
        grid->addLayout(
            RuleButtons(rules, config.GetGatherXMJRules(), [](int rule) { GetConfigInfo().SetGatherXMJRules(rule); }),
            0, 1);
        grid->addWidget(new QLabel(u"清单："_s, rules), 1, 0);
        grid->addLayout(RuleButtons(rules, config.GetGatherBillsRules(),
                                    [](int rule) { GetConfigInfo().SetGatherBillsRules(rule); }),
                        1, 1);
        layout->addWidget(rules);
        return panel;
    }

    // Rebuilds the choice of bases from the ticked sections, keeping the current one by its text,
    // as its index shifts when a section before it is ticked or unticked. With B chosen from A, B
    // and C, unticking A moves B from 1 to 0 and it stays chosen; unticking B falls back to the
    // first entry.
    void RefillBases()
    {
        // m_byChoice is created together with m_bases, so the first test covers both pointers.
        if (!m_bases || !m_byChoice->isChecked())
            return;
        const QString kept = m_bases->currentText();
        m_bases->clear();
        for (int row = 0; row < m_list->count(); ++row) {
            if (m_list->item(row)->checkState() == Qt::Checked)
                m_bases->addItem(m_list->item(row)->text());
        }
        const int index = m_bases->findText(kept);
        m_bases->setCurrentIndex(index >= 0 ? index : 0);
    }

    GatherSelection& m_selection;
    QListWidget* m_list = nullptr;
    QRadioButton* m_byChoice = nullptr;
    QComboBox* m_bases = nullptr;
    QButtonGroup* m_levels = nullptr;
};

} // namespace

std::optional<SectionChoice> SelectGatherSections(QWidget* parent, TManageProjects& catalogue,
                                                  const SectionList& offered, SelectionMode mode)
{
    GatherSelection selection(offered, mode);
    SelectGatherForm form(parent, selection);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    // The ticks must be in the selection before Confirm, since the base index counts among them.
    // The form has closed by now, but its widgets live until the function ends and can still be
    // read.
    form.StoreTicks();
    selection.Confirm(catalogue, static_cast<GatherLevel>(form.Level()), form.Base());
    return SectionChoice{selection.Ticked(), selection.Base()};
}

} // namespace kovalt
