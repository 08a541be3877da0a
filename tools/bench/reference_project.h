#pragma once

#include <QString>

namespace kovalt {
class TKvProject;
class Workspace;
} // namespace kovalt

namespace kovalt::bench {

/// Enters, calculates and saves a bills project of 5,000 bills, 20,000 rations and 160,000 resource lines, times
/// `scale`, over 1,500 resources. Its ration library is made in the user's folder.
/// The fee choices of the reference project, so that no fee of the chain is 0.
void ChargeAllFees(TKvProject& project);

TKvProject& BuildReferenceProject(Workspace& workspace, int scale, const QString& fileName);

} // namespace kovalt::bench
