#pragma once

#include "interchange/excel/excel_importer.h"

namespace kovalt {

/// The tree of a bills list: fixed bill 1 at the top, the chapters under it, and each coded row under the nearest
/// row above whose code its own code continues ("203-1" under "203", "-a" under "203-1").
class TBillsXlsTree : public TXlsTree
{
public:
    /// Bill 1, the chapters' parent; the first chapter and the first current row.
    void AddFixedTop();
    /// Null when the row adds no node (the total row, whose values go to bill 1).
    TXlsNode* AddBillRow(const QString& code, const QString& name);
    /// The bill that a drawing-quantity row details.
    int CurrentBillID() const { return m_last->id; }

private:
    TXlsNode* ParentOfCode(const QString& code) const;

    TXlsNode* m_chapter = nullptr;
    TXlsNode* m_last = nullptr;
};

/// Reads the tender bills list (第100章 … 第700章): bill rows with code, name, unit, quantity and prices, and the
/// drawing-quantity rows that detail the bill above them.
class TQGBillsImportor : public TExcelImportor
{
public:
    using TExcelImportor::TExcelImportor;

protected:
    void BeginImport() override;
    void AfterRows() override;
    void ImportRows(const SheetGrid& sheet, int firstRow, int lastRow) override;
    bool FindDataRange(int& firstRow, int& lastRow, const SheetGrid& sheet) override;
    std::unique_ptr<TXlsTree> CreateTree() override;

private:
    TBillsXlsTree& BillsTree() const { return static_cast<TBillsXlsTree&>(Tree()); }
    /// False when the sheet holds no table title, and so no printed table.
    bool ImportTables(const SheetGrid& sheet, int lastRow);
    void ImportPlainRow(const SheetGrid& sheet, int row);
    void ImportBillRow(const SheetGrid& sheet, int row, const QString& code, const QString& name);
    void ImportDetailRow(const SheetGrid& sheet, int row);

    QString m_lastChapter;
};

} // namespace kovalt
