/*
 * Gives catalogue tests an active, empty catalogue in the test's home folder, and builds the files
 * to put in it. A test usually makes a build project, imports sections made from text tables, and
 * reads the result through the tree or the main view. Section files are named after the section,
 * so making one again under the same name replaces it.
 */
#pragma once

#include "libraries/libraries.h"
#include "model/project/project_list.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"
#include "support/home_fixture.h"
#include "support/printers.h"
#include "tools/data/data_builder.h"

namespace kovalt {

/// An empty projects database, with small section and library files that are never opened as projects.
class CatalogueFixture : public HomeFixture
{
protected:
    using Node = TManageProjects::Node;
    using Column = SummaryColumn;

    CatalogueFixture() { catalogue.SetActive(true); }

    /// Bill 9 holds the total; bill 8 holds 80 and bill 1 holds 10.
    QString MakeSection(const QString& name, const QString& total = u"100"_s, const QString& type = u"0"_s,
                        std::map<QString, QString> tables = {}) const
    {
        // A map keeps the entry it already has, so a table given by the test wins over the one
        // inserted here.
        tables.insert({u"Bills.csv"_s, u"ID,TotalPrice,TenderTotalPrice\n1,10,9\n8,80,72\n9,%1,90"_s.arg(total)});
        tables.insert(
            {u"ProjProperty.csv"_s, u"ID,Name,ItemValue\n1,PROJTYPE,%1\n2,CacheProgressiveBase2,7.5"_s.arg(type)});
        const QString path = HomePath(u"files/%1.zvp"_s.arg(name));
        datatool::BuildDataFileFromText(u"container = Project\nschema = Project\nsub_kind = 0\ntitle = "_s + name,
                                        tables, path);
        return path;
    }

    static QString MakeLibrary(const QString& kind, const QString& title, const QString& path)
    {
        datatool::BuildDataFileFromText(u"container = %1\nschema = %1\ntitle = %2"_s.arg(kind, title), {}, path);
        return path;
    }

    // Looks for the build project before making one, so repeated calls with a path give the same
    // ID.
    int BuildProject(const QString& path) { return catalogue.FindOrCreateBuildProject(path).ID(); }
    // For files that must be accepted: the node is used without a check for null.
    int Import(int buildProjectId, const QString& name, const QString& total = u"100"_s)
    {
        return catalogue.ImportFile(MakeSection(name, total), buildProjectId)->ID();
    }

    void Reopen()
    {
        catalogue.Save();
        catalogue.SetActive(false);
        catalogue.SetActive(true);
    }

    QString Outline()
    {
        QStringList paths;
        for (const Node* node : catalogue.Tree().Nodes())
            paths.append(TManageProjects::GetNodePath(node));
        return paths.join(u' ');
    }

    QString Cell(int id, QStringView column)
    {
        const TlmDataView& view = catalogue.MainView();
        return view.GetCellDisplayText(view.IndexOf(catalogue.FindProjectByID(id)), view.FindColumn(column)->Index());
    }

    // Enters the text through the grid, so the checks and prompts for typed input take part.
    void Type(int id, QStringView column, const QString& text)
    {
        TlmDataView& view = catalogue.MainView();
        view.SetCellText(view.IndexOf(catalogue.FindProjectByID(id)), view.FindColumn(column)->Index(), text);
    }

    Libraries libraries;
    TManageProjects catalogue;
    // Built from the catalogue, so it has to be declared after it.
    TKvProjList openProjects{catalogue};
};

} // namespace kovalt
