#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace kovalt {

class SheetGrid;

/// The text of a cell, without characters of code 0; empty outside the sheet or a row's cells. Cells that share a text
/// share what these give.
QString GetCellText(const SheetGrid& sheet, int row, int column);
QString TrimmedCellText(const SheetGrid& sheet, int row, int column);
/// A number as it is typed into a cell: blanks around it and thousands separators ("45,600.5") allowed. Nothing
/// for an empty text or one that reads as no number.
std::optional<double> ReadCellNumber(QStringView text);
/// Reads the numbers of an import and keeps the cells whose text reads as no number, so that they are named to the
/// user once the import is done instead of counting silently as 0.
class UnreadNumbers
{
public:
    /// The cell's number. Nothing for an empty cell, nor for one whose text is no number, which is kept: either
    /// leaves the field it fills empty.
    std::optional<double> Read(const SheetGrid& sheet, int row, int column);
    /// The number of a part of the cell's text, such as either side of "12/3".
    std::optional<double> Read(const SheetGrid& sheet, int row, int column, QStringView text);
    /// A price or an amount: a number larger than any amount can be is kept as well, and leaves the field empty.
    std::optional<double> ReadAmount(const SheetGrid& sheet, int row, int column);
    /// One warning that names the cells kept, when there are any.
    void Show() const;

private:
    struct Place
    {
        QString sheet;
        int row;
        int column;
    };
    static QString Describe(const QString& heading, const std::vector<Place>& places);

    std::vector<Place> m_places;
    std::vector<Place> m_tooLarge;
};

/// Whether a code-less row is the owner's sum of the rows above it, such as "清单 第100章合计  人民币": its name ends
/// in 合计, 小计 or 总计.
bool IsTotalRowName(QString name);

/// Whether the row is the note under a list ("备注：…", "注：…"), which ends it, in whichever column it was written
/// or merged.
bool IsClosingNote(const SheetGrid& sheet, int row);

/// Whether the text is a whole number: "11", not "11.1".
bool IsWholeNumber(const QString& text);

/// Removes every CR and LF.
void DeleteLineBreaks(QString& text);
/// The text without any CR, LF or blank.
QString DeleteBlanksAndBreaks(const QString& text);

/// The adjustment state of a ration as the block sheet shows it: a coefficient of the whole ration in brackets, the
/// labour, material and machine coefficients together in brackets at the end, every other part as it was.
QString FormatAdjustText(const QString& text);

} // namespace kovalt
