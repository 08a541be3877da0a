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
#include <QProcess>

namespace kovalt {
namespace {

void CannotOpen(const QString& fileName)
{
    ShowErrorMessage(u"无法打开文件[%1]！\n没有能打开它的程序，请另行打开该文件。"_s.arg(fileName));
}

// The desktop's opener reports that nothing could show the file only by how it ends, after the command returned.
void OpenDocument(const QString& fileName)
{
    if (!QFile::exists(fileName))
        return CannotOpen(fileName);
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    auto* opener = new QProcess(qApp);
    QObject::connect(opener, &QProcess::finished, opener, [opener, fileName](int code, QProcess::ExitStatus status) {
        opener->deleteLater();
        if (status != QProcess::NormalExit || code != 0)
            CannotOpen(fileName);
    });
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, fileName](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        opener->deleteLater();
        CannotOpen(fileName);
    });
    opener->start(u"xdg-open"_s, {fileName});
#else
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(fileName)))
        CannotOpen(fileName);
#endif
}

void AddDocument(CommandTable& commands, Command command, const QString& fileName)
{
    if (!QFile::exists(fileName))
        return;
    command.run = [fileName] { OpenDocument(fileName); };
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
    const QString home = GetAppPath();
    AddDocument(commands, {u"xbHelp", u"用户手册"_s, u"F1"_s, u"help-contents"_s}, GetConfigInfo().GetHelpFile());
    AddDocument(commands, {u"xbReleaseNotes", u"升级说明"_s}, home + u"升级说明.txt"_s);
    AddDocument(commands, {u"xbRulesHelp", u"2018编制办法及定额章节说明"_s},
                home + u"帮助/2018编制办法及定额章节说明.chm"_s);
    AddDocument(commands, {u"xbBillsSample", u"Excel清单示例"_s}, home + u"例题/清单示例.xls"_s);
    AddDocument(commands, {u"xbPriceSample", u"Excel材料预算价示例"_s}, home + u"例题/材料预算价示例.xls"_s);

    AddWebPage(commands, {u"xbHomePage", u"公司主页"_s, {}, u"internet-services"_s}, ProductText(ProductKey::WebSite));
    AddWebPage(commands, {u"xbKnowledgeBase", u"知识库"_s, {}, u"help-hint"_s}, GetConfigInfo().GetKnowledgeBaseURL());
    AddWebPage(commands, {u"xbTutorials", u"动画教程下载"_s}, ProductText(ProductKey::TutorialsURL));
    AddWebPage(commands, {u"xbHelpCenter", u"帮助中心"_s}, ProductText(ProductKey::HelpCenterURL));

    commands.Add(Command{.id = u"xbAbout", .caption = u"关于"_s, .icon = u"help-about"_s, .run = [&window] {
                             TAboutForm(&window).exec();
                         }});
}

} // namespace kovalt
