#pragma once

#include <QFileInfo>
#include <QString>

namespace kovalt {

// Whether a path is a folder. Unlike to Qt, the empty path is not the current one.
bool IsFolder(const QString& path);
// A folder that is no link, and so may be walked.
bool IsRealFolder(const QFileInfo& entry);
// Everything in the folder that matches the mask, hidden entries included, in ordinal order.
QFileInfoList ListEntries(const QString& folder, const QString& mask = QStringLiteral("*"));

} // namespace kovalt
