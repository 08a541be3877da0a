/*
 * Turns the entries of the adjustment pane into short helper calls for tests. Each entry goes
 * through the view or the function that handles typing, so that recalculation, checks and messages
 * run as in the pane. The helpers for parameters, coefficients and variants switch to the matching
 * page first. Results are read from the project's lines, or from Picture as one comparable text.
 */
#include "model/adjustments/adjust_fixture.h"

#include "libraries/rations/ration_lib.h"
#include "model/rations/project_ration_libs.h"
#include "model/resources/project_glj.h"

namespace kovalt {
namespace {

// Turns a failed lookup into an error instead of the use of a null pointer.
template <typename T>
T& Required(T* found)
{
    if (!found)
        throw Error(u"The ration has no such row"_s);
    return *found;
}

QString ValuesOf(const TlmDataRecord& record)
{
    QString text;
    for (int column = 0; column < record.ValueCount(); ++column) {
        const TlmValue value = record.GetValue(column);
        // A null Boolean is stored as false.
        const bool isUnset = value.GetDataType() == FieldType::Boolean ? !value.GetAsBoolean() : value.GetIsNull();
        if (!isUnset)
            text += u"%1=%2 "_s.arg(value.GetFieldName(), value.GetAsString());
    }
    return text;
}

} // namespace

int AdjustProject::UseLibrary(const QString& title)
{
    TKvProjectRationLibs& libs = Project().RationLibs();
    // The library has to be attached before its ID can be opened and made active.
    const int id = libs.AddLib(title);
    libs.OpenLib(id);
    libs.SetActiveLib(id);
    return id;
}

QString AdjustProject::KeyOf(const QString& code) const
{
    return Required(Project().RationLibs().ActiveLib()->RationLib()->FindGLJByCode(code)).Key();
}

void AdjustProject::TypeLine(TKvGLJRecord& line, QStringView field, const QString& text)
{
    Type(Adjust().lmvGLJAdjust(), line, field, text);
}

void AdjustProject::TypeParameter(int paramIndex, const QString& text)
{
    Adjust().SetAdjustMode(AdjustPage::Parameters);
    // Parameters are numbered from 1 and rows from 0, so parameter 1 is row 0.
    Type(Adjust().lmvFZAdjust(), Required(Adjust().lmvFZAdjust().GetRecord(paramIndex - 1)), u"NewValue", text);
}

void AdjustProject::TypeProportion(const QString& code, const QString& text)
{
    Type(Adjust().lmvPBAdjust(), Required(Adjust().lmvPBAdjust().FindRecord(u"GLJCode", code)), u"Proportion", text);
}

void AdjustProject::Tick(int coeId, bool ticked)
{
    Adjust().SetAdjustMode(AdjustPage::Coefficients);
    Type(Adjust().lmvXSAdjust(), Required(Adjust().lmvXSAdjust().FindRecord(u"CoeID", coeId)), u"Selected",
         ticked ? u"True"_s : u"False"_s);
}

void AdjustProject::TypeFactor(FactorPart part, const QString& text)
{
    // The factor goes to the custom coefficient of the current ration, so the ration under test
    // has to be the current one.
    Adjust().TypeCoefFactor(Required(Adjust().FindRationCoef(Rations().CurrentRationID(), RationCoef::Custom)), part,
                            text);
}

void AdjustProject::ChooseVariant(int row)
{
    Adjust().SetAdjustMode(AdjustPage::Parameters);
    Type(Adjust().lmvMultiMinorRation(), Required(Adjust().lmvMultiMinorRation().GetRecord(row)), u"Selected",
         u"True"_s);
}

double AdjustProject::QuantityOf(const TKvRationRecord& ration, const QString& code) const
{
    return Line(ration, code).Quantity();
}

bool AdjustProject::HasLine(const TKvRationRecord& ration, const QString& code) const
{
    return Project().GLJData().FindLineByCode(ration.ID(), code) != nullptr;
}

QString AdjustProject::Picture(int rationId) const
{
    QStringList rows{ValuesOf(Required(Rations().FindRation(rationId)))};
    for (const TKvGLJRecord& line : Project().GLJData().GetLinesOfRation(rationId))
        rows += ValuesOf(line);
    for (const TlmDataSet* table : Adjust().DataSets()) {
        for (const TlmDataRecord* row : table->GetRecordsByIndex(u"idxRationID", rationId))
            rows += ValuesOf(*row);
    }
    // Sorting lets two pictures match even if a recalculation has stored the rows in another
    // order.
    rows.sort();
    return rows.join(u'\n');
}

void SampleLibrary::SetUp()
{
    // The base class comes first, since attaching a library needs the project.
    AdjustProject::SetUp();
    m_libId = UseLibrary(u"示例预算定额"_s);
}

} // namespace kovalt
