#pragma once

#include "data/archive/file_header.h"

#include <functional>

// Looking at a data file, and changing its header, without opening it.

namespace kovalt {

// Throws FileError for a file that cannot be read, as do GetDataFileKindIndex and CheckDataFilePassword. For all other
// probes such a file is simply no data file.
TKvFileHeader ReadDataFileHeader(const QString& fileName);
// Replaces the file safely by one with the changed header. Throws FileError. An archiver that has the file open
// keeps its own header and writes that at its next save; TKvFileArchiverManager::Find gives it.
void UpdateDataFileHeader(const QString& fileName, const std::function<void(TKvFileHeader&)>& change);

bool IsKnownDataFileMagic(QStringView text);
bool IsCurrentDataFile(const QString& fileName);

DataFileKind GetDataFileKind(const QString& fileName);
ProjectSubKind GetDataFileSubKind(const QString& fileName);
// The stored kind minus 1 when it is positive, else unchanged; the magic is not checked.
int GetDataFileKindIndex(const QString& fileName);
bool IsProjectFile(const QString& fileName);
bool IsRationLibFile(const QString& fileName);
bool IsFeeRateFile(const QString& fileName);
bool IsUnitPriceFile(const QString& fileName);
bool IsFixedBillsFile(const QString& fileName);
bool IsTenderProjectFile(const QString& fileName);
bool IsBudgetProjectFile(const QString& fileName);
bool IsEstimateProjectFile(const QString& fileName);
// A file that does not say what data file it is, having been cut short or overwritten: opening it tells the user so.
bool IsDamagedDataFile(const QString& fileName);
// The package in which fixed bills travel, which is not a data file.
bool IsFixedBillsTransferFile(const QString& fileName);

// `version` is set to that of the program that wrote the file.
bool IsIncompatibleOldFile(const QString& fileName, QString& version);
// Asks for the password if the file has one.
bool CheckDataFilePassword(const QString& fileName);

// The header's title, else the file name without its extension; empty for what is no data file.
QString GetTitleFromFile(const QString& fileName);
// These leave alone what is no data file, or is too old to take a title. A failing write throws FileError.
void SetTitleInFile(const QString& fileName, const QString& title);
void StampLegacyHeaderTitle(const QString& fileName, const QString& title = {});

// Up to that many bytes from the beginning of a file. Throws FileError.
QByteArray ReadFileStart(const QString& fileName, int count);

} // namespace kovalt
