/*
 * Types the rows of a script into an open project. RunSectionScript makes an Entry of each CSV
 * row, and SectionScript::Enter picks the method by its first word; many of these write through
 * Fill or AddRow, which type into the project's views. The order of rows matters: bills are nested
 * by indent below earlier ones, and coefficient, factor, share and replace rows work on the
 * current ration. After each row the prompts must have stayed silent, and a failure is reported
 * with the row's place.
 */
#include "tools/data/example/section_script.h"

#include "model/adjustments/adjust_data.h"
#include "model/bills/bills_module.h"
#include "model/fees/fee_calc.h"
#include "model/fees/fee_rates.h"
#include "model/materials/editing/price_commands.h"
#include "model/materials/material_data.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/rations/ration_data.h"
#include "model/resources/project_glj.h"
#include "platform/files.h"
#include "platform/number_format.h"
#include "platform/paths.h"
#include "tools/data/csv.h"
#include "tools/data/example/unattended_work.h"

#include <map>

namespace kovalt::datatool {
namespace {

constexpr int kIndentWidth = 2;

/// One row of a script: a word, the cells that follow it, and then any number of `Field=text`.
struct Entry
{
    QString word;
    int depth = 0;
    QStringList cells;
    std::vector<std::pair<QString, QString>> fields;

    // The depth is the word's position in the untrimmed cell divided by the indent width: four
    // spaces before "bill" give 2, and five do too. `word` must stay declared before `depth`,
    // whose initializer reads it.
    explicit Entry(const CsvRow& row)
        : word(row.front().text.trimmed())
        , depth(static_cast<int>(row.front().text.indexOf(word)) / kIndentWidth)
    {
        for (const CsvCell& cell : row | std::views::drop(1)) {
            // The first equals sign divides, so "Name=a=b" sets Name to "a=b". A cell that begins
            // with the sign has no field name and stays a plain cell.
            if (const qsizetype sign = cell.text.indexOf(u'='); sign > 0)
                fields.emplace_back(cell.text.left(sign), cell.text.mid(sign + 1));
            else
                cells << cell.text;
        }
    }

    // Gives an empty string past the last cell, so the methods can ask for cells that a short row
    // leaves out.
    QString operator[](int index) const { return cells.value(index); }
};

class SectionScript
{
public:
    // Holds references into the project, which must outlive the script. `m_materials` is reached
    // through `m_resources`, so it must stay declared after it.
    SectionScript(TKvProject& project, UnattendedPrompts& prompts)
        : m_project(project)
        , m_prompts(prompts)
        , m_rations(project.RationData())
        , m_adjustments(project.AdjustData())
        , m_resources(project.ProjectGLJ())
        , m_materials(m_resources.MaterialData())
    {
    }

    void Enter(const Entry& entry);

private:
    void Agree(const Entry& entry) { m_prompts.AgreeTo(entry[0]); }
    void Property(const Entry& entry);
    void FeeParameter(const Entry& entry);
    void VehicleTax(const Entry& entry);
    void Bill(const Entry& entry);
    void Ration(const Entry& entry) { AddRow(m_rations.lmvRations(), {u"Code", u"Quantity"}, entry); }
    void Item(const Entry& entry);
    void Equipment(const Entry& entry);
    void Parameters(const Entry& entry);
    void Coefficient(const Entry& entry);
    void Factor(const Entry& entry);
    void Share(const Entry& entry);
    void Replace(const Entry& entry);
    void Resource(const Entry& entry);
    void Material(const Entry& entry);
    void Source(const Entry& entry) { AddRow(m_materials.lmvMtOrgPrice(), {u"Location", u"Price"}, entry); }
    void Freight(const Entry& entry);
    void Haul(const Entry& entry);

    using Fields = std::initializer_list<QStringView>;
    /// The entry's cells from `firstCell` on go into the fields of the same position; empty ones are passed over.
    void Fill(TlmDataView& view, TlmDataRecord& record, Fields fields, const Entry& entry, int firstCell = 0);
    // The first cell creates the row and is typed even if empty; Fill then types the rest from
    // position 1 on.
    template <typename Record>
    void AddRow(RecordView<Record>& view, Fields fields, const Entry& entry)
    {
        Fill(view, TypeNewRow(m_project, view, *fields.begin(), entry[0]), fields, entry, 1);
    }
    TKvBillsItem* FindBill(const TKvBillsItem* parent, const QString& code, const QString& name) const;
    // Asks the project each time and keeps no ration of its own, so it follows whatever the last
    // row made current.
    TKvRationRecord& CurrentRation() const { return Found(m_rations.CurrentRation(), u"ration"_s); }
    TKvProjectGLJRecord& FindResource(const QString& code) const { return Found(m_resources.FindByCode(code), code); }

    TKvProject& m_project;
    UnattendedPrompts& m_prompts;
    TKvRationData& m_rations;
    TKvRAdjustData& m_adjustments;
    TProjectGLJ& m_resources;
    TMaterialData& m_materials;
    std::vector<TKvBillsItem*> m_path; // from the top level to the last bill entered
};

void SectionScript::Enter(const Entry& entry)
{
    // The keys are views of string literals, which last as long as the program, so the static map
    // may hold them.
    static const std::map<QStringView, void (SectionScript::*)(const Entry&)> kWords = {
        {u"agree", &SectionScript::Agree},
        {u"property", &SectionScript::Property},
        {u"fee", &SectionScript::FeeParameter},
        {u"vehicle-tax", &SectionScript::VehicleTax},
        {u"bill", &SectionScript::Bill},
        {u"ration", &SectionScript::Ration},
        {u"item", &SectionScript::Item},
        {u"equipment", &SectionScript::Equipment},
        {u"parameters", &SectionScript::Parameters},
        {u"coefficient", &SectionScript::Coefficient},
        {u"factor", &SectionScript::Factor},
        {u"share", &SectionScript::Share},
        {u"replace", &SectionScript::Replace},
        {u"resource", &SectionScript::Resource},
        {u"material", &SectionScript::Material},
        {u"source", &SectionScript::Source},
        {u"freight", &SectionScript::Freight},
        {u"haul", &SectionScript::Haul},
    };
    // The comparison is exact, so "Bill" is not taken for "bill".
    const auto found = kWords.find(entry.word);
    if (found == kWords.end())
        throw Error(u"a row cannot begin with '%1'"_s.arg(entry.word));
    (this->*found->second)(entry);
}

void SectionScript::Fill(TlmDataView& view, TlmDataRecord& record, Fields fields, const Entry& entry, int firstCell)
{
    // `firstCell` counts in both lists: with 3, cell 3 goes into field 3, and the cells before it
    // are not typed.
    for (int cell = firstCell; cell < std::ssize(fields); ++cell) {
        if (!entry[cell].isEmpty())
            TypeCell(m_project, view, record, std::data(fields)[cell], entry[cell]);
    }
    // Named fields come after the positional ones and so win if both give the same field. They are
    // typed even when empty: "Name=" clears the name, which an empty cell cannot do.
    for (const auto& [field, text] : entry.fields)
        TypeCell(m_project, view, record, field, text);
}

void SectionScript::Property(const Entry& entry)
{
    // The road length is a number with a setter of its own; every other name is passed on as text.
    if (entry[0] == u"RoadLength")
        m_project.Property().SetRoadLength(static_cast<double>(StrToFloat(entry[1])));
    else
        m_project.Property().SetString(entry[0], entry[1]);
}

void SectionScript::FeeParameter(const Entry& entry)
{
    const std::vector<FeeItem> items = m_project.FeeCalc().Params();
    const auto item = std::ranges::find(items, entry[0], &FeeItem::name);
    // An unknown name and a refused text end in the same error.
    if (item == items.end() || !m_project.FeeCalc().SetParamText(item->id, item->minorId, entry[1]))
        throw Error(u"the fee parameter '%1' does not take '%2'"_s.arg(entry[0], entry[1]));
    m_project.FeeRates().ReloadRates();
}

void SectionScript::VehicleTax(const Entry& entry)
{
    if (!ChooseFeeTaxFile(m_project, entry[0]))
        throw Error(u"there is no vehicle-tax standard '%1'"_s.arg(entry[0]));
}

TKvBillsItem* SectionScript::FindBill(const TKvBillsItem* parent, const QString& code, const QString& name) const
{
    // Looks only among the children of `parent`. With a code, the code alone decides and the name
    // is ignored; without one, the bill must have no code either and bear the same name.
    for (TKvBillsItem* bill : m_project.BillsTree().Nodes()) {
        if (bill->ParentID() == TKvBillsItem::IdOf(parent) && bill->Record().Code() == code &&
            (!code.isEmpty() || bill->Record().Name() == name))
            return bill;
    }
    return nullptr;
}

void SectionScript::Bill(const Entry& entry)
{
    // `m_path` holds one bill for each level, so its size is the greatest depth allowed. After
    // bills at depths 0 and 1 it is 2: a bill at depth 2 goes below the last one, and one at depth
    // 3 is refused.
    if (entry.depth > std::ssize(m_path))
        throw Error(u"the bill is indented too far"_s);
    // Drops the bills at this depth and deeper, which leaves the parent at the end. At depth 0
    // nothing is left, and the bill goes to the top level.
    m_path.resize(entry.depth);
    const TKvBillsItem* parent = m_path.empty() ? nullptr : m_path.back();
    TKvBillsItem* existing = FindBill(parent, entry[0], entry[1]);
    TKvBillsItem& bill = *m_path.emplace_back(existing ? existing : &AppendBill(m_project, parent));
    // AppendBill has done this for a new bill; one that was found still needs it.
    bill.MakeCurrent();

    constexpr int kQuantityCell = 3;
    const bool design = m_project.IsBudgetType();
    // A bill that was already there keeps its code, name and units, and typing starts at the
    // quantity. Named fields are typed in either case.
    Fill(m_project.BillsModule().lmvBills(), bill.Record(),
         {u"Code", u"Name", u"Units", design ? u"DesignQuantity" : u"Quantity", design ? u"DesignPrice" : u"UnitPrice"},
         entry, existing ? kQuantityCell : 0);
}

void SectionScript::Item(const Entry& entry)
{
    // Goes into the same view as a ration, but the row is begun with a name instead of a code.
    AddRow(m_rations.lmvRations(), {u"Name", u"Unit", u"Quantity", u"BuildingUnitPrice"}, entry);
}

void SectionScript::Equipment(const Entry& entry)
{
    // The empty row is inserted first, so Fill types all the cells, the first included.
    Fill(m_rations.lmvMachineElectron(), Found(m_rations.InsertEmptyEquipment(), u"place for equipment"_s),
         {u"Name", u"Unit", u"Quantity", u"UnitDirectFee"}, entry);
}

void SectionScript::Parameters(const Entry& entry)
{
    auto& view = m_adjustments.lmvFZAdjust();
    // Cells match the rows of the view by position. Unlike in Fill, an empty cell is typed too.
    for (int row = 0; row < entry.cells.size(); ++row)
        TypeCell(m_project, view, Found(view.GetRecord(row), u"such parameter"_s), u"NewValue", entry[row]);
}

void SectionScript::Coefficient(const Entry& entry)
{
    // Selects the first coefficient of that name and returns, so the end of the loop is reached
    // only when there is none.
    for (TKvXSAdjustRecord& row : m_adjustments.CoefficientsOf(CurrentRation().ID())) {
        if (m_adjustments.CoefName(row) == entry[0])
            return TypeCell(m_project, m_adjustments.lmvXSAdjust(), row, u"Selected", u"True"_s);
    }
    throw Error(u"the ration has no coefficient '%1'"_s.arg(entry[0]));
}

void SectionScript::Factor(const Entry& entry)
{
    auto& row = Found(m_adjustments.FindRationCoef(CurrentRation().ID(), RationCoef::Custom), u"own coefficient"_s);
    if (!m_adjustments.TypeCoefFactor(row, FactorPart::WholeRation, entry[0]))
        throw Error(u"'%1' is no factor"_s.arg(entry[0]));
}

void SectionScript::Share(const Entry& entry)
{
    // A share belongs to a ration and a resource together, so the code is first turned into the
    // resource's ID.
    auto& share = Found(m_adjustments.FindProportion(CurrentRation().ID(), FindResource(entry[0]).ID()), u"share"_s);
    TypeCell(m_project, m_adjustments.lmvPBAdjust(), share, u"Proportion", entry[1]);
}

void SectionScript::Replace(const Entry& entry)
{
    const TKvRationRecord& ration = CurrentRation();
    // The line to be replaced must belong to the current ration. Its replacement need not, and is
    // looked up by code with the ration's library and passed on by key.
    TKvGLJRecord& line = Found(m_project.GLJData().FindLineByCode(ration.ID(), entry[0]), entry[0]);
    const QString key = Found(m_resources.FindCodeAnywhere(entry[1], ration.LibID()), entry[1]).Key();
    if (!m_adjustments.ReplaceLineGLJ(line, key, ration.LibID()))
        throw Error(u"%1 cannot take the place of %2"_s.arg(entry[1], entry[0]));
}

void SectionScript::Resource(const Entry& entry)
{
    // Gathered first, so that the search below takes in what earlier rows have entered.
    m_resources.GatherAmounts();
    // The first cell has served to find the resource. "Code" only holds its position, so that the
    // second cell goes into "BudgetPrice".
    Fill(m_resources.lmvProjectGLJ(), FindResource(entry[0]), {u"Code", u"BudgetPrice"}, entry, 1);
}

void SectionScript::Material(const Entry& entry)
{
    m_resources.GatherAmounts();
    const TKvProjectGLJRecord& resource = FindResource(entry[0]);
    if (!m_materials.AddMaterialForResource(resource))
        throw Error(u"the price of %1 cannot be calculated"_s.arg(entry[0]));
    // Source, freight and haul rows name no material, so they depend on the one located here.
    m_materials.LocateMaterial(resource.ID());
}

void SectionScript::Freight(const Entry& entry)
{
    AddRow(m_materials.lmvMtTransPrice(), {u"Locations", u"Conveyance", u"Length", u"UnitPrice", u"ZXPrice"}, entry);
}

void SectionScript::Haul(const Entry& entry)
{
    TypeNewRow(m_project, m_materials.lmvMtTransRations(), u"Code", entry[0]);
    // An empty second cell leaves the parameter as the new row has it.
    if (!entry[1].isEmpty())
        m_materials.SetRationParam(0, MaterialSide::Transport, static_cast<double>(StrToFloat(entry[1])));
}

} // namespace

void RunSectionScript(const QString& fileName, TKvProject& project, UnattendedPrompts& prompts)
{
    // Each file gets a new script with an empty bill path, so its first bill must stand at depth
    // 0.
    SectionScript script(project, prompts);
    // The whole file is parsed before the first row is entered, so malformed CSV leaves the
    // project as it was.
    for (const CsvRow& row : ParseCsv(ReadTextFile(fileName), fileName)) {
        const Entry entry(row);
        // The word is trimmed, so an indented remark is skipped as well, and its indent has no
        // effect on the bills.
        if (entry.word.startsWith(u'#'))
            continue;
        // Two blocks are needed because an Error thrown in the inner handler would not be caught
        // by a handler of the same block. The outer one gives both kinds of failure their place in
        // the file.
        try {
            try {
                script.Enter(entry);
            } catch (const Abort&) {
                // If the program gave a message before it aborted, that text becomes the error;
                // the general one below is for a silent abort.
                prompts.RequireSilence();
                throw Error(u"the entry was refused"_s);
            }
            prompts.RequireSilence();
        } catch (const Error& error) {
            throw SourceError(fileName, row.front(), error.Message());
        }
    }
}

} // namespace kovalt::datatool
