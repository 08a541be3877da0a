/*
 * Maps a clipboard format to its system name and MIME type, and stores, tests and fetches
 * documents under that type, so that writer and reader share one key.
 */
#include "interchange/clipboard/clipboard_formats.h"

#include "platform/strings.h"

#include <QMimeData>

namespace kovalt {
namespace {

// Indexed by ClipFormat, so the order must match the enum.
constexpr QStringView kNames[] = {u"Kovalt Bills", u"Kovalt Rations", u"Kovalt TransRations", u"Kovalt OrgPriceRations",
                                  u"Kovalt LeafTree"};

} // namespace

QString ClipFormatName(ClipFormat format)
{
    return kNames[static_cast<int>(format)].toString();
}

QString ClipMimeType(ClipFormat format)
{
#ifdef Q_OS_WIN
    return uR"(application/x-qt-windows-mime;value="%1")"_s.arg(ClipFormatName(format));
#else
    // Cuts the seven characters "Kovalt ", so "Kovalt LeafTree" becomes
    // "application/x-kovalt-leaftree".
    return u"application/x-kovalt-"_s + ClipFormatName(format).sliced(7).toLower();
#endif
}

void PutClipDocument(QMimeData& data, ClipFormat format, const QByteArray& document)
{
    data.setData(ClipMimeType(format), document);
}

bool HasClipDocument(const QMimeData* data, ClipFormat format)
{
    return data && data->hasFormat(ClipMimeType(format));
}

std::optional<QByteArray> TakeClipDocument(const QMimeData* data, ClipFormat format)
{
    if (!HasClipDocument(data, format))
        return std::nullopt;
    return data->data(ClipMimeType(format));
}

} // namespace kovalt
