/*
 * Shows two or three stage panels side by side and returns the ticked sections of them all as one
 * list. Each StagePanel fills its list from the construction project chosen in its combo box and
 * stamps its own mark on the entries it returns. The compare button gathers the panels in stage
 * order and closes the dialog only when each of them has at least one tick. The marks in kStages
 * therefore end up as the columnKind of the result.
 */
#include "views/gather/three_stage_picker.h"

#include "foundation/messages/message_boxes.h"
#include "platform/strings.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovalt {
namespace {

struct Stage
{
    QStringView caption;
    int mark;
};
constexpr Stage kStages[] = {{u"批复的工可", 1}, {u"批复的初步设计", 2}, {u"施工图设计", 3}};
// Three panels get half as much again: 669 * 3 / 2 is 1003 in integer arithmetic.
constexpr int kTwoStagesWidth = 669;

/// One stage: a construction project and its sections, the first of them ticked.
class StagePanel : public QGroupBox
{
public:
    StagePanel(const Stage& stage, TManageProjects& catalogue, QWidget* parent)
        : QGroupBox(stage.caption.toString(), parent)
        , m_stage(stage)
        , m_catalogue(catalogue)
        , m_projects(new QComboBox(this))
        , m_list(new QListWidget(this))
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_projects);
        layout->addWidget(m_list, 1);
        // The blank entry comes first and becomes current, so a panel starts with no project and
        // an empty list. The signal is connected only after filling, so adding the entries does
        // not run Load.
        m_projects->addItem(QString(), kNoNode);
        for (const BuildProjectEntry& entry : catalogue.ListBuildProjects())
            m_projects->addItem(entry.path, entry.id);
        connect(m_projects, &QComboBox::currentIndexChanged, this, [this] { Load(); });
    }

    /// The ticked entries, from the bottom of the list up, as the stage is filled.
    SectionList Ticked() const
    {
        // With rows 0 and 2 ticked the result holds section 2, then section 0.
        SectionList ticked;
        for (int row = m_list->count() - 1; row >= 0; --row) {
            if (m_list->item(row)->checkState() == Qt::Checked) {
                // A list row is used directly as an index into m_sections, so the list must keep
                // the order Load gave it. The entry is a copy, and the stored section keeps its
                // own selected and columnKind.
                TProjChapterSum entry = m_sections.at(row);
                entry.selected = true;
                entry.columnKind = m_stage.mark;
                ticked.push_back(entry);
            }
        }
        return ticked;
    }
    QString Caption() const { return m_stage.caption.toString(); }

private:
    void Load()
    {
        // Rows and m_sections are replaced together, which drops the ticks made for the previous
        // project. The blank entry leaves both empty.
        m_list->clear();
        const int id = m_projects->currentData().toInt();
        m_sections = id != kNoNode ? CollectSections(m_catalogue, id) : SectionList();
        for (size_t i = 0; i < m_sections.size(); ++i) {
            auto* item = new QListWidgetItem(m_sections[i].name, m_list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(i == 0 ? Qt::Checked : Qt::Unchecked);
        }
    }

    Stage m_stage;
    TManageProjects& m_catalogue;
    QComboBox* m_projects;
    QListWidget* m_list;
    SectionList m_sections;
};

} // namespace

std::optional<SectionList> SelectThreeStages(QWidget* parent, TManageProjects& catalogue, bool twoStages)
{
    QDialog dialog(parent);
    dialog.setObjectName(u"TKvReportThreeProjForm"_s);
    dialog.setWindowTitle(u"选择对比项目"_s);
    auto* panels = new QHBoxLayout;
    std::vector<StagePanel*> stages;
    for (const Stage& stage : kStages) {
        // Mark 3 is the last in kStages, so stopping here keeps exactly the first two.
        if (twoStages && stage.mark == 3)
            break;
        stages.push_back(new StagePanel(stage, catalogue, &dialog));
        panels->addWidget(stages.back());
    }
    auto* compare = new QPushButton(u"对比"_s, &dialog);
    auto* cancel = new QPushButton(u"取消"_s, &dialog);
    compare->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(compare);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(panels, 1);
    layout->addLayout(buttons);
    dialog.resize(twoStages ? kTwoStagesWidth : kTwoStagesWidth * 3 / 2, 420);

    SectionList chosen;
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(compare, &QPushButton::clicked, &dialog, [&] {
        // An earlier click may have added the first stages before stopping at one without ticks;
        // without this they would be in the result twice.
        chosen.clear();
        for (const StagePanel* stage : stages) {
            const SectionList ticked = stage->Ticked();
            if (ticked.empty()) {
                ShowHintMessage(u"请选择【%1】项目文件！"_s.arg(stage->Caption()));
                return;
            }
            chosen.insert(chosen.end(), ticked.begin(), ticked.end());
        }
        dialog.accept();
    });
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return chosen;
}

} // namespace kovalt
