#pragma once

#include "model/bills/page/sheet_paste.h"

#include <QString>

namespace kovalt {

class TKvProject;
struct ClipDocument;

struct BillsPaste
{
    int anchorId = 0;
    /// Text only pastes nothing here.
    PastePosition position = PastePosition::After;
    /// 工程量清零: every bill gets quantity 1 and every ration 0.
    bool zeroQuantities = false;
    /// Of the current bill; equipment items of another section stay out.
    int sectionKind = 0;
    /// For the message about an old block; empty for the clipboard.
    QString fileName;
    QString caption = QStringLiteral("粘贴");
};

/// Pastes every bill of a bills block with all below it, as one undo step that is taken back whole if anything fails,
/// and recalculates when the project does so in real time. Tells the user why it refuses; then nothing has changed.
/// The rows of each bill are let go as soon as they are in the project, so that a large block is not held beside
/// its copy.
bool PasteBills(TKvProject& project, ClipDocument document, const BillsPaste& paste);

} // namespace kovalt
