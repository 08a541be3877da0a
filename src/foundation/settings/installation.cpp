#include "foundation/settings/installation.h"

#include "foundation/settings/config_info.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QFileInfo>
#include <QUuid>

namespace kovalt {

QByteArray GetLocalID()
{
    constexpr qsizetype kIdSize = 16;
    const QString path = GetAppPath() + u"LocalID.dat"_s;
    if (QFileInfo(path).size() < kIdSize)
        ReplaceFile(path, QUuid::createUuid().toRfc4122());
    return ReadFile(path).left(kIdSize);
}

bool IsLocalID(QByteArrayView id)
{
    return id == QByteArrayView(GetLocalID());
}

QString GetServicePhone()
{
    const IniFile productInfo(GetAppPath() + u"pInfo.ini"_s);
    return productInfo.ReadString(u"ProductInfo", u"ServicePhone", GetConfigInfo().GetServicePhone());
}

} // namespace kovalt
