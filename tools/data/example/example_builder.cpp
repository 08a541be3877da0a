/*
 * Makes the example by working through the program itself. Each row of sections.csv becomes a
 * project whose scripts are run before it is calculated, saved and closed; the collected files are
 * then shipped. One UnattendedPrompts serves the whole build, and a message that no script agreed
 * to stops it at the next check.
 */
#include "tools/data/example/example_builder.h"

#include "foundation/settings/settings.h"
#include "model/project/project.h"
#include "platform/files.h"
#include "platform/number_format.h"
#include "platform/paths.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/workspace.h"
#include "tools/data/csv.h"
#include "tools/data/example/portable_files.h"
#include "tools/data/example/section_script.h"
#include "tools/data/example/unattended_work.h"

#include <QTemporaryDir>

namespace kovalt::datatool {
namespace {

struct Section
{
    QString buildProject;
    QString title;
    ProjectType type = ProjectType::Bills;
    QStringList scripts;
};

std::vector<Section> ReadSections(const QString& folder)
{
    constexpr std::size_t kColumnCount = 4;
    const QString fileName = folder + u"sections.csv"_s;
    const std::vector<CsvRow> rows = ParseCsv(ReadTextFile(fileName), fileName);
    std::vector<Section> sections;
    // The first row holds the headings. ParseCsv gives every row at least one cell, so row.front()
    // exists even when the count is wrong.
    for (const CsvRow& row : rows | std::views::drop(1)) {
        if (row.size() != kColumnCount)
            throw SourceError(fileName, row.front(), u"a section has %1 cells"_s.arg(kColumnCount));
        sections.push_back(
            {row[0].text, row[1].text, static_cast<ProjectType>(StrToInt(row[2].text)), row[3].text.split(u' ')});
    }
    return sections;
}

/// The section's file and the two that are linked to it.
ExampleFiles FilesOf(const TKvProject& project, const Section& section)
{
    const auto linked = [&](RelatedFileType type) { return project.RelaFiles().FirstFile(type).value().fileName; };
    // Section "B" of build project "A" ships its files as "A/B" with three different extensions.
    const QString stem = section.buildProject + u'/' + section.title;
    return {{project.BaseData().FileName(), stem + project.BaseData().GetProjectExtension()},
            {linked(RelatedFileType::FeeRate), stem + u".zvf"_s},
            {linked(RelatedFileType::UnitPrice), stem + u".zvu"_s}};
}

ExampleFiles EnterSections(const QString& folder, UnattendedPrompts& prompts)
{
    // The workspace ends with this function, before BuildExample ships the files, which must not
    // be open by then.
    Workspace workspace;
    ExampleFiles files;
    for (const Section& section : ReadSections(folder)) {
        const int owner = workspace.Catalogue().FindOrCreateBuildProject(section.buildProject).ID();
        TKvProject* created =
            workspace.NewProject({.title = section.title, .buildProjectId = owner, .type = section.type});
        // Checked before the pointer, so that a failed creation is reported in the program's own
        // words and not just as a missing project.
        prompts.RequireSilence();
        TKvProject& project = Found(created, section.title);

        for (const QString& script : section.scripts)
            RunSectionScript(folder + script, project, prompts);
        workspace.Calculate(project);
        // A restore point would name files that are not shipped.
        project.BaseData().SaveWithoutRestorePoint();
        prompts.RequireSilence();
        // The paths are asked from the project, so this has to come before it is closed.
        files.merge(FilesOf(project, section));
        workspace.Close(project);
    }
    return files;
}

} // namespace

void BuildExample(const QString& sourceFolder, const QString& shippedFolder)
{
    // Declared first and so destroyed last: the folder outlasts the settings and prompts that are
    // used with it.
    const QTemporaryDir home;
    if (!home.isValid())
        throw FileError(home.errorString());
    // Must be set before anything looks up the user's folder, or the build would work in the real
    // one.
    qputenv("KOVALT_HOME", home.path().toLocal8Bit());
    SeedUserFolder(shippedFolder);

    const Settings settings;
    UnattendedPrompts prompts;
    ShipPortably(EnterSections(WithTrailingSlash(sourceFolder), prompts), shippedFolder);
    prompts.RequireSilence();
}

} // namespace kovalt::datatool
