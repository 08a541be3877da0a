#pragma once

#include "platform/strings.h"

#include <QStringList>

namespace kovalt {

inline const QString kTenderProjectExt = u".zvp"_s;
inline const QString kBudgetProjectExt = u".zvb"_s; // three-level bills projects too
inline const QString kEstimateProjectExt = u".zve"_s;
inline const QString kRationLibExt = u".zvr"_s;
inline const QString kFeeRateExt = u".zvf"_s;
inline const QString kUnitPriceExt = u".zvu"_s;
inline const QString kTenderPackageExt = u".zvpx"_s;
inline const QString kBudgetPackageExt = u".zvbx"_s;
inline const QString kBuildProjectPackageExt = u".zbp"_s;
inline const QString kReportTemplateExt = u".zrt"_s;
inline const QString kStaticBillsExt = u".ztb"_s;
inline const QString kBackupExt = u".bak"_s;

enum class FileDialogKind {
    AllDataFiles = 0,
    TenderDataFiles = 1,
    BudgetDataFiles = 2,
    EstimateDataFiles = 3,
    TenderProject = 4,
    BudgetProject = 5,
    RationLib = 6,
    FeeRate = 7,
    UnitPrice = 8,
    ReportTemplate = 9,
    BuildProjectPackage = 10,
    UnitPriceOrFeeRate = 11,
    TenderPackage = 12,
    BudgetPackage = 13,
    TenderPackageOrProject = 14,
    BudgetPackageOrProject = 15,
    AllSectionFiles = 16,
    SectionPackages = 17,
    SectionProjects = 18,
    StaticBills = 19,
    BillsBudgetProject = 20,
    BillsBudgetPackage = 21,
    BillsBudgetPackageOrProject = 22,
    BillsBudgetDataFiles = 23,
};

/// "description|pattern" pairs joined by "|", ending with the entry for all files.
QString GetFileDialogFilter(FileDialogKind kind);

/// What a file of the program's own is, by its extension, as the file dialogs name it; empty for other files.
QString FileKindName(const QString& fileName);
QStringList FileKindNames();

} // namespace kovalt
