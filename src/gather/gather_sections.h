#pragma once

#include "projects/catalogue/background_section.h"
#include "projects/catalogue/manage_projects.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace kovalt {

using SectionList = std::vector<TProjChapterSum>;

/// The sections of a construction project that a gather can read, in the catalogue's order. A missing file or one
/// that is no project file is named in a warning and left out.
SectionList CollectSections(const TManageProjects& catalogue, int buildProjectId);

/// Bills projects and budgets do not gather into one tree: the sections of another family than the first section's
/// are left out and named in one warning.
SectionList KeepFirstFamily(SectionList sections);

/// The entries whose Selected flag is set, in their order.
SectionList TickedSections(const SectionList& sections);

/// Opens the sections of one run in turn. A section that cannot be opened is left out of the totals, and one warning at
/// the end of the run names every such section.
class SectionOpener
{
public:
    explicit SectionOpener(int buildProjectId);
    ~SectionOpener();
    SectionOpener(const SectionOpener&) = delete;
    SectionOpener& operator=(const SectionOpener&) = delete;

    /// Copies the file's construction-project name, author and auditor into the entry, and writes what it holds in
    /// memory to the working database, so that SQL reads it as it stands.
    std::optional<BackgroundSection> Open(TProjChapterSum& section);
    const QStringList& LeftOut() const { return m_leftOut; }

private:
    int m_buildProjectId;
    QStringList m_leftOut;
};

} // namespace kovalt
