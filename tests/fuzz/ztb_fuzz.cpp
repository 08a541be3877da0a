// Fixed-bills packages (.ztb), received by a bidder into a construction project.

#include "fuzz/fuzz_session.h"

#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/packages/static_bills_exchange.h"
#include "projects/workspace.h"

using namespace kovalt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::Run([&] {
        const QString path = fuzz::WriteInput(data, size, u"招标清单.ztb"_s);
        Workspace& workspace = fuzz::FreshWorkspace();
        // The import files the package under an existing construction project, so one is created
        // first and its ID passed on.
        const int buildProjectId = workspace.Catalogue().FindOrCreateBuildProject(u"示范路"_s).ID();
        // Read as the bidder, the opposite side to the owner who exports the seed.
        ImportStaticBills(workspace, path, ExchangeSide::Bidder, buildProjectId);
    });
}
