/*
 * Registers the library editors, the exchange of the user's resources and two commands that stand
 * in for the ration assistant's own actions. The editors work with or without an open project:
 * when they run, they look up the active frame and pass on its price or tax file, or null. The
 * assistant's commands need a project and take their state from the assistant's view.
 */
#include "views/libraries/library_commands.h"

#include "libraries/resources/user_glj_lib.h"
#include "libraries/resources/user_lib_exchange.h"
#include "model/machines/machine_data.h"
#include "model/materials/material_data.h"
#include "model/project/project.h"
#include "model/resources/project_glj.h"
#include "platform/strings.h"
#include "views/common/command_table.h"
#include "views/libraries/prices/fee_tax_editor.h"
#include "views/libraries/prices/supply_price_editor.h"
#include "views/libraries/rations/ration_assistant.h"
#include "views/libraries/resources/user_lib_editor.h"

#include <QAction>
#include <QApplication>

namespace kovalt {
namespace {

/// One of the ration assistant's actions, for as long as the assistant is in sight.
ProjectCommand AssistantCommand(QStringView id, const QString& caption, const QString& icon,
                                QAction* (RationListPane::*action)() const)
{
    // The member pointer selects the action, so one function serves both commands. run uses the
    // view without testing it and relies on enabled having answered true.
    return {.id = id,
            .caption = caption,
            .icon = icon,
            .enabled =
                [action](ProjectFrame& frame) {
                    auto* assistant = frame.View<TfrmRationAssistant>();
                    if (!assistant || !assistant->isVisible())
                        return false;
                    // The assistant's actions are brought up to date first; otherwise isEnabled
                    // would report the state from their last update.
                    assistant->UpdateActions();
                    return (assistant->*action)()->isEnabled();
                },
            .run = [action](ProjectFrame& frame) { (frame.View<TfrmRationAssistant>()->*action)()->trigger(); }};
}

void ImportResources()
{
    // The library is saved only when the import returns true, so an import that reports nothing
    // taken in does not rewrite it.
    if (ImportIntoUserLibrary(GetGLJLib()))
        GetGLJLib().Save();
}

} // namespace

void AddLibraryCommands(CommandTable& table)
{
    // Finds the active project's resources at the time of the call, or null when no frame is
    // active. The table is held by reference and must outlive the commands, which it stores
    // itself.
    const auto resources = [&table]() -> const TProjectGLJ* {
        const ProjectFrame* frame = table.ActiveFrame();
        return frame ? &frame->Project().ProjectGLJ() : nullptr;
    };
    // The lookup is captured by value, because this function's locals are gone by the time the
    // command runs.
    const auto editSupplyPrices = [resources] {
        EditMtOrgPriceFile(QApplication::activeWindow(),
                           resources() ? &resources()->MaterialData().OrgPriceFile() : nullptr);
    };
    const auto editVehicleTaxes = [resources] {
        EditFeeTaxFile(QApplication::activeWindow(), resources() ? &resources()->MachineData().FeeTax() : nullptr);
    };
    // These are added without a project condition, so each must cope with there being no active
    // frame.
    table.Add({
        {.id = u"actnGLJLibEditor",
         .caption = u"工料机库编辑器"_s,
         .run = [] { TAddNewGLJForm(QApplication::activeWindow()).exec(); }},
        {.id = u"actnSupplyPriceEditor", .caption = u"材料供应价信息编辑器"_s, .run = editSupplyPrices},
        {.id = u"actnFeeTaxEditor", .caption = u"养路费车船税标准编辑器"_s, .run = editVehicleTaxes},
        {.id = u"actnImportNewGLJ", .caption = u"导入新工料机"_s, .run = ImportResources},
        {.id = u"actnExportNewGLJ", .caption = u"导出新工料机"_s, .run = ExportUserLibrary},
    });
    table.AddForProject({
        AssistantCommand(u"actnInsertRation", u"添加定额"_s, u"list-add"_s, &RationListPane::actnInsertRation),
        AssistantCommand(u"actnReplaceRation", u"替换当前定额"_s, u"document-replace"_s,
                         &RationListPane::actnReplaceRation),
    });
}

} // namespace kovalt
