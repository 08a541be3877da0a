// Documents on the clipboard, read as a paste of bills, of rations and of material rations reads them.

#include "fuzz/fuzz_session.h"

#include "interchange/clipboard/pastable_document.h"

#include <QMimeData>

using namespace kovalt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::Run([&] {
        const QByteArray document(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
        const std::pair<ClipFormat, ClipKind> pastes[] = {
            {ClipFormat::Bills, ClipKind::Bills},
            {ClipFormat::Rations, ClipKind::Rations},
            {ClipFormat::OrgPriceRations, ClipKind::MaterialRations},
        };
        for (const auto& [format, kind] : pastes) {
            QMimeData clipboard;
            PutClipDocument(clipboard, format, document);
            ReadPastableDocument(&clipboard, format, kind);
        }
    });
}
