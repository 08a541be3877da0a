#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace kovalt {

class TManageProjects;
class Workspace;

// Where the windows step in: the file the user confirms, given the one proposed; nothing when he cancels.
struct StaticBillsHooks
{
    std::function<std::optional<QString>(const QString& proposedFile)> chooseExportFile;
};

enum class ExchangeSide { Owner, Bidder };

// Packs a section for the other side. The owner's copy is stripped to its fixed bills; a bidder's must carry a bid
// total. The owner's section gets a new identifier, voiding earlier packages, only once the package is written.
// Gives the package, or nothing after telling the user why; throws Error when a file cannot be read or written.
QString ExportStaticBills(Workspace& workspace, const QString& sectionFile, ExchangeSide side,
                          const StaticBillsHooks& hooks);

// Registers a received package as a new section of the selected construction project, or of the selected section's.
// A bidder names himself, and his section and its libraries carry his name. The owner accepts only the bidders' copies
// of his latest export. Gives the new section's file, or nothing after telling the user why.
QString ImportStaticBills(Workspace& workspace, const QString& package, ExchangeSide side, int selectedNodeId);

// Whether a received fixed-bills file came from the owner's latest export of a section of that construction project.
bool IsOwnStaticBills(const TManageProjects& catalogue, const QString& fileName, int buildProjectId);

} // namespace kovalt
