/*
 * Adds the help commands: documents on disk, web pages and the about box. AddDocument and
 * AddWebPage test their target once, while the table is filled, and add nothing when it is
 * missing. A chosen document goes through OpenDocument to the desktop's own opener, and a failure
 * reaches a handler, which is the error message by default and the built-in guide window for the
 * manual.
 */
#include "foundation/messages/message_boxes.h"
#include "foundation/settings/config_info.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "shell/commands/shell_commands.h"
#include "shell/dialogs/about_box.h"
#include "shell/main_window.h"
#include "shell/startup/product_info.h"
#include "views/common/command_table.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTextBrowser>

namespace kovalt {
namespace {

constexpr QSize kGuideSize{960, 680};

void CannotOpen(const QString& fileName)
{
    ShowErrorMessage(u"无法打开文件[%1]！\n没有能打开它的程序，请另行打开该文件。"_s.arg(fileName));
}

/// The user guide is a page of our own, which the program can show itself where no browser is installed.
void ShowGuideWindow(const QString& fileName)
{
    // One guide window is reused. Closing deletes it because of WA_DeleteOnClose, which sets this
    // QPointer to null, and the next call builds a new one.
    static QPointer<QTextBrowser> guide;
    if (!guide) {
        guide = new QTextBrowser;
        guide->setAttribute(Qt::WA_DeleteOnClose);
        guide->setObjectName(u"UserGuide"_s);
        guide->setWindowTitle(u"用户手册"_s);
        guide->setOpenExternalLinks(true);
        guide->resize(kGuideSize);
    }
    guide->setSource(QUrl::fromLocalFile(fileName));
    guide->show();
    guide->raise();
    guide->activateWindow();
}

using CannotOpenHandler = void (*)(const QString&);

// The desktop's opener reports that nothing could show the file only by how it ends, after the command returned.
void OpenDocument(const QString& fileName, CannotOpenHandler cannotOpen = CannotOpen)
{
    // The file can vanish after its command was added. The guide window would have nothing to show
    // then, so this case skips the given handler and shows the message.
    if (!QFile::exists(fileName))
        return CannotOpen(fileName);
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Has to outlive this function, as the outcome arrives later through the signals. The handlers
    // delete it, and qApp as parent covers an exit before that.
    auto* opener = new QProcess(qApp);
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, fileName, cannotOpen](int code, QProcess::ExitStatus status) {
                         opener->deleteLater();
                         if (status != QProcess::NormalExit || code != 0)
                             cannotOpen(fileName);
                     });
    QObject::connect(opener, &QProcess::errorOccurred, opener,
                     [opener, fileName, cannotOpen](QProcess::ProcessError error) {
                         // After FailedToStart no finished signal comes, so it is reported here. A
                         // crash does emit finished, and handling it here too would report it
                         // twice.
                         if (error != QProcess::FailedToStart)
                             return;
                         opener->deleteLater();
                         cannotOpen(fileName);
                     });
    opener->start(u"xdg-open"_s, {fileName});
#else
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(fileName)))
        cannotOpen(fileName);
#endif
}

void AddDocument(CommandTable& commands, Command command, const QString& fileName,
                 CannotOpenHandler cannotOpen = CannotOpen)
{
    if (!QFile::exists(fileName))
        return;
    // Copies are captured, because the command runs after the references passed in are gone.
    command.run = [fileName, cannotOpen] { OpenDocument(fileName, cannotOpen); };
    commands.Add(std::move(command));
}

void AddWebPage(CommandTable& commands, Command command, const QString& address)
{
    const QUrl url = WebAddress(address);
    if (url.isEmpty())
        return;
    command.run = [url] { OpenWebPage(url); };
    commands.Add(std::move(command));
}

} // namespace

void AddHelpCommands(TKvMainForm& window)
{
    CommandTable& commands = window.Commands();
    // The names below are joined on without a separator, so the path has to end with one.
    const QString home = GetAppPath();
    AddDocument(commands, {u"xbHelp", u"用户手册"_s, u"F1"_s, u"help-contents"_s}, GetConfigInfo().GetHelpFile(),
                ShowGuideWindow);
    AddDocument(commands, {u"xbReleaseNotes", u"升级说明"_s}, home + u"升级说明.txt"_s);
    AddDocument(commands, {u"xbRulesHelp", u"2018编制办法及定额章节说明"_s},
                home + u"帮助/2018编制办法及定额章节说明.chm"_s);
    AddDocument(commands, {u"xbBillsSample", u"Excel清单示例"_s}, home + u"例题/清单示例.xls"_s);
    AddDocument(commands, {u"xbPriceSample", u"Excel材料预算价示例"_s}, home + u"例题/材料预算价示例.xls"_s);

    // The empty braces skip the shortcut, so that the next text lands in the icon.
    AddWebPage(commands, {u"xbHomePage", u"公司主页"_s, {}, u"internet-services"_s}, ProductText(ProductKey::WebSite));
    AddWebPage(commands, {u"xbKnowledgeBase", u"知识库"_s, {}, u"help-hint"_s}, GetConfigInfo().GetKnowledgeBaseURL());
    AddWebPage(commands, {u"xbTutorials", u"动画教程下载"_s}, ProductText(ProductKey::TutorialsURL));
    AddWebPage(commands, {u"xbHelpCenter", u"帮助中心"_s}, ProductText(ProductKey::HelpCenterURL));

    commands.Add(Command{.id = u"xbAbout", .caption = u"关于"_s, .icon = u"help-about"_s, .run = [&window] {
                             TAboutForm(&window).exec();
                         }});
}

} // namespace kovalt
