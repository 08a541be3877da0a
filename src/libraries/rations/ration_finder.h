#pragma once

#include "libraries/rations/ration_book.h"

#include <QStringList>

#include <vector>

// Browsing and searching the rations of a library.

namespace kovalt {

/// Every section after its parent, and siblings in their order.
std::vector<const LibSection*> SectionsInOrder(const RationBook& book);
/// "3.桥涵工程"
QString SectionCaption(const LibSection& section);
/// By code; those of its subsections are not among them.
std::vector<const LibRation*> RationsOfSection(const RationBook& book, int sectionId);

enum class RationSearchBy { Name, ResourceName, ResourceCode };

/// A name must hold every word of the text, in its case; a resource must hold the whole text, in any case.
std::vector<const LibRation*> FindRations(const RationBook& book, RationSearchBy by, const QString& text);

} // namespace kovalt
