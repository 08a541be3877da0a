/*
 * Sets up a user folder with the example road, opens a workspace on it and gives the tests the
 * paths of its sections. The folder is seeded and the example listed before the workspace opens,
 * because the road's ID is then looked up in its catalogue.
 */
#include "compare_fixture.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/example_project.h"
#include "projects/workspace.h"

#include <QFile>

namespace kovalt {

CompareFixture::CompareFixture()
{
    SeedUserFolder();
    ListExampleAtFirstStart();
    m_workspace = std::make_unique<Workspace>();
    m_road = m_workspace->Catalogue().FindBuildProjectByName(u"示例公路"_s)->ID();
}

// Defined here because the header only declares Workspace, and unique_ptr needs the complete type
// to delete it.
CompareFixture::~CompareFixture() = default;

QString CompareFixture::BillsFile() const
{
    return HomePath(u"例题/示例公路/示例清单标段.zvp"_s);
}

QString CompareFixture::SecondBillsFile() const
{
    return HomePath(u"例题/示例公路/示例清单二标段.zvp"_s);
}

QString CompareFixture::BudgetFile() const
{
    return HomePath(u"例题/示例公路/示例预算分段.zvb"_s);
}

QString CompareFixture::CopySection(const QString& fileName, const QString& name)
{
    const QString copy = HomePath(u"例题/示例公路/"_s + name + u".zvp"_s);
    // QFile::copy does not overwrite, so an older copy of that name has to go first.
    QFile::remove(copy);
    if (!QFile::copy(fileName, copy))
        throw Error(u"Cannot copy %1"_s.arg(fileName));
    TManageProjects& catalogue = m_workspace->Catalogue();
    const int id = catalogue.AddSection(m_road, name).ID();
    catalogue.SetSectionFileName(id, copy);
    return copy;
}

} // namespace kovalt
