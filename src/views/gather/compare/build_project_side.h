#pragma once

#include "gather/compare/build_project_comparison.h"

#include <QGroupBox>

class QComboBox;
class QListWidget;

namespace kovalt {

/// One side of a comparison of two construction projects: the construction project, chosen from a list or fixed, and
/// its sections with a tick each.
class BuildProjectSide : public QGroupBox
{
public:
    BuildProjectSide(const QString& title, TManageProjects& catalogue, QWidget* parent);

    /// How the sections are ticked when they are listed: as the catalogue stores them (all of them when it stores
    /// none), or all.
    enum class Ticks { Stored, StoredOrAll, All };
    void SetTicks(Ticks ticks) { m_ticks = ticks; }

    const QString& FullName() const { return m_fullName; }
    void SetFullName(const QString& fullName) { m_fullName = fullName; }
    /// Offers every construction project, or only the side's own.
    void OfferAll();
    void OfferOwnOnly();
    /// Lists the sections of the side's construction project anew.
    void LoadSections();
    /// The construction project with the ticked sections, their Selected flags set.
    ComparedBuildProject Chosen() const;

    QComboBox& Projects() const { return *m_projects; }
    QListWidget& List() const { return *m_list; }

private:
    void Choose(int index);

    TManageProjects& m_catalogue;
    QComboBox* m_projects;
    QListWidget* m_list;
    Ticks m_ticks = Ticks::StoredOrAll;
    QString m_fullName;
    SectionList m_sections;
};

} // namespace kovalt
