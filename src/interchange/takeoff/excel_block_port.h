#pragma once

#include "interchange/takeoff/takeoff_port.h"
#include "model/bills/page/sheet_paste.h"

namespace kovalt {

/// A block of bills from the Excel block sheet, in the vocabulary of the takeoff files: the import puts it in place
/// of the selected bill, and the update inherited from the takeoff port writes its quantities into the selected bills.
/// Its codes stand in `Code`, also in a bills project.
class TExcelBlockXMLPort : public TtzslXMLPort
{
public:
    /// The block as the conversion of the sheet gives it, in place of a file.
    void SetBlock(XmlDocument block) { UseDocument(std::move(block)); }
    /// The block's bills, with their rations, take the place of the selected bill, as one undo step.
    void Import() override;
    /// The block goes beside or below the selected bill, as one undo step: into a new bill there, whose place it
    /// takes. False when the place takes no bill or the block is refused, after a message; the bills are then as
    /// they were. A block that the port cannot read throws, and the step is taken back.
    bool ImportAt(PastePosition position);

protected:
    /// Any block with a Bills element will do.
    bool ReadHeader() override;
};

} // namespace kovalt
