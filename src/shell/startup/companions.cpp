/*
 * Finds the companion programs in this program's own folder and starts them as separate processes.
 * Whether one is installed is looked up on the disk at each call and not remembered, so a program
 * added or removed while this one runs is noticed. The public calls share one start helper and
 * differ in whether a failure is told to the user.
 */
#include "shell/startup/companions.h"

#include "foundation/messages/message_boxes.h"
#include "foundation/settings/version.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "shell/startup/product_info.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>

namespace kovalt {
namespace {

QString NameOf(Companion program)
{
    // Indexed by the enum's value, so the names must keep the order of Companion, and a new
    // enumerator needs its name here or the index runs past the end.
    constexpr QStringView kNames[] = {u"Normsmith", u"Ratesmith", u"Pricesmith",
                                      u"Heedboard", u"Freshline", u"Faultpost"};
    return kNames[static_cast<int>(program)].toString();
}

QString PathOf(Companion program)
{
    // Given a folder list, findExecutable leaves the PATH alone, so a program of the same name
    // elsewhere is not started.
    return QStandardPaths::findExecutable(NameOf(program), {ExecutableFolder()});
}

bool Start(Companion program, const QStringList& arguments)
{
    const QString path = PathOf(program);
    // An empty path means not found and skips the start.
    return !path.isEmpty() && QProcess::startDetached(path, arguments, GetAppPath());
}

QString NameOrNull(const QObject* object)
{
    return object && !object->objectName().isEmpty() ? object->objectName() : u"Null"_s;
}

QString PlaceOfWork()
{
    const QWidget* widget = QApplication::focusWidget();
    // Without a focus widget, or when the focus is on a window itself, one name is enough;
    // otherwise the text is "window, widget", with Null for an unnamed part.
    if (!widget || widget->isWindow())
        return NameOrNull(widget);
    return NameOrNull(widget->window()) + u", "_s + NameOrNull(widget);
}

} // namespace

bool IsInstalled(Companion program)
{
    return !PathOf(program).isEmpty();
}

void StartCompanion(Companion program, const QStringList& arguments)
{
    if (!Start(program, arguments))
        ShowErrorMessage(u"无法启动程序[%1]，请确认它已经安装。"_s.arg(NameOf(program)));
}

void StartIfInstalled(Companion program, const QStringList& arguments)
{
    Start(program, arguments);
}

QStringList FailureReportArguments(const QString& message)
{
    constexpr int kArgumentCount = 10;
    QStringList arguments{QString(message).replace(u'"', u'”'),
                          PlaceOfWork(),
                          ApplicationTitle(),
                          GetAppVersion(),
                          u"单机版"_s,
                          u"全国造价"_s};
    // Six texts are given above; the resize adds four empty ones to make ten.
    arguments.resize(kArgumentCount);
    return arguments;
}

} // namespace kovalt
