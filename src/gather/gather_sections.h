#pragma once

#include "foundation/messages/user_prompts.h"
#include "projects/catalogue/background_section.h"
#include "projects/catalogue/manage_projects.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace kovalt {

using SectionList = std::vector<TProjChapterSum>;

/// The sections of a construction project that a gather can read, in the catalogue's order. A missing file or one
/// that is no project file is named in a warning and left out.
SectionList CollectSections(const TManageProjects& catalogue, int buildProjectId);

/// A catalogue may list one file under two names: the first of them stands for it, lest it count twice.
SectionList KeepEachFileOnce(SectionList sections);

/// The sections of one family, and the names of those of the other.
struct FamilySplit
{
    SectionList kept;
    QStringList leftOut;
};

/// Bills projects and budgets do not gather into one tree: the sections of another family than `family`'s, the first
/// section's when none is given, are left out.
FamilySplit SplitByFamily(SectionList sections, std::optional<ProjectType> family = {});
/// Names the sections left out in one warning, when there are any.
void WarnOfOtherFamily(const QStringList& leftOut);
/// The two together.
SectionList KeepOneFamily(SectionList sections, std::optional<ProjectType> family = {});

class GatherTable;

/// The one row of a gather's header sheet, from the first section: its construction project, author and auditor.
void WriteHeaderRow(GatherTable& header, const SectionList& sections);

/// The entries whose Selected flag is set, in their order.
SectionList TickedSections(const SectionList& sections);

/// What opening the sections of one run tells without asking, such as a fee-rate file that is not found, held while
/// they open and told at the end of the run: each message once, with the sections it concerns, however many of them
/// share the file.
class OpeningMessages
{
public:
    OpeningMessages() = default;
    ~OpeningMessages();
    OpeningMessages(const OpeningMessages&) = delete;
    OpeningMessages& operator=(const OpeningMessages&) = delete;

    /// Runs `open`, holding what it tells for the section. Questions are still asked at once. What was told before an
    /// exception is kept.
    void Hold(const QString& section, const std::function<void()>& open);
    /// Tells what is held, and forgets it.
    void Tell();

private:
    /// A message that opening told, and the sections that told it.
    struct Told
    {
        Message message;
        QStringList sections;
    };

    void Remember(const Message& message, const QString& section);

    std::vector<Told> m_told;
};

/// Opening the sections takes most of a gather's time, so the opening of each is a step the user sees.
void StepToSection(int position, const TProjChapterSum& section);

/// Opens the sections of one run in turn. A section that cannot be opened is left out of the totals, and one warning at
/// the end of the run names every such section, after what opening the sections told (OpeningMessages).
class SectionOpener
{
public:
    /// With the catalogue, each section opens as part of its own construction project.
    explicit SectionOpener(int buildProjectId, const TManageProjects* catalogue = nullptr);
    ~SectionOpener();
    SectionOpener(const SectionOpener&) = delete;
    SectionOpener& operator=(const SectionOpener&) = delete;

    /// What a gather reads of a section: its tables in memory, or its working database, which an open section then
    /// has to be brought up to date with first.
    enum class Reading { Memory, Sql };

    /// Copies the file's construction-project name, author and auditor into the entry. A closed project file that
    /// opening fully would not change is read as it is stored: its bills and properties in memory, the rest in its
    /// working database.
    std::optional<BackgroundSection> Open(TProjChapterSum& section, Reading reading = Reading::Sql);

private:
    int m_buildProjectId;
    const TManageProjects* m_catalogue;
    QStringList m_leftOut;
    OpeningMessages m_told;
};

} // namespace kovalt
