#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QMimeData;

namespace kovalt {

/// The private formats under which the documents stand on the clipboard, beside the grid's text.
enum class ClipFormat { Bills, Rations, TransRations, OrgPriceRations, LeafTree };

/// The name by which the system's clipboard knows the format, such as "Kovalt Bills".
QString ClipFormatName(ClipFormat format);
/// What QMimeData calls it: on Windows that name itself, elsewhere a private MIME type.
QString ClipMimeType(ClipFormat format);

void PutClipDocument(QMimeData& data, ClipFormat format, const QByteArray& document);
bool HasClipDocument(const QMimeData* data, ClipFormat format);
/// The document's bytes as they stand, or nothing.
std::optional<QByteArray> TakeClipDocument(const QMimeData* data, ClipFormat format);

} // namespace kovalt
