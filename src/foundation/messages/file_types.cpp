/*
 * Describes the kinds of file in one table and derives from it both the filter strings of the
 * dialogs and the names shown for files. FindEntry holds the table; GetFileDialogFilter formats
 * its entries through FilterPair, while FileKindNames and FileKindName walk kSingleKinds and read
 * the labels.
 */
#include "foundation/messages/file_types.h"

#include <QStringList>

#include <algorithm>
#include <map>

namespace kovalt {
namespace {

struct FilterEntry
{
    QString label;
    QStringList extensions;
};

// The table is built on the first call and kept, so the pointer stays valid afterwards. A kind
// without an entry gives nullptr. Only the kind passed to GetFileDialogFilter is checked for that,
// so a kind added to kSingleKinds or to the loop over single kinds needs an entry here.
const FilterEntry* FindEntry(FileDialogKind kind)
{
    using enum FileDialogKind;
    static const QString anyFile = u"Kovalt文件"_s;
    static const QString tender = u"Kovalt招投标项目文件"_s;
    static const QString budget = u"Kovalt估概预算项目文件"_s;
    static const QString billsBudget = u"Kovalt三级清单项目文件"_s;
    static const QStringList libraries = {kRationLibExt, kFeeRateExt, kUnitPriceExt};
    // Three-level bills projects share the budget extensions, so lists of all project kinds name those twice.
    static const QStringList projects = {kTenderProjectExt, kBudgetProjectExt, kBudgetProjectExt};
    static const std::map<FileDialogKind, FilterEntry> entries = {
        {AllDataFiles, {anyFile, projects + libraries}},
        {TenderDataFiles, {anyFile, QStringList{kTenderProjectExt} + libraries}},
        {BudgetDataFiles, {anyFile, QStringList{kBudgetProjectExt} + libraries}},
        {EstimateDataFiles, {anyFile, QStringList{kEstimateProjectExt} + libraries}},
        {TenderProject, {tender, {kTenderProjectExt}}},
        {BudgetProject, {budget, {kBudgetProjectExt}}},
        {RationLib, {u"Kovalt定额库文件"_s, {kRationLibExt}}},
        {FeeRate, {u"Kovalt费率文件"_s, {kFeeRateExt}}},
        {UnitPrice, {u"Kovalt单价文件"_s, {kUnitPriceExt}}},
        {ReportTemplate, {u"Kovalt报表摸板"_s, {kReportTemplateExt}}},
        {BuildProjectPackage, {u"Kovalt建设项目包"_s, {kBuildProjectPackageExt}}},
        {UnitPriceOrFeeRate, {u"Kovalt单价文件及费率文件"_s, {kUnitPriceExt, kFeeRateExt}}},
        {TenderPackage, {tender, {kTenderPackageExt}}},
        {BudgetPackage, {budget, {kBudgetPackageExt}}},
        {TenderPackageOrProject, {tender, {kTenderPackageExt, kTenderProjectExt}}},
        {BudgetPackageOrProject, {budget, {kBudgetPackageExt, kBudgetProjectExt}}},
        {AllSectionFiles,
         {u"Kovalt所有分段文件"_s,
          {kTenderPackageExt, kTenderProjectExt, kBudgetPackageExt, kBudgetProjectExt, kBackupExt}}},
        {SectionPackages, {u"Kovalt分段打包文件"_s, {kTenderPackageExt, kBudgetPackageExt, kBudgetPackageExt}}},
        {SectionProjects, {u"Kovalt分段文件"_s, projects}},
        {StaticBills, {u"Kovalt固化清单"_s, {kStaticBillsExt}}},
        {BillsBudgetProject, {billsBudget, {kBudgetProjectExt}}},
        {BillsBudgetPackage, {billsBudget, {kBudgetPackageExt}}},
        {BillsBudgetPackageOrProject, {billsBudget, {kBudgetPackageExt, kBudgetProjectExt}}},
        {BillsBudgetDataFiles, {anyFile, QStringList{kBudgetProjectExt} + libraries}},
    };
    const auto found = entries.find(kind);
    return found == entries.end() ? nullptr : &found->second;
}

// Those of one kind of file each.
constexpr FileDialogKind kSingleKinds[] = {
    FileDialogKind::TenderProject,       FileDialogKind::BudgetProject,
    FileDialogKind::RationLib,           FileDialogKind::FeeRate,
    FileDialogKind::UnitPrice,           FileDialogKind::ReportTemplate,
    FileDialogKind::BuildProjectPackage, FileDialogKind::SectionPackages,
    FileDialogKind::StaticBills,
};

QString FilterPair(const FilterEntry& entry)
{
    // The pattern supplies the first asterisk and the join the others: .zvu and .zvf become
    // "label(*.zvu;*.zvf)|*.zvu;*.zvf|". The closing bar lets the next pair follow directly.
    return u"%1(*%2)|*%2|"_s.arg(entry.label, entry.extensions.join(u";*"));
}

} // namespace

QString GetFileDialogFilter(FileDialogKind kind)
{
    using enum FileDialogKind;
    const FilterEntry* entry = FindEntry(kind);
    if (!entry)
        return {};
    QString filter = FilterPair(*entry);
    if (kind == AllDataFiles) {
        // After the combined entry, each kind is offered alone. BudgetProject and
        // BillsBudgetProject have the same pattern, *.zvb, and differ in their label.
        for (const auto single : {TenderProject, BudgetProject, BillsBudgetProject, RationLib, FeeRate, UnitPrice})
            filter += FilterPair(*FindEntry(single));
    }
    return filter + u"所有文件|*.*"_s;
}

QStringList FileKindNames()
{
    QStringList names;
    for (const auto kind : kSingleKinds)
        names << FindEntry(kind)->label;
    // Needed once two listed kinds share a label, as TenderProject and TenderPackage would.
    names.removeDuplicates();
    return names;
}

// Goes by the name alone and does not look at the file. The dot belongs to the extension, so
// "a.zvpx" does not match .zvp and is found under SectionPackages. Extensions outside
// kSingleKinds, such as .zve and .bak, give an empty name.
QString FileKindName(const QString& fileName)
{
    for (const auto kind : kSingleKinds) {
        const FilterEntry& entry = *FindEntry(kind);
        const auto isOfKind = [&](const QString& extension) {
            return fileName.endsWith(extension, Qt::CaseInsensitive);
        };
        if (std::ranges::any_of(entry.extensions, isOfKind))
            return entry.label;
    }
    return {};
}

} // namespace kovalt
