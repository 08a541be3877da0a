// Project and library files. The input is a file's header and the database behind it; the target packs the database
// the way a save does, under the key that the header asks for, since the keys are no secret and the body they guard
// is what a crafted file controls. The file is then opened as the program opens one of its kind.

#include "fuzz/fuzz_session.h"

#include "data/archive/archive_body.h"
#include "data/archive/archive_keys.h"
#include "data/archive/database_archivers.h"
#include "data/archive/file_header.h"
#include "libraries/rations/ration_lib.h"
#include "platform/strings.h"
#include "projects/workspace.h"

#include <QFile>

using namespace kovalt;

namespace {

ArchiveKey KeyOf(DataFileKind kind)
{
    switch (kind) {
    case DataFileKind::RationLib:
        return ArchiveKey::RationLib;
    case DataFileKind::FeeRate:
        return ArchiveKey::FeeRate;
    case DataFileKind::UnitPrice:
        return ArchiveKey::UnitPrice;
    default:
        return ArchiveKey::Project;
    }
}

QByteArray PackedFile(QByteArrayView input)
{
    const TKvFileHeader header(input);
    const QByteArrayView database = input.sliced(std::min(input.size(), header.Bytes().size()));
    const QByteArray key = BodyKey(header, GetArchiveKey(KeyOf(header.FileKind())));
    return key.isEmpty() ? header.Bytes() : header.Bytes() + PackBody(kDatabaseEntryName, database, key);
}

template <typename Archiver>
void OpenLibrary(const QString& path)
{
    Archiver archiver;
    if (archiver.SetFileName(path) && archiver.Open())
        archiver.Close();
}

void Open(DataFileKind kind, const QString& path)
{
    switch (kind) {
    case DataFileKind::RationLib: {
        TKvRationLib library;
        library.Open(path);
        return;
    }
    case DataFileKind::FeeRate:
        return OpenLibrary<TKvFeeRateFileArchiver>(path);
    case DataFileKind::UnitPrice:
        return OpenLibrary<TKvUnitPriceFileArchiver>(path);
    default:
        Workspace& workspace = fuzz::FreshWorkspace();
        if (TKvProject* project = workspace.OpenProject(path))
            workspace.Close(*project);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::Run([&] {
        const QByteArrayView input(data, static_cast<qsizetype>(size));
        const QByteArray file = PackedFile(input);
        const DataFileKind kind = TKvFileHeader(input).FileKind();
        Open(kind, fuzz::WriteInput(reinterpret_cast<const std::uint8_t*>(file.constData()),
                                    static_cast<std::size_t>(file.size()), u"数据文件.zvp"_s));
    });
}
