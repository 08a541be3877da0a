/*
 * Works out one price for electricity from the prices and shares of the grid and the diesel
 * generator sets, and turns a quantity of electricity into generator shifts and diesel. The
 * sources stand in two tables: m_sources belongs to the project, while m_rows is a copy in memory
 * that the view edits. BeginEdit fills the copy through Load, changes to it recalculate the price,
 * and Commit writes it back through Save and hands the price to the electricity resource. Shifts
 * and diesel are taken from m_sources, so unsaved edits do not affect them.
 */
#include "model/resources/electricity_calc.h"

#include "data/provider/table_provider.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/numbers/money.h"
#include "model/machines/machine_data.h"
#include "model/materials/material_data.h"
#include "model/project/project.h"
#include "model/resources/project_glj.h"

namespace kovalt {
namespace {

using Row = ElectricityRowRecord;

constexpr int kFirstGeneratorCode = 8017001;
// The position gives the code: 8017004 is index 3, the set of 50 kW. Codes are saved with the
// sources, so a size put in anywhere but at the end would give saved codes another meaning.
constexpr std::array kGeneratorPowers = {5, 15, 30, 50, 75, 100, 120, 160, 200, 250, 320};
/// The shifts in which a set of one kW makes one kW·h.
constexpr double kShiftsPerKWh = 0.15;
constexpr int kPriceDigits = 2;
const QString kGridName = u"电网电价"_s;

// This text is also a key: GeneratorCodeByName compares a name with it exactly.
QString GeneratorName(int power)
{
    return u"%1kw以内柴油发电机组"_s.arg(power);
}

// A set of 50 kW whose shift costs 1000 gives 0.15 * 1000 / 50 = 3 per kW·h. The price is 0
// without a resource or for an unknown code, whose power of 0 could not be divided by.
double GeneratorPrice(const TKvProjectGLJRecord* generator, int code)
{
    const int power = TElectricityCalcDM::GeneratorKW(code);
    return generator && power != 0 ? kShiftsPerKWh * generator->BudgetPrice().ToDouble() / power : 0;
}

// A generator's price is taken afresh from its resource and its stored price is ignored; the grid
// has just the stored one.
double PriceOf(const ElectricitySourceRecord& source, const TProjectGLJ& resources)
{
    return source.IsGenerator() ? GeneratorPrice(resources.FindByCode(QString::number(source.Code())), source.Code())
                                : source.Price();
}

// Shares that do not add up to 1 scale the result.
template <typename Sources>
Currency WeightedPrice(const Sources& sources, const TProjectGLJ& resources)
{
    // Each price is rounded before it is weighted. The grid at 0.8 with a share of 0.7 and a set
    // at 3 with 0.3 give 0.56 + 0.9 = 1.46. Without sources the result is 0.
    double sum = 0;
    for (const ElectricitySourceRecord& source : sources)
        sum += RoundToDigits(PriceOf(source, resources), kPriceDigits) * source.SumRate();
    return RoundMoney(sum, kPriceDigits);
}

// Serves both directions, since a row is a source with more columns. The name and specification
// are not copied; Load finds them again.
void CopySource(ElectricitySourceRecord& target, const ElectricitySourceRecord& source)
{
    target.SetID(source.ID());
    target.SetCode(source.Code());
    target.SetPrice(source.Price());
    target.SetSumRate(source.SumRate());
    target.SetGLJID(source.GLJID());
    target.SetPower(source.Power());
}

} // namespace

TElectricityCalcDM::TElectricityCalcDM(TProjectGLJ& resources)
    : m_resources(resources)
    , m_sources(u"ElectricityCalc"_s)
    , m_sourcesById(m_sources.AddIndex(u"idxID", u"ID"))
    , m_rows(u"ElectricityRows"_s)
    , m_rowsById(m_rows.AddIndex(u"idxSort", u"ID"))
    , m_view(m_rows, u"idxSort"_s)
{
    BindTable(m_sources, resources.Project().GetConnection(), u"ElectricityCalc"_s);
    // Just the saved table joins the undo history; edits in the working copy are not registered
    // there.
    resources.Project().OpManager().AddDataSet(m_sources);
    OpenInMemory(m_rows);
    for (const QString& field : {u"Code"_s, u"Name"_s, u"Specs"_s})
        m_view.AddColumn(field);
    for (const QString& field : {u"Price"_s, u"SumRate"_s})
        m_view.AddColumn(field).SetDisplayFormat(u"0.00"_s);
    InstallRules();
    m_view.Open();
}

void TElectricityCalcDM::InstallRules()
{
    // The grid has the code 0, which is shown as an empty cell.
    m_view.OnGetText = [](QString& text, TlmDataRecord&, TlmValue value, const TlmViewColumn&, TextPurpose) {
        if (value.GetFieldIndex() == Row::Col::Code && value.GetAsInteger() == 0)
            text.clear();
    };
    m_view.AfterAddRecord = ForRecord<Row>([this](Row& row) { row.SetID(NextRowID()); });
    // False refuses the input. A name must differ from the present one and be acceptable, and the
    // code can never be typed.
    m_view.OnSetText = [this](QString& text, TlmDataRecord& record, TlmValue value, const TlmViewColumn&) {
        const auto& row = static_cast<const Row&>(record);
        if (value.GetFieldIndex() == Row::Col::Name)
            return text != row.Name() && !IsNameRejected(text);
        // A row begins with its name, and a generator set's price and specification are its resource's.
        return !row.Name().isEmpty() && value.GetFieldIndex() != Row::Col::Code &&
               (value.GetFieldIndex() == Row::Col::SumRate || !row.IsGenerator());
    };
    m_view.AfterValueChanged = [this](TlmValue value) {
        if (value.GetFieldIndex() == Row::Col::Name)
            ApplyRowName(RecordOf<Row>(value));
    };
    m_view.AfterRecordChanged = [this](TlmDataRecord&) { CalcCompositePrice(); };
    // A deleted source must leave the composite price at once, so deletion runs the same
    // calculation.
    m_view.AfterDeleteRecord = m_view.AfterRecordChanged;
}

QStringList TElectricityCalcDM::SourceNames()
{
    QStringList names{kGridName};
    for (const int power : kGeneratorPowers)
        names.append(GeneratorName(power));
    return names;
}

int TElectricityCalcDM::GeneratorKW(int code)
{
    // Both ends are checked before the code is used as an index, so 0, the grid's code, and
    // foreign codes give 0.
    const bool known = code >= kFirstGeneratorCode && code - kFirstGeneratorCode < std::ssize(kGeneratorPowers);
    return known ? kGeneratorPowers[code - kFirstGeneratorCode] : 0;
}

int TElectricityCalcDM::GeneratorCodeByName(const QString& name)
{
    // The search turns each power into its name and compares that. The name of the 30 kW set is
    // found at index 2 and gives 8017003; the grid's name gives 0.
    const auto power = std::ranges::find(kGeneratorPowers, name, GeneratorName);
    return power == kGeneratorPowers.end() ? 0 : kFirstGeneratorCode + int(power - kGeneratorPowers.begin());
}

void TElectricityCalcDM::SetActive(bool active)
{
    m_sources.SetActive(active);
}

std::vector<TElectricityCalcDM::GeneratorUse> TElectricityCalcDM::GeneratorShifts(double electricity) const
{
    std::vector<GeneratorUse> uses;
    const auto sources = m_sourcesById.Records();
    double shares = 0;
    for (const ElectricitySourceRecord& source : sources)
        shares += source.SumRate();
    // A single source gives no shifts, even if it is a generator set. Shares that sum to zero
    // would be divided by below.
    if (sources.size() < 2 || shares == 0)
        return uses;
    for (const ElectricitySourceRecord& source : sources) {
        // The grid has no power and is skipped, though its share is in the sum. For 10000 kW·h, a
        // 50 kW set with 0.4 of a total of 1 makes 4000, which takes 4000 * 0.15 / 50 = 12 shifts.
        if (const int power = GeneratorKW(source.Code()))
            uses.push_back({source.Code(), electricity * source.SumRate() / shares * kShiftsPerKWh / power});
    }
    return uses;
}

double TElectricityCalcDM::DieselForElectricity(double electricity) const
{
    double diesel = 0;
    for (const auto& [code, shifts] : GeneratorShifts(electricity)) {
        // A set without machine data adds nothing to the diesel.
        if (const auto* machine = m_resources.MachineData().FindMachine(m_resources.IDByCode(QString::number(code))))
            diesel += machine->CY().ToDouble() * shifts;
    }
    return diesel;
}

bool TElectricityCalcDM::CheckCanEdit() const
{
    const auto* electricity = m_resources.FindByCode(kElectricityCode);
    if (!electricity)
        ShowHintMessage(u"当前项目还没有用到“电”！"_s);
    else if (m_resources.MaterialData().HasMaterial(electricity->ID()))
        ShowHintMessage(u"当前材料“电”已进行材料计算！"_s);
    else
        return true;
    return false;
}

void TElectricityCalcDM::BeginEdit()
{
    Load();
    if (m_rows.RecordCount() > 0)
        return;
    // The grid starts with the whole share and the present price of electricity. This row is made
    // here because the grid's name maps to code 0, which is refused as typed text.
    m_rows.AddRecord([this](Row& row) {
        row.SetID(1);
        row.SetCode(0);
        row.SetName(kGridName);
        row.SetPrice(m_resources.GetBudgetPrice(m_resources.IDByCode(kElectricityCode)).ToDouble());
        row.SetSumRate(1);
        row.SetGLJID(-1);
    });
    m_view.First();
}

void TElectricityCalcDM::Commit()
{
    const TKvWaitCursor wait;
    const UndoStep step(m_resources.Project().OpManager(), u"综合电价计算"_s);
    // Saving comes first because it also brings the composite price up to date, which is then
    // given to the resource.
    Save();
    if (auto* electricity = m_resources.FindByCode(kElectricityCode)) {
        electricity->SetBudgetPrice(m_compositePrice);
        m_resources.ApplyPriceChange(electricity);
    }
}

bool TElectricityCalcDM::IsNameRejected(const QString& name) const
{
    const int code = GeneratorCodeByName(name);
    return code == 0 || (m_sources.RecordCount() != 1 && m_sources.Locate(u"Code", code));
}

// One above the highest, so 1 for an empty table; gaps left by deleted rows are not filled.
int TElectricityCalcDM::NextRowID() const
{
    int highest = 0;
    for (const Row& row : m_rows.Records())
        highest = std::max(highest, row.ID());
    return highest + 1;
}

// If the project lacks the generator's resource it is added now, while editing, not at Commit. It
// may still come out null, and the row then has no specification. The share goes back to 1, and
// the price is filled in by the calculation that follows the change.
void TElectricityCalcDM::ApplyRowName(Row& row)
{
    const int code = GeneratorCodeByName(row.Name());
    const QString codeText = QString::number(code);
    const auto* generator =
        m_resources.ExistsCodeName(codeText, row.Name())
            ? m_resources.FindByCode(codeText)
            : m_resources.AddGLJ(kActiveLibID, MakeGLJKey({.code = codeText}), ResourceSearch::Everywhere).record;
    row.SetCode(code);
    row.SetGLJID(TProjectGLJ::IdOf(generator));
    row.SetSpecs(generator ? generator->Specs() : QString());
    row.SetPower(GeneratorKW(code));
    row.SetSumRate(1);
}

void TElectricityCalcDM::Load()
{
    const ControlsLock lock(m_rows);
    m_rows.DeleteAll();
    for (const ElectricitySourceRecord& source : m_sourcesById.Records()) {
        m_rows.AddRecord([&](Row& row) {
            CopySource(row, source);
            if (!source.IsGenerator()) {
                row.SetName(kGridName);
                return;
            }
            const auto* generator = m_resources.FindByID(source.GLJID());
            // The price follows the present shift price, not the saved one. If the resource is
            // gone the name stays empty, but the row keeps its code, so Save still takes it as a
            // source.
            row.SetPrice(GeneratorPrice(generator, source.Code()));
            if (generator) {
                row.SetName(generator->Name());
                row.SetSpecs(generator->Specs());
            }
        });
    }
    m_view.First();
}

void TElectricityCalcDM::Save()
{
    // Brings the generator prices in the rows up to date before they are copied.
    CalcCompositePrice();
    // The saved sources are replaced as a whole, and the new records take over the IDs of the
    // rows.
    for (ElectricitySourceRecord& source : m_sources.Records())
        source.Delete();
    for (const Row& row : m_rowsById.Records()) {
        // A row whose name was refused is no source.
        if (row.IsGenerator() || !row.Name().isEmpty())
            m_sources.AddRecord([&](ElectricitySourceRecord& source) { CopySource(source, row); });
    }
}

void TElectricityCalcDM::CalcCompositePrice()
{
    // Writes the generator prices into the rows for display; the weighted price works them out
    // again for itself.
    for (Row& row : m_rows.Records()) {
        if (row.IsGenerator())
            row.SetPrice(PriceOf(row, m_resources));
    }
    m_compositePrice = WeightedPrice(m_rowsById.Records(), m_resources);
    emit CompositePriceChanged(m_compositePrice);
}

void TElectricityCalcDM::CalcSavedPrice()
{
    // Neither writes prices back to the saved sources nor emits the signal.
    m_compositePrice = WeightedPrice(m_sourcesById.Records(), m_resources);
}

} // namespace kovalt
