#pragma once

#include "interchange/takeoff/takeoff_port.h"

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

protected:
    /// Any block with a Bills element will do.
    bool ReadHeader() override;
};

} // namespace kovalt
