// Construction-project packages (.zbp), imported into the catalogue.

#include "fuzz/fuzz_session.h"

#include "platform/strings.h"
#include "projects/packages/build_project_packages.h"
#include "projects/workspace.h"

using namespace kovalt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::Run([&] {
        const QString path = fuzz::WriteInput(data, size, u"建设项目.zbp"_s);
        // The import takes a path, so the input is written to a file first; only the fresh
        // workspace's catalogue is handed over.
        ImportBuildProjectPackage(fuzz::FreshWorkspace().Catalogue(), path);
    });
}
