#pragma once

#include <QStringList>

#include <vector>

namespace kovalt {

class TKvProject;

/// Where pasted rows go with respect to the current bill. `TextOnly` writes over the bills that are there.
enum class PastePosition { After = 0, Before = 1, Child = 2, TextOnly = 9 };

struct PasteChoice
{
    PastePosition position = PastePosition::TextOnly;
    bool zeroQuantities = false;
};

/// Rows of a spreadsheet. To become new bills they must have the code in their first column.
struct BillSheet
{
    /// The field of each column; empty for one that is not to be written.
    QStringList fields;
    std::vector<QStringList> rows;
    /// The row of the tree that `TextOnly` begins with.
    int firstRow = 0;
};

/// One undo step. It stops at the first row that finds no bill, and keeps the rows before it.
void PasteBillSheet(TKvProject& project, const BillSheet& sheet, PasteChoice choice);

} // namespace kovalt
