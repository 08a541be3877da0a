#pragma once

#include <QByteArray>

namespace kovalt {

class TKvFileHeader;

// The keys scramble the body of a file. Every installation has the same ones, so they keep nothing secret.
enum class ArchiveKey { Project, RationLib, FeeRate, UnitPrice, CommonData, BillsFairy, ReportTemplate };

// The setting of section [ArchiveKeys], else the default. Empty when the setting is no usable key.
QByteArray GetArchiveKey(ArchiveKey kind);
QByteArray DefaultArchiveKey(ArchiveKey kind);
// Throws FileError, naming the setting, when the key that GetArchiveKey gave for it is empty.
void RequireUsableKey(const QByteArray& key, ArchiveKey kind);
// A word on the setting to add to a message about a body that cannot be read; empty while the default is in use.
QString ArchiveKeyNote(ArchiveKey kind);

// The key that opens the body behind this header; empty for a binding that this program does not know.
QByteArray BodyKey(const TKvFileHeader& header, const QByteArray& kindKey);

} // namespace kovalt
