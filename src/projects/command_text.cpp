#include "projects/command_text.h"

#include "data/archive/file_probes.h"
#include "foundation/files/file_names.h"
#include "foundation/messages/file_types.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/settings/config_info.h"
#include "model/bills/bills_data.h"
#include "model/project/project.h"
#include "platform/number_format.h"
#include "platform/paths.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/workspace.h"

#include <QFile>
#include <QRegularExpression>

namespace kovalt {
namespace {

/// An item in double quotes may hold "|", and a doubled quote in it stands for one.
QStringList SplitItems(const QString& text)
{
    static const QRegularExpression item(uR"re(\G(?:"(.*?)"|([^|]*))(?:\||\z))re"_s,
                                         QRegularExpression::DotMatchesEverythingOption);
    QStringList items;
    for (const QRegularExpressionMatch& match : item.globalMatch(text))
        items << (match.hasCaptured(1) ? match.captured(1).replace(u"\"\""_s, u"\""_s) : match.captured(2));
    return items;
}

QString ValueOf(const QStringList& items, QStringView key)
{
    for (const QString& item : items) {
        const qsizetype equals = item.indexOf(u'=');
        if (equals >= 0 && QStringView(item).left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return item.mid(equals + 1).trimmed();
    }
    return {};
}

QString FreeTitle(const TManageProjects& catalogue, int buildProjectId, const QString& wanted)
{
    QString title = wanted;
    for (int number = 2; catalogue.FindChildID(buildProjectId, title) >= 0; ++number)
        title = u"%1(%2)"_s.arg(wanted, QString::number(number));
    return title;
}

} // namespace

std::optional<OutsideCommand> ParseCommandText(const QString& text)
{
    if (!text.trimmed().startsWith(u"cmd=", Qt::CaseInsensitive))
        return {};
    const QStringList items = SplitItems(text.trimmed());
    const auto number = [&items](QStringView key) { return StrToFloatDef(ValueOf(items, key), 0); };
    return OutsideCommand{.opensFile = ValueOf(items, u"cmd").compare(u"openfile", Qt::CaseInsensitive) == 0,
                          .projectFile = ValueOf(items, u"projfile"),
                          .needsIni = ValueOf(items, u"needini") == u"1",
                          .bill = {.changeId = ValueOf(items, u"changeid"),
                                   .formId = ValueOf(items, u"formid"),
                                   .name = ValueOf(items, u"name"),
                                   .count = static_cast<double>(number(u"count")),
                                   .unitPrice = Currency::FromFloat(number(u"unitprice")),
                                   .sum = Currency::FromFloat(number(u"sum"))}};
}

TKvProject* OpenCommandProject(Workspace& workspace, const OutsideCommand& command)
{
    if (command.needsIni)
        GetConfigInfo().SetOutputSpecifiedBillsItem(true);
    QString fileName = ExpandPathMacros(command.projectFile);
    if (command.opensFile || fileName.isEmpty())
        return workspace.OpenProject(fileName);

    TManageProjects& catalogue = workspace.Catalogue();
    const int imports = catalogue.FindOrCreateBuildProject(u"导入项目"_s).ID();
    if (!QFile::exists(fileName))
        EnsureFileExt(fileName, kTenderProjectExt);
    // A new project would replace the work that the file holds.
    if (QFile::exists(fileName))
        return workspace.OpenProject(fileName, catalogue.IsRegistered(fileName) ? -1 : imports);
    return workspace.NewProject({.title = FreeTitle(catalogue, imports, ExtractFileTitle(fileName)),
                                 .buildProjectId = imports,
                                 .fileName = fileName});
}

bool ApplyCommand(Workspace& workspace, TKvProject& project, const OutsideCommand& command)
{
    if (!project.BillsData().ApplyExchangeBill(command.bill)) {
        ShowWarningMessage(u"命令中没有清单编号(formid)，没有写入清单，项目[%1]也没有保存。"_s.arg(
            project.BaseData().GetProjectName()));
        return false;
    }
    return workspace.Save(project);
}

} // namespace kovalt
