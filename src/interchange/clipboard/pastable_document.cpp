/*
 * Turns clipboard data into a parsed document that may be pasted, or an empty optional when the
 * format is absent, the XML fails to read or the version is refused.
 */
#include "interchange/clipboard/pastable_document.h"

#include "foundation/messages/message_boxes.h"
#include "platform/strings.h"
#include "platform/xml.h"

namespace kovalt {

bool CheckClipboardVersion(const ClipDocument& document)
{
    // The root is tested first, so a document without one gets the same hint as an old one.
    if (document.hasRoot && document.HasClipboardVersion())
        return true;
    ShowHintMessage(u"不可粘贴V10版本以前的数据。"_s);
    return false;
}

std::optional<ClipDocument> ReadPastableDocument(const QMimeData* data, ClipFormat format, ClipKind kind)
{
    const std::optional<QByteArray> bytes = TakeClipDocument(data, format);
    if (!bytes)
        return std::nullopt;
    try {
        ClipDocument document = ReadClipDocument(*bytes, kind);
        if (!CheckClipboardVersion(document))
            return std::nullopt;
        return document;
    } catch (const XmlError& error) {
        ShowErrorMessage(error.Message());
        return std::nullopt;
    }
}

} // namespace kovalt
