/*
 * Starts a workspace over a newly made project database that lists the shipped example, and finds
 * the file of either section.
 */
#pragma once

#include "foundation/settings/config_info.h"
#include "model/model_fixture.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/example_project.h"
#include "support/agreeing_prompts.h"

#include <QFile>

namespace kovalt {

/// The shipped example, and a user who agrees to everything.
class ExampleSections : public ModelFixture
{
protected:
    ExampleSections()
    {
        // The old database goes while no workspace is open, so that the listing starts from
        // nothing.
        CloseWorkspace();
        QFile::remove(TKvConfigInfo::GetProjectsDatabaseFileName());
        ListExampleAtFirstStart();
        OpenWorkspace();
    }

    QString SectionFile(ProjectType type) const
    {
        const TManageProjects& catalogue = GetWorkspace().Catalogue();
        const auto* section = catalogue.FindBuildProjectByName(QStringLiteral("示例公路"))->FirstChild();
        // Counts on the bills section coming first and the budget section next.
        return (type == ProjectType::Bills ? section : section->NextSibling())->GetRecord()->FileName();
    }

    AgreeingPrompts user;
};

} // namespace kovalt
