#pragma once

#include <QByteArray>
#include <QString>

namespace kovalt {

// The 16 bytes by which files prepared on this installation are recognised. Drawn once, then kept in "LocalID.dat".
QByteArray GetLocalID();
bool IsLocalID(QByteArrayView id);

// The support contact of "pInfo.ini", else of the settings. Empty unless one of them gives it.
QString GetServicePhone();

} // namespace kovalt
