/*
 * Builds the main window's tool bars from the shared command table, so most buttons are the
 * table's own actions and follow their state. Three things are made by hand: the drop-down history
 * of undo and redo, the symbol buttons, and one calculate button that stands for two commands.
 * These listen to the table's actions to keep their own enabled state or caption right.
 */
#include "controls/widgets/text_input.h"
#include "foundation/messages/guarded.h"
#include "platform/strings.h"
#include "shell/commands/shell_commands.h"
#include "shell/main_window.h"
#include "shell/main_window/menus.h"
#include "views/common/command_table.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace kovalt {
namespace {

constexpr QSize kIconSize{22, 22};
constexpr QStringView kSymbols = u"㎡³±×÷≈≠<>≤≥‰℃∠δφΩ△▽○□";
constexpr QChar kCubed = u'³';

// The object name is what QMainWindow's saveState() and restoreState() know a bar by, so it must
// stay unique and unchanged.
QToolBar& AddBar(TKvMainForm& window, const QString& title, const QString& name)
{
    QToolBar* bar = window.addToolBar(title);
    bar->setObjectName(name);
    bar->setIconSize(kIconSize);
    return *bar;
}

// The action must already be in the bar: widgetForAction() finds its button only then, and the
// result is used unchecked.
void AddHistoryList(TKvMainForm& window, QToolBar& bar, QStringView id, HistoryDirection direction)
{
    auto* button = static_cast<QToolButton*>(bar.widgetForAction(window.Commands().Action(id)));
    auto* menu = new QMenu(button);
    menu->setObjectName(direction == HistoryDirection::Undo ? u"xliUndo"_s : u"xliRedo"_s);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    // The menu is filled each time it is about to open, so it shows the history as it is at that
    // moment.
    QObject::connect(menu, &QMenu::aboutToShow, menu,
                     [&window, menu, direction] { RunGuarded([&] { FillHistoryMenu(window, *menu, direction); }); });
}

void AddSymbols(TKvMainForm& window, QToolBar& bar)
{
    // Each character of kSymbols makes one button that types itself, except ³, which is labelled
    // m³ and sends two characters, m and then ³.
    for (const QChar symbol : kSymbols) {
        const QString text = symbol == kCubed ? u"m³"_s : QString(symbol);
        bar.addAction(text, &bar, [text] { RunGuarded([&] { std::ranges::for_each(text, InsertSpecialChar); }); });
    }
    // The symbols are enabled exactly while actnClose is. The closing call of follow sets the
    // first state, as the signal reports only later changes.
    QAction* state = window.Commands().Action(u"actnClose");
    const auto follow = [&bar, state] {
        for (QAction* action : bar.actions())
            action->setEnabled(state->isEnabled());
    };
    QObject::connect(state, &QAction::enabledChanged, &bar, follow);
    follow();
}

/// One calculator for what is in front: the section of the project window, or else the construction project that
/// is selected in the project manager.
void AddCalculateButton(TKvMainForm& window, QToolBar& bar)
{
    QAction* section = window.Commands().Action(u"actnCalculate");
    QAction* buildProject = window.Commands().Action(u"actnCalculateBP");
    // Without both commands there is nothing to choose between, so the bar gets the plain section
    // command.
    if (!section || !buildProject)
        return window.Commands().Fill(bar, {u"actnCalculate"});
    // The section's command wins whenever it is enabled. The other is taken only when it alone is
    // enabled; with both disabled the button shows the section's caption, greyed.
    const auto inFront = [section, buildProject] {
        return section->isEnabled() || !buildProject->isEnabled() ? section : buildProject;
    };
    QAction* button = bar.addAction(section->icon(), section->text());
    button->setObjectName(u"xbbCalculate"_s);
    const auto follow = [button, inFront] {
        button->setEnabled(inFront()->isEnabled());
        button->setText(inFront()->text());
    };
    // A change in either action can turn the choice round, so both are watched. The icon stays the
    // section's.
    QObject::connect(section, &QAction::changed, button, follow);
    QObject::connect(buildProject, &QAction::changed, button, follow);
    QObject::connect(button, &QAction::triggered, button, [inFront] { inFront()->trigger(); });
    follow();
}

} // namespace

// The order of the calls is the order of the buttons. The history lists come last because they
// need the undo and redo buttons in place.
QToolBar& AddStandardBar(TKvMainForm& window)
{
    QToolBar& bar = AddBar(window, u"常用"_s, u"StandardBar"_s);
    bar.setMovable(false);
    CommandTable& commands = window.Commands();
    commands.Fill(bar, {u"actnSave", u"actnProjectProporties", u"actnReports"});
    commands.Fill(bar, {kSeparator, u"actnGridCopy", u"actnGridCut", u"actnGridPaste"});
    commands.Fill(bar, {kSeparator, u"actnUndo", u"actnRedo", kSeparator, u"actnGridInsert", u"actnGridDelete"});
    commands.Fill(bar, {kSeparator, u"actnGridUpLevel", u"actnGridDownLevel", u"actnGridUpMove", u"actnGridDownMove"});
    commands.Fill(bar, {kSeparator, u"actnShowRationAdjust"});
    AddCalculateButton(window, bar);
    commands.Fill(bar, {u"actnCalcCurBill", u"actnAutoRationQDL"});
    commands.Fill(bar, {kSeparator, u"xbHelp"});
    AddHistoryList(window, bar, u"actnUndo", HistoryDirection::Undo);
    AddHistoryList(window, bar, u"actnRedo", HistoryDirection::Redo);
    return bar;
}

void AddHiddenBars(TKvMainForm& window)
{
    // The break starts a new row, so these bars open below the standard bar when they are shown.
    window.addToolBarBreak();
    QToolBar& symbols = AddBar(window, u"特殊符号工具栏"_s, u"SymbolBar"_s);
    AddSymbols(window, symbols);
    symbols.hide();

    QToolBar& manager = AddBar(window, u"项目管理"_s, u"ManagerBar"_s);
    manager.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    window.Commands().Fill(manager, {u"actnNewBP", u"actnNew", u"actnImport", u"actnExport", u"actnBPCopyTo"});
    manager.hide();
}

} // namespace kovalt
