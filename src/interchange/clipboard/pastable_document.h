#pragma once

#include "interchange/clipboard/clip_document.h"
#include "interchange/clipboard/clipboard_formats.h"

#include <optional>

class QMimeData;

namespace kovalt {

/// The messages of a clipboard document that is too old, or no document at all. False when it was refused.
bool CheckClipboardVersion(const ClipDocument& document);

/// The document that stands on the clipboard data under the format, when it reads and is new enough to paste.
/// Without one the user has been told why, unless the data holds nothing of the format.
std::optional<ClipDocument> ReadPastableDocument(const QMimeData* data, ClipFormat format, ClipKind kind);

} // namespace kovalt
