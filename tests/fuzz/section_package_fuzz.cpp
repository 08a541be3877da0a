// Section packages (.zvpx, .zvbx) and plain section files, which the import tells apart by what they hold, imported
// into a construction project with every packed file that may be ticked.

#include "fuzz/fuzz_session.h"

#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/packages/section_packages.h"
#include "projects/workspace.h"

using namespace kovalt;

namespace {

bool TickEveryFileAllowed(std::vector<PackageFile>& files)
{
    std::erase_if(files, [](const PackageFile& file) { return !file.RefusalToTick().isEmpty(); });
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::Run([&] {
        const QString path = fuzz::WriteInput(data, size, u"一标.zvpx"_s);
        Workspace& workspace = fuzz::FreshWorkspace();
        const int buildProjectId = workspace.Catalogue().FindOrCreateBuildProject(u"示范路"_s).ID();
        ImportSectionFile(workspace.Catalogue(), workspace.Projects(), buildProjectId, path, TickEveryFileAllowed);
    });
}
