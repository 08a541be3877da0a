#pragma once

#include "interchange/blocks/block_library.h"

#include <QString>

#include <span>

namespace kovalt {

class TKvBillsItem;
class TKvProject;

/// The choices of the clone options dialog.
struct CloneOptions
{
    QuantityRule quantityRule = QuantityRule::FromBill;
    OverwriteMode overwrite = OverwriteMode::Overwrite;
    bool skipZero = false;
};

/// The block onto the current bill, asking on a mismatch: one step "一对一克隆".
bool CloneOneToOne(TKvProject& project, const TBlockFile& block, const CloneOptions& options);
/// The block onto every bill of the current bill's subtree that takes it: one step "一对多克隆".
bool CloneOneToMany(TKvProject& project, const TBlockFile& block, const CloneOptions& options);
/// Onto every bill of the current bill's subtree the first block of the library, or of that category when one is
/// given, that takes it; in bills projects else the block of the greatest code that is a prefix of the bill's code.
/// One step "多对多克隆".
bool CloneManyToMany(TKvProject& project, const TBlockLib& library, const QString& category,
                     const CloneOptions& options);
/// What "挂接模板库" does for a new bill: the first block of the library whose file is there and that takes the bill,
/// never over rations it has, goes onto it. True when one did. The caller calculates.
bool ApplyFirstMatchingBlock(const TBlockLib& library, TKvBillsItem& bill);
/// Writes the priced leaves from the source on (its subtree and its later siblings') as blocks, then clones them
/// onto the current bill's subtree as many-to-many does, in one step. The written blocks are gone afterwards.
bool CloneFromMemory(TKvProject& project, int sourceId, const CloneOptions& options);

} // namespace kovalt
