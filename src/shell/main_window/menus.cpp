#include "shell/main_window/menus.h"

#include "foundation/messages/guarded.h"
#include "platform/strings.h"
#include "shell/main_window.h"
#include "shell/main_window/project_windows.h"
#include "shell/main_window/recent_files.h"
#include "shell/project_window/project_window.h"
#include "views/common/command_table.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace kovalt {
namespace {

struct ListEntry
{
    QString caption;
    std::function<void()> choose;
    std::optional<bool> checked;
};

void AddSubMenu(CommandTable& commands, QMenu& parent, const QString& title, CommandIds ids)
{
    auto menu = std::make_unique<QMenu>(title, &parent);
    commands.Fill(*menu, ids);
    if (!menu->isEmpty())
        parent.addMenu(menu.release());
}

/// Gives the menu, at its present end, a numbered list that is made afresh each time the menu opens.
void AddList(QMenu& menu, std::function<std::vector<ListEntry>()> entries)
{
    QAction* end = menu.addSeparator();
    auto* owner = new QObject(&menu);
    QObject::connect(&menu, &QMenu::aboutToShow, owner, [&menu, end, owner, entries = std::move(entries)] {
        qDeleteAll(QObjectList(owner->children()));
        int number = 0;
        for (ListEntry& entry : entries()) {
            auto* action = new QAction(u"&%1 %2"_s.arg(++number).arg(entry.caption.replace(u'&', u"&&"_s)), owner);
            action->setCheckable(entry.checked.has_value());
            action->setChecked(entry.checked.value_or(false));
            QObject::connect(action, &QAction::triggered, owner, [choose = entry.choose] { RunGuarded(choose); });
            menu.insertAction(end, action);
        }
    });
}

void FillFileMenu(TKvMainForm& window, QMenu& menu)
{
    CommandTable& commands = window.Commands();
    commands.Fill(menu, {u"actnNew", u"actnSave", u"actnSaveAs", u"actnSaveAllProjects"});
    menu.addSeparator();
    AddSubMenu(commands, menu, u"导入"_s,
               {u"actnImport", u"actnImportBP", u"actnImportNewGLJ", u"actnImportExcelFile", u"actnImportCSV",
                u"actnImportReport08_1", u"actnImportBillsPriceFile", u"actnImportXMLFile_DQ", u"actnImpXML_QG",
                u"actnImpXML_ZJ", u"actnImpXML_KM", kSeparator, u"xbBillsSample", u"xbPriceSample"});
    auto exports = std::make_unique<QMenu>(u"导出"_s, &menu);
    commands.Fill(*exports, {u"actnExport", u"actnBatchExportBP", u"actnExportNewGLJ", u"actnExportExcelFile",
                             u"actnExpXML_QG", u"actnExpXML_QG_Cur", u"actnExpXML_ZJ", u"actnExpJSON_BillGLJQty"});
    AddSubMenu(commands, *exports, u"导出池州"_s, {u"actnExpXML_CZ_ZB", u"actnExpXML_CZ_TB", u"actnExpXML_CZ_KZJ"});
    if (!exports->isEmpty())
        menu.addMenu(exports.release());
    commands.Fill(menu,
                  {kSeparator, u"actnProjectProporties", u"actnSetPassword", u"actnReports", kSeparator, u"actnClose"});
    AddSubMenu(commands, menu, u"数据还原"_s,
               {u"actnHistoryProjects", u"actnFileRecycleBin", kSeparator, u"actnSaveRestore", u"actnBackUpManager",
                u"actnNodeRecycleBin"});
    commands.Fill(menu, {u"actnGatherProjects", u"actnAuditProject", u"actnBidGrade", kSeparator, u"actnGatherDsData"});
    menu.addSeparator();
    AddList(menu, [&window] {
        std::vector<ListEntry> entries;
        for (const QString& entry : RecentFiles())
            entries.push_back({RecentFileCaption(entry), [&window, entry] { OpenRecentFile(window, entry); }});
        return entries;
    });
    commands.Fill(menu, {u"xbExit"});
}

void FillEditMenu(TKvMainForm& window, QMenu& menu)
{
    CommandTable& commands = window.Commands();
    commands.Fill(menu, {u"actnGridCopy", u"actnGridCut", u"actnGridPaste"});
    commands.Fill(menu, {kSeparator, u"actnGridUpLevel", u"actnGridDownLevel", u"actnGridUpMove", u"actnGridDownMove"});
    commands.Fill(menu, {kSeparator, u"actnGridInsert", u"actnGridDelete", kSeparator, u"actnUndo", u"actnRedo"});
    commands.Fill(menu, {kSeparator, u"actnRenumberAllCode"});
    commands.Fill(menu, {kSeparator, u"actnShowSearchAndReplace"});
    commands.Fill(menu, {kSeparator, u"actnClearBillsAllQuantity", u"actnClearBillsAllDesignQuantity",
                         u"actnClearAllRationsQuantity", u"actnClearCurRationsQuantity", u"actnClearCompareData"});
}

void FillCalculationMenu(TKvMainForm& window, QMenu& menu)
{
    window.Commands().Fill(menu, {u"actnExecFT", u"actnCancelFT", u"actnCancelAllFT", kSeparator, u"actnShowTender",
                                  kSeparator, u"actnCalcAllGLJ", u"actnCalculateXS", u"actnYGZ", kSeparator,
                                  u"actnCalculate"});
}

void FillReviewMenu(TKvMainForm& window, QMenu& menu)
{
    CommandTable& commands = window.Commands();
    commands.Fill(menu, {u"actnCompareProjects", u"actnAuditChanges", u"actnCompareWeights", u"actnCompareMaterials",
                         kSeparator, u"actnGatherBudgetSummary", u"actnGatherProjectBills", u"actnGatherListUnitPrices",
                         kSeparator, u"actnGatherUnitPriceTotals", u"actnGatherPriceDeviation",
                         u"actnGatherPriceDeviationDetail", u"actnGatherResourceWeights", u"actnGatherIndicatorPrices",
                         kSeparator});
    commands.Fill(menu, {u"actnSelectCompareProj", u"actnRefrencePrice", u"actnProjectAnalyse"});
}

void FillViewMenu(TKvMainForm& window, QMenu& menu)
{
    window.Commands().Fill(menu, {u"actnShowBills", u"actnShowGLJs", u"actnShowFees", u"actnShowFT", u"actnShowTender",
                                  u"actPriceDiff", kSeparator, u"actnShowRationAdjust"});
    menu.addSeparator();
    window.Commands().Fill(menu, {u"actnShowViewBar"});
    menu.addAction(window.findChild<QToolBar*>(u"SymbolBar"_s)->toggleViewAction());
    QMenu* bars = menu.addMenu(u"工具栏"_s);
    for (const QToolBar* bar : window.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        bars->addAction(bar->toggleViewAction());
}

void FillToolsMenu(TKvMainForm& window, QMenu& menu)
{
    CommandTable& commands = window.Commands();
    commands.Fill(menu, {u"actnShowRationAssistant", u"actnShowBillsLib", u"actnShowBillsElf", kSeparator,
                         u"actnShowFindRation"});
    commands.Fill(menu, {kSeparator, u"actnShowBillsZeroQuantity", u"actnShowBillsZeroUnitPrice",
                         u"actnShowRationsZeroQuantity", u"actnClearZeroBills"});
    commands.Fill(menu, {kSeparator, u"actnEditEquipmentFeeRates", u"actnImportGLJPrice", u"actnPriceMinusTax",
                         u"actnShowConcrete", u"actnColdHigh"});
    commands.Fill(menu, {kSeparator, u"xbRationLibEditor", u"actnGLJLibEditor", u"xbUnitPriceEditor",
                         u"actnSupplyPriceEditor", u"actnFeeTaxEditor"});
    commands.Fill(menu, {kSeparator, u"xbOptions"});
}

void FillWindowMenu(TKvMainForm& window, QMenu& menu)
{
    window.Commands().Fill(menu, {u"actnCascade", u"actnTileH", u"actnTileV", u"actnReAlignForms", u"xbbSingleForm"});
    menu.addSeparator();
    AddList(menu, [&windows = window.Windows()] {
        std::vector<ListEntry> entries;
        for (TKvProjForm* form : windows.Forms())
            entries.push_back(
                {windows.NameOf(*form), [&windows, form] { windows.Activate(*form); }, form == windows.Active()});
        return entries;
    });
}

void FillHelpMenu(TKvMainForm& window, QMenu& menu)
{
    window.Commands().Fill(menu, {u"xbHelp", u"xbReleaseNotes", kSeparator, u"xbRulesHelp", kSeparator, u"xbHomePage",
                                  u"xbKnowledgeBase", u"xbTutorials", u"xbHelpCenter", kSeparator, u"xbAbout"});
}

struct MainMenu
{
    QStringView title;
    void (*fill)(TKvMainForm&, QMenu&);
};

constexpr MainMenu kMenus[] = {
    {u"文件(&F)", FillFileMenu},       {u"编辑(&E)", FillEditMenu}, {u"计算(&L)", FillCalculationMenu},
    {u"造价审查(&G)", FillReviewMenu}, {u"视图(&V)", FillViewMenu}, {u"工具(&T)", FillToolsMenu},
    {u"窗口(&W)", FillWindowMenu},     {u"帮助(&H)", FillHelpMenu},
};

} // namespace

void AddMenus(TKvMainForm& window)
{
    for (const MainMenu& entry : kMenus) {
        auto menu = std::make_unique<QMenu>(entry.title.toString(), window.menuBar());
        entry.fill(window, *menu);
        if (!menu->isEmpty())
            window.menuBar()->addMenu(menu.release());
    }
}

} // namespace kovalt
