#pragma once

#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace kovalt {

class SqlDatabase;

// The fee and figure columns that each side of a resource line carries. SideAmount, SideTotalPrice and SideGLJQuantity
// are the line's; the others are its ration's.
inline constexpr QStringView kSideColumns[] = {u"Amount",           u"TotalPrice",      u"RationName",
                                               u"RationUnit",       u"RationQuantity",  u"CodeForReport",
                                               u"GLJQuantity",      u"RationProjName",  u"OtherDirectFee",
                                               u"InDirectFee",      u"Profit",          u"Tax",
                                               u"BuildingFee",      u"UnitBuildingFee", u"BillUnitBuildingFee",
                                               u"OtherMaterialFee", u"OtherMachineFee", u"ProfitRate",
                                               u"TaxRate",          u"OtherFee1Rate",   u"OtherFee2Rate",
                                               u"LocaleFeeRate",    u"ManageFeeRate",   u"OtherFee1",
                                               u"OtherFee2",        u"LocaleFee",       u"ManageFee"};
inline constexpr int kSideColumnCount = static_cast<int>(std::size(kSideColumns));
/// The position of each side column in kSideColumns.
enum SideColumn {
    SideAmount = 0,
    SideTotalPrice,
    SideRationName,
    SideRationUnit,
    SideRationQuantity,
    SideCodeForReport,
    SideGLJQuantity,
    SideRationProjName,
    SideOtherDirectFee,
    SideInDirectFee,
    SideProfit,
    SideTax,
    SideBuildingFee,
    SideUnitBuildingFee,
    SideBillUnitBuildingFee,
    SideOtherMaterialFee,
    SideOtherMachineFee,
    SideProfitRate,
    SideTaxRate,
    SideOtherFee1Rate,
    SideOtherFee2Rate,
    SideLocaleFeeRate,
    SideManageFeeRate,
    SideOtherFee1,
    SideOtherFee2,
    SideLocaleFee,
    SideManageFee,
};

inline bool IsTextColumn(int column)
{
    return column == SideRationName || column == SideRationUnit || column == SideCodeForReport ||
           column == SideRationProjName;
}

inline bool IsLineColumn(int column)
{
    return column == SideAmount || column == SideTotalPrice || column == SideGLJQuantity;
}

/// What the resource lines of one ration share: its place, its code, and its side columns.
struct RationFigures
{
    int billId = 0, rationId = 0, billSerialNo = 0, rationSerialNo = 0, type = 0;
    QString code;
    double unitDirectFee = 0;
    std::array<double, kSideColumnCount> numbers{};
    std::array<QString, kSideColumnCount> texts;

    /// Rations pair by their code, or by their name when they have none.
    QString Key() const { return code.isEmpty() ? u'\x1e' + texts[SideRationName].toLower() : code.toLower(); }
};

/// A resource line group of one file: the lines of one resource in one ration.
struct RationLine
{
    std::shared_ptr<const RationFigures> ration;
    int type = 0, sortParam = 0;
    QString code, name, unit;
    double budgetPrice = 0, amount = 0, totalPrice = 0, gljQuantity = 0;
};

/// The resource lines of one file in the order of the sheet: by bill and ration, then by sort position and code.
std::vector<RationLine> ReadRationLines(SqlDatabase& database);

} // namespace kovalt
