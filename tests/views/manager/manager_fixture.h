/*
 * Gives the manager's tests one way to reach a section: a path such as 示范路\A标 is looked up in the
 * catalogue, its node is shown in the manager, and its row in the tree is then read or acted on.
 * Select does this, and Shown and Open build on it, so both also move the tree's selection. The
 * prompts a command raises are announced before the command is run.
 */
#pragma once

#include "model/bills/bill_exchange.h"
#include "model/bills/bills_data.h"
#include "projects/catalogue/manage_projects.h"
#include "shell/app_fixture.h"
#include "views/manager/manager_frame.h"

namespace kovalt {

class ManagerFixture : public AppFixture
{
protected:
    TManageProjects& Catalogue() const { return GetWorkspace().Catalogue(); }
    TKvfrmBigProjManage& Manager() const { return Child<TKvfrmBigProjManage>(MainWindow()); }
    TWQGrid& Tree() const { return Manager().Grid(); }

    // Throws for an unknown path, so a test stops with the path named instead of going on with a
    // null node.
    TManageProjects::Node& NodeAt(const QString& path) const
    {
        if (TManageProjects::Node* node = Catalogue().FindNodeByPath(path))
            return *node;
        throw std::logic_error("no node " + path.toStdString());
    }

    /// Brings the manager to the front, and gives the node's row.
    int Select(const QString& path) const
    {
        MainWindow().ShowManager(true);
        Manager().ShowNode(NodeAt(path).ID());
        Settle();
        return NodeAt(path).FlatIndex();
    }

    QString Shown(const QString& path, QStringView field) const { return CellText(Tree(), Select(path), field); }

    void Open(const QString& path)
    {
        Select(path);
        Run(u"actnOpenSection");
    }

    void AddBill(const QString& code, Currency amount) const { AddChapterBill(code, amount); }

    void CloseUnsaved()
    {
        ExpectQuestion(u"是否保存？"_s, Answer::No);
        Run(u"actnClose");
    }

    /// A closed bills section of 示范路. Gives its file.
    QString MakeSection(const QString& title, Currency total)
    {
        // The name is taken while the project is still open, since CloseUnsaved below ends it.
        const QString fileName = NewProject(ProjectType::Bills, title).BaseData().FileName();
        AddBill(u"998"_s, total);
        Run(u"actnSave");
        CloseUnsaved();
        return fileName;
    }

    static void Accept(QDialog& dialog) { ClickButton(dialog, u"确定"_s); }
};

} // namespace kovalt
