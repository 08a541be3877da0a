#pragma once

namespace kovalt {

class TKvProject;
struct TenderSectionContent;

/// Puts what a tender/bid file holds for one section into the bills of an open bills project: the list under bill 1,
/// the day work under bill 4, and the names of the summary bills. Every imported bill is locked, so that a bidder
/// prices the owner's list without changing it. One undo step; calculates nothing.
void WriteTenderSection(TKvProject& project, const TenderSectionContent& content);

} // namespace kovalt
