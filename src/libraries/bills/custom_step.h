#pragma once

#include <QString>

#include <vector>

namespace kovalt {

/// One row of the custom step table: how a bill measured by a stepped parameter (a haul distance, a thickness beyond
/// a base) shows and steps that parameter.
struct CustomStep
{
    int id = 0;
    /// A bill code, or a prefix followed by "-X" for every code that begins with it and a dash.
    QString billsCode;
    QString disName;
    QString fmtName;
    QString fmtName2;
    double startValue = 0;
    double stepValue = 0;
    bool isCode = false;
    QString units;
    double oldValue = 0;
    int startCodeID = 0;
    bool subArea = false;
};

/// The custom step table, "Data/CustomStep.dat" of the program folder, which the program only reads. One for the
/// program, read on first use; a missing file is named once and leaves the table empty.
class TCustomStepDM
{
public:
    void Open(const QString& fileName);
    bool IsOpen() const { return m_open; }

    /// In the order of their IDs.
    const std::vector<CustomStep>& Steps() const { return m_steps; }
    /// The first row whose `BillsCode` is the code up to its last "-" (all of it matters, case and all) gives its
    /// `Units`; a code without a dash matches only an empty `BillsCode`.
    bool FindUnits(const QString& code, QString& units) const;

private:
    std::vector<CustomStep> m_steps;
    bool m_open = false;
};

TCustomStepDM& GetCustomStepDM();

} // namespace kovalt
