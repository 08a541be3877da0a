#pragma once

#include "model/bills/bills_item.h"
#include "model/model_fixture.h"
#include "model/rations/ration_data.h"
#include "platform/strings.h"

#include <map>

namespace kovalt {

class TKvProjectGLJRecord;

/// A bills project with one bill of 1000 m3 and a small library, 试验定额, as its active one. Its rations:
///
///     1-1-1-1  10m3    2 labour, 3 cement, 0.5 bulldozer; 236690 for the bill
///     1-1-1-2  100m3   20 labour
///     1-1-1-3  t       1 cement
///     1-1-1-4  10m3    10 ready-mixed concrete (base 300), 1 pump (equipment, base 50), 4 mortar (a mix)
///     1-1-1-5  1000m2  10 labour at a thickness of 15 cm, and 1-1-1-6 (1 labour) for each further cm
///
/// Labour costs 120 (base 100), operators 110, cement 400 (base 350) and diesel 7, which makes the bulldozer's shift
/// 820 (base 700). Every fee kind has Sum1 2, Sum2 1, Sum3 30 and Sum4 4; profit is 7.42 and tax 9.
class RationProject : public ModelFixture
{
protected:
    static inline const QString kLabour = u"1001001"_s;
    static inline const QString kOperator = u"1051001"_s;
    static inline const QString kDiesel = u"3003003"_s;
    static inline const QString kCement = u"5509001"_s;
    static inline const QString kPump = u"7509001"_s;
    static inline const QString kBulldozer = u"8001002"_s;

    void SetUp() override;

    /// The CSV texts of the library by file name, for a fixture that needs more in it.
    virtual std::map<QString, QString> LibraryTables() const;
    /// Gives the file's path, in the folder of ration libraries.
    QString BuildRationLib(const QString& title, const std::map<QString, QString>& tables) const;
    /// Gives the current project the library, the rates and the prices. SetUp has done so for the first.
    void PrepareProject();

    TKvRationData& Rations() const { return Project().RationData(); }
    /// The bill of 1000 m3, which is current.
    TKvBillsItem& Earthwork() const { return Bill(m_billId); }
    int LibID() const;
    /// Copies it from the library if the project lacks it.
    TKvProjectGLJRecord& Resource(const QString& code) const;
    TKvGLJRecord& Line(const TKvRationRecord& ration, const QString& code) const;

    /// Types into the empty row at the end of a grid, or into one inserted at `row`. Null when no row came of it.
    TKvRationRecord* TypeNewRow(TKvRationData::View& view, QStringView field, const QString& text, int row = -1);
    /// Types the code under the current bill, and makes the ration current.
    TKvRationRecord& ApplyRation(const QString& code = u"1-1-1-1"_s);
    using ModelFixture::Type;
    /// In the rations or the equipment grid.
    void Type(TKvRationRecord& row, QStringView field, const QString& text);

private:
    void SetRates();

    int m_billId = 0;
};

} // namespace kovalt
