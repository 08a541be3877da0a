#pragma once

#include "data/archive/database_archivers.h"
#include "data/provider/property_table.h"
#include "libraries/fee_rates/fee_records.h"
#include "libraries/library_pool.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace kovalt {

class IKvSharedLibListener;

/// One change to the rates, on its way from a project through their file to the other projects.
struct SharedFeeChange
{
    enum class Subject { Fees, FeeParams, FeeCrossBlock, FeesStdCache, CompositeRate, ColdHighRates, RationPriceRatio };

    Subject subject;
    const TlmDataRecord* row = nullptr; // of a table
    Variant value;                      // of a property
    const IKvSharedLibListener* sender = nullptr;
};

/// A project that uses a fee-rate file.
class IKvSharedLibListener
{
public:
    virtual ~IKvSharedLibListener() = default;

    virtual void SharedFileTitleChanged() = 0;
    /// Also comes to the sender.
    virtual void SharedValueChanged(const SharedFeeChange& change) = 0;
};

/// The coefficients that a fee-rate file keeps beside its tables.
class TKvFeeRateProperty
{
public:
    void SetConnection(SqlDatabase* connection) { m_table.SetConnection(connection); }

    double GetCompositeRate() const;
    void SetCompositeRate(double rate);
    bool GetColdHighRates() const;
    void SetColdHighRates(bool on);
    double GetRationPriceRatio() const;
    /// Null removes it.
    void SetRationPriceRatio(const Variant& ratio);

private:
    TKvPropertyTable m_table{nullptr, QStringLiteral("Property")};
};

/// One open fee-rate file. The projects that use it share its tables, which reach the disk when one of them saves.
class TKvFeeRateLib : public PooledFile
{
public:
    /// Fills a new file before it is first written.
    using Preparation = std::function<void(TKvFeeRateLib&)>;

    TKvFeeRateLib();
    ~TKvFeeRateLib();
    Q_DISABLE_COPY_MOVE(TKvFeeRateLib)

    bool Open(const QString& fileName);
    /// With the default fee kinds, all at rate 0, and the default parameters.
    bool CreateFromTemplate(const QString& fileName, const QString& title, const Preparation& prepare = {});
    bool IsOpen() const { return m_archiver.IsConnected(); }
    /// Whether anything of it differs from what is on disk.
    bool IsModified() const;
    // False when the file could not be written; the user has been told. Save writes nothing without a change.
    bool Save();
    bool SaveAs(const QString& fileName);

    const QString& FileName() const { return m_archiver.FileName(); }
    SqlDatabase& GetConnection() const { return m_archiver.GetConnection(); }
    QString GetTitle() const { return m_archiver.GetTitle(); }
    void SetTitle(const QString& title) { m_archiver.SetTitle(title); }
    /// Rises with every save. A project that has recorded a lower one takes the file's rates when it opens.
    int GetRevision() const { return m_archiver.GetRevision(); }

    RecordTable<FeeRecord>& lmsFees() { return m_fees; }
    RecordTable<FeeParamRecord>& lmsFeeParams() { return m_params; }
    RecordTable<CrossBlockRecord>& lmsFeeCrossBlock() { return m_crossBlocks; }
    RecordTable<FeeRecord>& lmsFeesStdCache() { return m_stdCache; }
    TKvFeeRateProperty& Properties() { return m_properties; }

    void AddListener(IKvSharedLibListener* listener);
    void RemoveListener(IKvSharedLibListener* listener);
    /// Takes the change, and passes it on to every listener.
    void SetSharedValue(const SharedFeeChange& change);

    void RoundLegacyValues();
    /// Only while the cache is empty.
    void FillStdCacheFromFees();

private:
    enum class Use { File, Template };

    bool Load(const QString& fileName, Use use);
    void FillDefaultFees();
    bool HasUnappliedChanges() const;
    void ApplyChanges();
    void MarkWritten();
    void Store(const SharedFeeChange& change);

    TKvFeeRateFileArchiver m_archiver;
    RecordTable<FeeRecord> m_fees;
    RecordTable<FeeParamRecord> m_params;
    RecordTable<CrossBlockRecord> m_crossBlocks;
    RecordTable<FeeRecord> m_stdCache;
    TKvFeeRateProperty m_properties;
    std::vector<IKvSharedLibListener*> m_listeners;
    bool m_hasLegacyValues = false;
    bool m_fileIsBehind = false;       // the working database has changes, and a revision, that the disk lacks
    std::int64_t m_changesInFile = -1; // the working database's count of changes when it matched the disk
};

/// Opens each fee-rate file once for all its users.
class TKvFeeRateLibs : public LibraryPool<TKvFeeRateLib>
{
public:
    /// The new file is open, with one user. kNoFileHandle when it cannot be made.
    int NewFile(const QString& fileName, const QString& title, const TKvFeeRateLib::Preparation& prepare = {});
};

TKvFeeRateLibs& GetFeeRateLibs();

} // namespace kovalt
