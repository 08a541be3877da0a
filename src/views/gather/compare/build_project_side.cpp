/*
 * Keeps a construction project's name together with a list of its sections to tick. The name is
 * the state that the rest hangs on: OfferAll and OfferOwnOnly show it in the box, LoadSections
 * lists the sections found under it, and Chosen looks it up once more for the ID. Callers set the
 * name and the tick mode first, then fill the box, then load the sections.
 */
#include "views/gather/compare/build_project_side.h"

#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kovalt {

BuildProjectSide::BuildProjectSide(const QString& title, TManageProjects& catalogue, QWidget* parent)
    : QGroupBox(title, parent)
    , m_catalogue(catalogue)
    , m_projects(new QComboBox(this))
    , m_list(new QListWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_projects);
    layout->addWidget(m_list, 1);
    // Qt emits activated for a choice by the user, not for setCurrentIndex, so filling the box in
    // code does not reload the sections; callers do that themselves.
    connect(m_projects, &QComboBox::activated, this, &BuildProjectSide::Choose);
}

void BuildProjectSide::OfferAll()
{
    const QSignalBlocker quiet(m_projects);
    m_projects->clear();
    for (const BuildProjectEntry& entry : m_catalogue.ListBuildProjects())
        m_projects->addItem(entry.path, entry.id);
    // A name that is not in the list gives -1, which leaves the box without a selection while
    // m_fullName stays as it was.
    m_projects->setCurrentIndex(m_projects->findText(m_fullName));
}

void BuildProjectSide::OfferOwnOnly()
{
    const QSignalBlocker quiet(m_projects);
    m_projects->clear();
    const TManageProjects::Node* node = m_catalogue.FindBuildProjectByName(m_fullName);
    m_projects->addItem(m_fullName, node ? node->ID() : kNoNode);
    m_projects->setCurrentIndex(0);
}

void BuildProjectSide::Choose(int index)
{
    m_fullName = m_projects->itemText(index);
    LoadSections();
}

void BuildProjectSide::LoadSections()
{
    m_list->clear();
    const TManageProjects::Node* node = m_fullName.isEmpty() ? nullptr : m_catalogue.FindBuildProjectByName(m_fullName);
    m_sections = node ? CollectSections(m_catalogue, node->ID()) : SectionList();
    // An empty list also counts as none stored; the loop below then has nothing to tick.
    const bool noneStored = std::ranges::none_of(m_sections, &TProjChapterSum::selected);
    if (m_ticks == Ticks::StoredOrAll && noneStored) {
        for (TProjChapterSum& section : m_sections)
            section.selected = true;
    }
    for (const TProjChapterSum& section : m_sections) {
        auto* item = new QListWidgetItem(section.name, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(m_ticks == Ticks::All || section.selected ? Qt::Checked : Qt::Unchecked);
    }
}

ComparedBuildProject BuildProjectSide::Chosen() const
{
    const TManageProjects::Node* node = m_fullName.isEmpty() ? nullptr : m_catalogue.FindBuildProjectByName(m_fullName);
    ComparedBuildProject chosen{.id = node ? node->ID() : kNoNode, .name = m_fullName};
    // Row and section share an index, because LoadSections adds the rows in the order of
    // m_sections. With three sections and rows 0 and 2 ticked, sections 0 and 2 are returned.
    for (int row = 0; row < m_list->count() && row < static_cast<int>(m_sections.size()); ++row) {
        if (m_list->item(row)->checkState() != Qt::Checked)
            continue;
        // The flag is set on a copy, so the user's ticks do not flow back into m_sections.
        TProjChapterSum section = m_sections[row];
        section.selected = true;
        chosen.sections.push_back(section);
    }
    return chosen;
}

} // namespace kovalt
