#pragma once

#include "platform/variant.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace kovalt {

class SqlDatabase;
class TKvMDBArchiver;
class TKvProjectFileArchiver;
class TKvFeeRateFileArchiver;
class TKvUnitPriceFileArchiver;

// Strips copies of a section file and of its fee-rate and unit-price files down to the fixed bills that an owner
// hands to the bidders. Every step tells the user why it failed and gives false; the entry points below then save
// nothing, so no copy that still carries the owner's figures can leave.
class TStaticBills
{
public:
    TStaticBills();
    ~TStaticBills();
    Q_DISABLE_COPY_MOVE(TStaticBills)

    bool OpenProjectFile(const QString& fileName);
    bool OpenFeeRateFile(const QString& fileName);
    bool OpenUnitPriceFile(const QString& fileName);
    bool IsOpened() const { return m_connection != nullptr; }
    // Drops the free pages of every opened file first, so that deleted rows leave no bytes behind.
    bool SaveFiles();

    bool TableExists(const QString& name) const;
    // A table the file lacks is skipped.
    bool EmptyTable(const QString& name);
    // Stops at the first that fails.
    bool EmptyTables(const QStringList& names);
    bool ClearBills(const QString& table, const QString& priceField);
    bool DeleteFormulas(bool keepLocked);
    bool ResetFees();
    bool ResetFeeParams();
    bool HasProperty(const QString& name) const;
    bool SetFinalDataFlag(int flag);
    bool HasBidTotal(const QString& table) const;

    bool Convert(const QStringList& billTables, const QStringList& emptyTables);
    // Warns and gives false when bill 1 of a table carries no bid total.
    bool MarkFinal(const QStringList& billTables);

private:
    template <class Archiver>
    bool Open(std::unique_ptr<Archiver>& archiver, const QString& fileName);
    // Runs one statement; on failure warns with `failure` and gives false.
    bool Run(const QString& sql, std::initializer_list<Variant> values, const QString& failure);
    bool ClearOwnerLines(const QString& billTable);
    bool ClearFormulaRemarks(const QString& billTable);
    bool ClearOwnerProperties();

    std::unique_ptr<TKvProjectFileArchiver> m_projectFile;
    std::unique_ptr<TKvFeeRateFileArchiver> m_feeRateFile;
    std::unique_ptr<TKvUnitPriceFileArchiver> m_unitPriceFile;
    SqlDatabase* m_connection = nullptr;
};

// The tables whose bills are kept, and those emptied in a section or unit-price file.
const QStringList& StaticBillTables();
const QStringList& StaticClearedTables();

// Each gives false, after telling the user, when the file could not be opened, stripped or saved.
bool MakeStaticBills(const QString& fileName);
bool MakeFinalBills(const QString& fileName);
bool ClearUnitPriceFile(const QString& fileName);
bool ClearFeeRateFile(const QString& fileName);

} // namespace kovalt
