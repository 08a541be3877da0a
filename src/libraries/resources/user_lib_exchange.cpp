#include "libraries/resources/user_lib_exchange.h"

#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/file_types.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "libraries/rations/ration_lib.h"
#include "libraries/resources/user_glj_lib.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace kovalt {
namespace {

const QString kUserLibExt = u".zg10"_s;

bool Refuse(const QString& hint)
{
    ShowHintMessage(hint);
    return false;
}

bool ImportUserLibrary(TGLJLib& library, const QString& path)
{
    TGLJLib other;
    if (!other.Open(path))
        return false;
    library.ImportGLJLib(other, SaveAfter::No);
    return true;
}

bool ImportRationLibrary(TGLJLib& library, const QString& path)
{
    TKvRationLibs& pool = GetRationLibs();
    const int handle = pool.Open(path);
    const auto release = qScopeGuard([&] { pool.Close(handle); });
    const TKvRationLib* source = pool.FindByHandle(handle);
    if (!source)
        return Refuse(u"文件不是有效的定额库文件。"_s);
    library.ImportRationLibGLJ(*source, ResourceOrigin::NotLocal);
    return true;
}

} // namespace

void ExportUserLibrary()
{
    const QString source = GetUserGLJLibFileName();
    if (!QFileInfo::exists(source)) {
        ShowWarningMessage(u"找不到新工料机文件!"_s);
        return;
    }
    const auto choice = ChooseFileToSave({.folder = GetAppPath(),
                                          .fileName = u"用户工料机"_s + kUserLibExt,
                                          .filter = u"工料机数据文件(*%1)|*%1"_s.arg(kUserLibExt),
                                          .defaultExt = kUserLibExt});
    if (!choice)
        return;
    const QString target = choice->Path();
    // Before the question whether to replace it: the answer could only be no.
    if (SamePath(source, target)) {
        ShowHintMessage(u"所选文件就是新工料机文件本身，不能导出到它自己，请另选文件。"_s);
        return;
    }
    if (!ConfirmReplaceFile(target))
        return;
    try {
        CopyFileSafely(source, target);
    } catch (const FileError& error) {
        LogError(error.Message());
        ShowWarningMessage(u"导出新工料机文件失败!"_s);
    }
}

bool ImportIntoUserLibrary(TGLJLib& library)
{
    const QString filter = u"包含工料机的数据文件(*%1;*%2)|*%1;*%2|所有文件(*.*)|*.*"_s.arg(kUserLibExt, kRationLibExt);
    const auto choice = ChooseFileToOpen({.folder = GetAppPath(), .filter = filter, .defaultExt = kUserLibExt});
    if (!choice)
        return false;
    const QString& path = choice->Path();
    if (!QFileInfo(path).isFile())
        return Refuse(u"文件不存在。"_s);
    if (SamePath(path, library.FileName()))
        return Refuse(u"文件不能导入自身。"_s);

    const TKvWaitCursor wait;
    if (HasExtension(path, kUserLibExt) || HasExtension(path, u".dat"))
        return ImportUserLibrary(library, path);
    if (HasExtension(path, kRationLibExt))
        return ImportRationLibrary(library, path);
    return Refuse(u"文件无法打开。"_s);
}

} // namespace kovalt
