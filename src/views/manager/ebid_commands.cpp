/*
 * Adds the e-bid and cost data exchange commands to the main frame and carries them out. A command
 * asks for its file and options first, leaves quietly if the user cancels, and then hands the work
 * to the interchange code. Exports need a construction project selected in the visible manager,
 * while imports need only the manager. The Zhejiang export is the longest path: kind, required
 * properties, file name, export with a check of each section, and a message on the outcome.
 */
#include "views/manager/ebid_commands.h"

#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "interchange/ebid/build_project_xml.h"
#include "interchange/ebid/ebid_export.h"
#include "interchange/xml/national_port.h"
#include "model/bills/page/zero_bills.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "projects/management/node_operations.h"
#include "projects/workspace.h"
#include "views/bills/dialogs/zero_bills_form.h"
#include "views/common/command_table.h"
#include "views/common/main_frame.h"
#include "views/interchange/national_commands.h"
#include "views/manager/catalogue_selection.h"
#include "views/manager/dialogs/package_dialogs.h"

#include <QApplication>
#include <QDir>

namespace kovalt {
namespace {

constexpr QStringView kPackageFilter = u"浙江电子标文件(.zbjtgcl;.tbjtgcl)|*.zbjtgcl;*.tbjtgcl";
// Adjacent literals are joined without a gap, so the "*" that ends one line and the ".gkgs" that
// starts the next form one pattern. A space at the break would spoil it.
constexpr QStringView kNationalExportFilter =
    u"造价数据文件新全国(*.jygs;*.gkgs;*.sjgs;*.sgys;*.qdys;*.gcjs;*.sjys)|*.jygs;*"
    u".gkgs;*.sjgs;*.sgys;*.qdys;*.gcjs;*.sjys";
constexpr QStringView kNationalImportFilter =
    u"全国造价数据标准文件(*.jygs;*.gkgs;*.sjgs;*.sgys;*.qdys;*.gcjs;*.sjys)|*.jygs;*"
    u".gkgs;*.sjgs;*.sgys;*.qdys;*.gcjs;*.sjys";

// Null unless the manager is showing and its selected node is a construction project. The export
// commands use it both to enable themselves and to find their project, so the two cannot disagree
// about what counts as selected.
CatalogueNode* SelectedBuildProject(const MainFrame& main)
{
    CatalogueNode* node = SelectedNode(main);
    return main.IsManagerVisible() && node && node->Type() == CatalogueNodeType::BuildProject ? node : nullptr;
}

// Asks where to save and returns the final package name, or nothing if the user cancels or
// declines to replace a file.
std::optional<QString> ChoosePackage(const CatalogueNode& buildProject, ExportKind kind)
{
    const std::optional<FileChoice> choice =
        ChooseFileToSave({.title = u"导出文件"_s,
                          .folder = InterfaceFolder(),
                          .fileName = SanitizeFileName(buildProject.Name()) + EBidExtension(kind),
                          .filter = kPackageFilter.toString()});
    if (!choice)
        return std::nullopt;
    // The name is settled by EBidPackageName after the dialog and may differ from the one picked
    // there, so the question about replacing is asked for this final name.
    const QString package = EBidPackageName(choice->Path(), kind);
    return ConfirmReplaceFile(package) ? std::optional(package) : std::nullopt;
}

// A package that was written but not stamped still counts as exported, so its path is given along
// with the reason, as a warning. A refusal without a message stays silent.
void TellOutcome(const EBidResult& result, const QString& package)
{
    switch (result.outcome) {
    case EBidResult::Outcome::Written:
        if (result.stamped)
            ShowHintMessage(u"电子标文件已导出：%1"_s.arg(QDir::toNativeSeparators(package)));
        else
            ShowWarningMessage(u"电子标文件已导出：%1\r\n%2"_s.arg(QDir::toNativeSeparators(package), result.message));
        return;
    case EBidResult::Outcome::NoSections:
        ShowHintMessage(u"建设项目中没有标段，无法导出电子标。"_s);
        return;
    case EBidResult::Outcome::Refused:
        if (!result.message.isEmpty())
            ShowHintMessage(result.message);
        return;
    }
}

// Each step can end the export, and the order matters: the kind comes first because the required
// properties and the file extension depend on it, and the properties are checked before the user
// is asked for a file name.
void ExportEBid(MainFrame& main)
{
    const CatalogueNode* buildProject = SelectedBuildProject(main);
    if (!buildProject)
        return;
    TManageProjects& catalogue = main.GetWorkspace().Catalogue();
    const std::optional<TenderKindChoice> choice = SelectTenderKind(&main.Widget());
    if (!choice)
        return;
    const ExportKind kind = choice->kind == TenderKind::Bid ? ExportKind::Bid : ExportKind::Tender;
    if (const QStringList missing = MissingEBidProperties(catalogue, buildProject->ID(), kind); !missing.isEmpty()) {
        ShowHintMessage(MissingEBidPropertiesHint(missing));
        return;
    }
    const std::optional<QString> package = ChoosePackage(*buildProject, kind);
    if (!package)
        return;
    const EBidResult result = ExportEBidPackage(catalogue, {.buildProjectId = buildProject->ID(),
                                                            .kind = kind,
                                                            .adjusted = choice->adjusted,
                                                            .packagePath = *package,
                                                            .sectionPasses = [&main](TKvProject& section) {
                                                                return !ShowZeroBills(section, ZeroBillsScan::Check,
                                                                                      ShowWhen::Found, &main.Widget());
                                                            }});
    TellOutcome(result, *package);
}

void ExportNationalXml(MainFrame& main)
{
    const CatalogueNode* buildProject = SelectedBuildProject(main);
    if (!buildProject)
        return;
    const std::optional<FileChoice> choice = ChooseFileToSave({.title = u"导出文件"_s,
                                                               .folder = InterfaceFolder(),
                                                               .fileName = SanitizeFileName(buildProject->Name()),
                                                               .filter = kNationalExportFilter.toString()});
    // Unlike the Zhejiang export, the chosen path is passed on as it is and nothing is reported
    // from here.
    if (choice)
        ExportNationalBuildProject(main.GetWorkspace().Catalogue(), buildProject->ID(), choice->Path());
}

void ImportNationalXml(MainFrame& main)
{
    const std::optional<FileChoice> choice =
        ChooseFileToOpen({.folder = InterfaceFolder(), .filter = kNationalImportFilter.toString()});
    if (!choice)
        return;
    // Declared outside the block so that the result outlives the wait cursor, which must be gone
    // before the message box opens.
    std::optional<int> imported;
    {
        const TKvWaitCursor wait;
        imported = TKvXMLToBuildProject(main.GetWorkspace()).ImportNational(choice->Path());
    }
    // Only whether there is a result matters here; the value itself is not used. Without one, no
    // message follows.
    if (imported)
        ShowHintMessage(u"导入完成。\n\n"_s + NationalImportLimits());
}

void ImportZheJiangXml(MainFrame& main)
{
    const std::optional<QString> file = SelectInterfaceFile(&main.Widget());
    if (!file)
        return;
    // The cursor lasts to the end of the function, which is enough here because no message follows
    // the import.
    const TKvWaitCursor wait;
    TKvXMLToBuildProject(main.GetWorkspace()).ImportZheJiang(*file);
}

void ImportKunmingXml(MainFrame& main)
{
    // Starts in the UserData folder beside the application, whereas the national files start in
    // InterfaceFolder.
    const std::optional<FileChoice> choice = ChooseFileToOpen(
        {.folder = WithTrailingSlash(GetAppPath()) + u"UserData/"_s, .filter = u"数据交换规范文件(*.YGLZ)|*.YGLZ"_s});
    if (!choice)
        return;
    const TKvWaitCursor wait;
    ImportKunmingFile(main.GetWorkspace(), choice->Path());
}

} // namespace

// The callbacks keep a reference to the main frame, so it must outlive its command table. They
// look up the selection each time they are called, so nothing needs registering again when it
// changes.
void AddEBidCommands(MainFrame& main)
{
    main.Commands().Add({
        {.id = u"actnExpXML_ZJ",
         .caption = u"导出电子标接口(浙江)..."_s,
         .icon = u"document-export"_s,
         .hint = u"将建设项目导出为浙江电子招标或投标文件"_s,
         .enabled = [&main] { return SelectedBuildProject(main) != nullptr; },
         .run = [&main] { ExportEBid(main); }},
        {.id = u"actnExpXML_QG",
         .caption = u"导出造价数据标准(全国)..."_s,
         .icon = u"document-export"_s,
         .hint = u"将建设项目的所有分段导出为公路工程造价数据标准文件"_s,
         .enabled = [&main] { return SelectedBuildProject(main) != nullptr; },
         .run = [&main] { ExportNationalXml(main); }},
        {.id = u"actnImpXML_QG",
         .caption = u"导入造价数据标准(全国)..."_s,
         .icon = u"document-import"_s,
         .hint = u"把公路工程造价数据标准文件导入为新的建设项目"_s,
         .enabled = [&main] { return main.IsManagerVisible(); },
         .run = [&main] { ImportNationalXml(main); }},
        {.id = u"actnImpXML_ZJ",
         .caption = u"导入电子标接口(浙江)..."_s,
         .icon = u"document-import"_s,
         .hint = u"把浙江电子招标文件导入为新的建设项目"_s,
         .enabled = [&main] { return main.IsManagerVisible(); },
         .run = [&main] { ImportZheJiangXml(main); }},
        {.id = u"actnImpXML_KM",
         .caption = u"导入昆明数据交换文件..."_s,
         .icon = u"document-import"_s,
         .hint = u"把昆明市数据交换文件导入为建设项目中的新分段"_s,
         .enabled = [&main] { return main.IsManagerVisible(); },
         .run = [&main] { ImportKunmingXml(main); }},
    });
}

} // namespace kovalt
