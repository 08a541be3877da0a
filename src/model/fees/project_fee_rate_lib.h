#pragma once

#include "libraries/fee_rates/fee_rate_lib.h"

#include <QString>

namespace kovalt {

class TKvFeeRates;
class TKvProject;

/// Links a project to its fee-rate file: copies the rates either way, and keeps the open projects that use the same
/// file in step. The default file is only ever read: a project that uses it gets a file of its own when it saves.
class TKvProjectFeeRateLib : public IKvSharedLibListener
{
public:
    explicit TKvProjectFeeRateLib(TKvProject& project);
    ~TKvProjectFeeRateLib() override;
    Q_DISABLE_COPY_MOVE(TKvProjectFeeRateLib)

    // When these three fail, the link stays as it was.
    /// Takes the file's rates, unless the project is to keep its values. An empty name is the default file.
    bool OpenFeeRateFile(const QString& fileName = {});
    /// The file that the project has recorded; its rates are taken when they are newer than the project's.
    bool ReopenLinkedFile();
    /// The file that ReopenLinkedFile would open, found as it finds it: empty when none is recorded, and when the
    /// recorded one is not found, which TellRecordedFileMissing then tells as ReopenLinkedFile does.
    QString RecordedFile() const;
    void TellRecordedFileMissing() const;
    bool NewFeeRateFile(const QString& title, const QString& fileName);
    void CloseFeeRateFile();

    enum class Hint { None, IfNotLinked };
    /// False when there is no file, or when it could not be written, which the user has been told.
    bool SaveFeeRateFile(Hint hint = Hint::None);
    /// The project stays linked as it is.
    bool ExportFeeRateFile(const QString& fileName);
    void ResetRatesFromFile();

    bool IsLinked() const { return m_file != nullptr; }
    /// Whether the file was there before and already holds rates, which other projects may be priced from.
    bool HasJoinedRates() const;
    /// Null when not linked.
    TKvFeeRateLib* FeeRateFile() const { return m_file; }
    QString GetFeeFileTitle() const;
    static QString GetDefaultFeeRateFile();
    /// Whether the project has recorded that title or that path.
    bool IsLinkedFile(const QString& title, const QString& fileName) const;

    void ForwardChange(SharedFeeChange change);

private:
    enum class Origin { Default, Created, Joined };

    void SharedFileTitleChanged() override;
    void SharedValueChanged(const SharedFeeChange& change) override;

    TKvFeeRates& Rates() const;
    bool HasWritableFile() const { return m_file && m_origin != Origin::Default; }
    void Link(int handle, Origin origin);
    void AdoptFile();
    void RecordLink();
    void AnnounceLink();
    QString FindRecordedFile(const QString& title, const QString& recordedPath) const;
    bool SaveToOwnFile();
    bool WriteExport(const QString& fileName);

    void ReadRatesFromFile();
    void ReadStdCacheFromFile();
    void WriteRatesToFile(TKvFeeRateLib& file) const;
    void WriteStdCacheToFile(TKvFeeRateLib& file) const;
    void FillNewFile(TKvFeeRateLib& file) const;

    TKvProject& m_project;
    TKvFeeRateLib* m_file = nullptr;
    Origin m_origin = Origin::Default;
    bool m_missedCrossBlocks = false; // the file has newer ones, from another project
};

} // namespace kovalt
