/*
 * Turns the XML elements of a bill into ration records. Each import method makes one XmlRowReader,
 * which creates records through NewRow and writes their figures through RowFigures, where
 * malformed text throws an Error. A ration takes two steps: AddRation loads the code from a
 * library and removes the record again if that fails, then FinishRation fills in the record just
 * added, so it may only follow a successful AddRation. Items need no library and are filled in one
 * step. Adjust texts that cannot be resolved gather in the adjustment data until
 * ReportUnresolvedAdjustments shows and clears them.
 */
#include "data/dataset/guards.h"
#include "foundation/codes/value_maps.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/messages/user_prompts.h"
#include "foundation/resources/resource_key.h"
#include "model/adjustments/adjust_data.h"
#include "model/adjustments/ration_expert.h"
#include "model/adjustments/texts/resolvers.h"
#include "model/bills/bills_item.h"
#include "model/formulas/exprs_data.h"
#include "model/project/project.h"
#include "model/rations/editing/row_entries.h"
#include "model/rations/project_ration_libs.h"
#include "model/rations/ration_data.h"
#include "model/resources/project_glj.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"
#include "platform/xml.h"

// Rations and items that the interchange formats hand over, one bill at a time.

namespace kovalt {
namespace {

/// The national books that `BelongLibID` numbers.
constexpr QStringView kNationalLibFiles[] = {
    u"部颁公路工程预算定额(2018).zvr",
    u"部颁公路工程概算定额(2018).zvr",
    u"部颁公路工程估算指标(2018).zvr",
};

const QString kFailedAdjustmentsFile = u"UserData/导入XML调整失败定额.txt"_s;

// Both kinds of lookup below pass the code column first, as the one to search, and then the column
// whose value is wanted.
constexpr int kFeeKindNumberColumn = 0;
constexpr int kFeeKindCodeColumn = 2;
constexpr int kLibNameColumn = 0;
constexpr int kLibCodeColumn = 1;

QString BillCaption(const TKvBillsItem& bill)
{
    return u"%1 %2 %3"_s.arg(bill.GetCode(), bill.GetB_Code(), bill.Record().Name());
}

std::optional<double> NumberOf(QStringView text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

std::optional<Currency> MoneyOf(QStringView text)
{
    return Currency::TryParse(text.trimmed());
}

/// True and False, or a number.
std::optional<bool> BoolOf(QStringView text)
{
    if (text.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    // Any number other than zero counts as true, so "1" and "2" both give true and "0" gives
    // false.
    const auto number = NumberOf(text);
    return number ? std::optional(*number != 0) : std::nullopt;
}

/// Writes the figures of one row of a file into its record: an empty text leaves the column null, and a text that is
/// no number is refused, naming the row ("“203-1 挖土方”中“2001001 水泥”"), the attribute and the text.
class RowFigures
{
public:
    // The place named in error messages is put together here, from the code and name passed in, so
    // it does not depend on the record's fields being filled yet.
    RowFigures(TKvRationRecord& row, const TKvBillsItem& bill, const QString& code, const QString& name)
        : m_row(row)
        , m_place(u"%1中%2"_s.arg(Label(bill.GetCode(), bill.Record().Name()), Label(code, name)))
    {
    }

    template <typename Column>
    void SetNumber(Column column, QStringView attribute, const QString& text) const
    {
        if (const std::optional<double> value = Read(NumberOf, attribute, text))
            m_row.Set(column, *value);
        else
            m_row.Clear(column);
    }

    template <typename Column>
    void SetInteger(Column column, QStringView attribute, const QString& text) const
    {
        // The text is read as a double and cut towards zero, so "3" and "3.7" both store 3.
        if (const std::optional<double> value = Read(NumberOf, attribute, text))
            m_row.Set(column, static_cast<int>(*value));
        else
            m_row.Clear(column);
    }

    template <typename Column>
    void SetMoney(Column column, QStringView attribute, const QString& text) const
    {
        if (const std::optional<Currency> value = Read(MoneyOf, attribute, text))
            m_row.Set(column, *value);
        else
            m_row.Clear(column);
    }

    template <typename Column>
    void SetBool(Column column, QStringView attribute, const QString& text) const
    {
        if (const std::optional<bool> value = Read(BoolOf, attribute, text))
            m_row.Set(column, *value);
        else
            m_row.Clear(column);
    }

private:
    // Trimming drops the joining space when the code or the name is empty, so a row without a code
    // is labelled by its name alone.
    static QString Label(const QString& code, const QString& name)
    {
        return u"“%1”"_s.arg((code + u' ' + name).trimmed());
    }

    // Separates the two ways of having no value: blank text returns nothing and lets the setter
    // clear the column, while text that the reader refuses throws. The return type follows the
    // reader, so one function serves numbers, money and flags.
    template <typename Reader>
    auto Read(Reader reader, QStringView attribute, const QString& text) const -> decltype(reader(text))
    {
        if (text.trimmed().isEmpty())
            return std::nullopt;
        const auto value = reader(text);
        if (!value)
            throw Error(u"%1的“%2”不是数字：%3"_s.arg(m_place, attribute, text.trimmed()));
        return value;
    }

    // Held by reference, so a RowFigures must not outlive the record it writes to.
    TKvRationRecord& m_row;
    QString m_place;
};

/// Reads the rows of one bill, keeping the library of the row before for rows that name none.
class XmlRowReader
{
public:
    /// Adjust texts that cannot be read are reported after each ration, or left for the caller to report.
    enum class Failures { ReportEach, Collect };

    // A reader is made for one bill and one import call, so the remembered library does not carry
    // over to the next bill.
    XmlRowReader(TKvRationData& rations, const TKvBillsItem& bill, Failures failures = Failures::ReportEach)
        : m_rations(rations)
        , m_project(rations.Project())
        , m_bill(bill)
        , m_failures(failures)
    {
    }

    /// False when the library cannot load the code; then nothing was added.
    /// A non-empty `requiredUnit` takes the ration only when the library gives it that unit.
    bool AddRation(const XmlElement& node, const QString& code, const QString& libFile, int& serialNo,
                   const QString& requiredUnit = {});
    void AddItem(const XmlElement& node, int serialNo, PickedAs kind);
    void AddPricedItem(const XmlElement& node);
    void AddCost(const XmlElement& node, int serialNo);
    /// The values that the document gives a ration that its library has loaded, then its adjust text.
    void FinishRation(const XmlElement& node, QStringView quantityAttribute, const QString& feeKind,
                      const QString& adjustText, const QString& expression = {});

private:
    int LibOfFile(const QString& fileName);

    int DefaultLib() { return m_rations.GetDefaultLibID(DefaultLibKind::Budget); }
    void Adjust(TKvRationRecord& row, const QString& adjustText);
    TKvRationRecord* NewRow(const std::function<void(TKvRationRecord&)>& fill);
    void BindResource(TKvRationRecord& row, const QString& key);

    TKvRationData& m_rations;
    TKvProject& m_project;
    const TKvBillsItem& m_bill;
    Failures m_failures;
    // Empty until a ration has been tried. It may also hold -1 after a library that would not
    // open, and then rows that name no library fail too, until one names another file.
    std::optional<int> m_libId; // of the row before
    // Set only when AddRation succeeds, and read by FinishRation without a null check.
    TKvRationRecord* m_last = nullptr;
};

// Attaches the library to the project if its file name can be resolved, and opens it. The result
// is -1 when the name cannot be resolved or the library does not open, and AddRation treats that
// as a code that cannot be loaded.
int XmlRowReader::LibOfFile(const QString& fileName)
{
    TKvProjectRationLibs& libs = m_project.RationLibs();
    const std::optional<QString> path = libs.ResolveFileName(fileName);
    if (!path)
        return -1;
    const int id = libs.AddLib(*path);
    libs.OpenLib(id);
    const TKvProjectRationLib* lib = libs.LibByID(id);
    return lib && lib->IsOpened() ? id : -1;
}

// Creates a record that belongs to the reader's bill. The ID and the bill are set before the
// callback runs, so the callback can rely on them.
TKvRationRecord* XmlRowReader::NewRow(const std::function<void(TKvRationRecord&)>& fill)
{
    const int id = m_rations.NewRationID();
    TKvRationRecord* row = m_rations.lmsRations().AddRecord([&](TKvRationRecord& added) {
        added.SetID(id);
        added.SetBillsItemID(m_bill.ID());
        fill(added);
    });
    // Moves the project's counter past the ID just used, before another row asks for one.
    m_project.SetMaxRationID(id + 1);
    return row;
}

bool XmlRowReader::AddRation(const XmlElement& node, const QString& code, const QString& libFile, int& serialNo,
                             const QString& requiredUnit)
{
    // A named file replaces the remembered library. Without a name the row before decides, and the
    // default budget library is used only if no earlier row has settled on one.
    if (!libFile.isEmpty())
        m_libId = LibOfFile(libFile);
    else if (!m_libId)
        m_libId = DefaultLib();
    const int libId = *m_libId;
    // The record has to exist before the library is asked, because ApplyRationCode loads into it.
    // A failed try therefore has to delete it again.
    TKvRationRecord* row = NewRow([&](TKvRationRecord& added) {
        added.SetLibID(libId);
        added.SetCode(code);
        added.SetType(RowType::Ration);
    });
    // Compares the unit that the library has just loaded, so it only makes sense after
    // ApplyRationCode. Case and outer spaces are ignored: "M3 " matches "m3".
    const auto hasRequiredUnit = [&] {
        return requiredUnit.isEmpty() ||
               row->Unit().trimmed().compare(requiredUnit.trimmed(), Qt::CaseInsensitive) == 0;
    };
    // The order of the tests matters: a negative library ID must not reach ApplyRationCode, and
    // the unit is known only once that call has succeeded.
    if (libId < 0 || !m_rations.RationExpert().ApplyRationCode(*row, code, libId, Quiet::Yes) || !hasRequiredUnit()) {
        m_rations.lmsRations().DeleteRecord(row);
        // NewRow has already moved the counter on, so it is set again once the record is gone.
        m_project.SetMaxRationID(m_rations.NewRationID());
        return false;
    }
    {
        const RecordEdit edit(*row);
        // The caller's number moves on only for a row that stays. If 5 is next and a code fails to
        // load, the following ration still gets 5.
        row->SetSerialNo(serialNo++);
        // Type and library are set again after the load, so they hold whatever ApplyRationCode has
        // written to the row.
        row->SetType(RowType::Ration);
        row->SetLibID(libId);
        SetReportCodes(*row, m_project.RationLibs().LibByID(libId)->GetCodePrefix(), code);
        // The document's name goes before the library's, which serves as the fallback.
        row->SetName(node.Attribute(u"Name", row->Name()));
        // "Units" is preferred to "Unit". With neither, the library's unit stays. This comes after
        // the check on the required unit, which must see the library's own.
        const QString unit = node.Attribute(u"Units", node.Attribute(u"Unit"));
        if (!unit.isEmpty())
            row->SetUnit(unit);
    }
    m_last = row;
    return true;
}

// Works on the row that the last successful AddRation left in m_last. The quantity is written
// first, then passed on to the resource lines and the expression, and the adjust text is applied
// at the end to the completed row.
void XmlRowReader::FinishRation(const XmlElement& node, QStringView quantityAttribute, const QString& feeKind,
                                const QString& adjustText, const QString& expression)
{
    TKvRationRecord& row = *m_last;
    {
        const RecordEdit edit(row);
        const RowFigures figures(row, m_bill, row.Code(), row.Name());
        figures.SetNumber(TKvRationRecord::Col::Quantity, quantityAttribute, node.Attribute(quantityAttribute));
        // Skipped when empty, because SetInteger would clear the column and lose a fee kind that
        // is already on the row.
        if (!feeKind.isEmpty())
            figures.SetInteger(TKvRationRecord::Col::GetFeeKind, u"FeeType", feeKind);
    }
    // Takes the quantity back from the record, so the resource lines get the value as stored and
    // not the document's text.
    m_rations.GLJData().SetRationItemQuantity(row.ID(), row.Quantity());
    // The expression is filed under the row's ID together with the quantity just read.
    if (!expression.isEmpty())
        m_project.ExprsData().SetExpr({ExprOwner::Ration, ExprKind::Quantity, row.ID()}, expression, row.Quantity());
    Adjust(row, adjustText);
}

void XmlRowReader::Adjust(TKvRationRecord& row, const QString& adjustText)
{
    if (adjustText.isEmpty())
        return;
    TKvRAdjustData& adjustments = m_rations.AdjustData();
    // The bill's index counts from zero and the row number given here from one, so the first bill
    // is row 1.
    const CodeItemOptions options{
        .libId = row.LibID(), .exactCoefText = true, .billRow = m_bill.FlatIndex() + 1, .adjustText = adjustText};
    const std::vector<TResiveInfo> items = TDrawingRationResolver().Resolve(adjustText);
    // A text that yields no items at all is noted whole as unresolved. Otherwise the items are
    // applied, and the outcome becomes the row's adjust state.
    if (items.empty())
        adjustments.AddUnresolvedMessage(options, row.Code(), adjustText);
    else
        TKvRAdjustData::SetAdjustState(row, adjustments.ApplyCodeItems(items, row, options));
    // With Collect the messages stay in the adjustment data, and whoever started the import has to
    // call ReportUnresolvedAdjustments.
    if (m_failures == Failures::ReportEach)
        m_rations.ReportUnresolvedAdjustments();
}

} // namespace

// Does nothing when no messages are waiting, which is why it can be called after each ration.
// Otherwise it warns with the count, writes the list to a file in GBK and shows it.
void TKvRationData::ReportUnresolvedAdjustments()
{
    // A reference to the adjustment data's own list, so clearing it at the end keeps the same
    // messages from being reported again.
    QStringList& failures = AdjustData().UnresolvedMessages();
    if (failures.isEmpty())
        return;
    ShowWarningMessage(u"有%1条定额的调整状态无法识别，请手工调整。"_s.arg(failures.size()));
    const QString text = failures.join(u"\r\n"_s);
    try {
        ReplaceFile(GetAppPath() + u'/' + kFailedAdjustmentsFile, ToGbk(text));
    } catch (const FileError&) {
        // The list is still shown.
    }
    CurrentPrompts().ShowLongText(u"导入XML调整失败定额"_s, text);
    failures.clear();
}

namespace {

// Ties an item to a project resource and takes over that resource's prices. If none can be found
// or added, the row stays unbound and keeps the prices read from the document.
void XmlRowReader::BindResource(TKvRationRecord& row, const QString& key)
{
    TProjectGLJ& resources = m_project.ProjectGLJ();
    // Items made from XML have no library set, and a null library is passed as 0.
    const int id = resources.AddGLJGetID(row.IsNull(TKvRationRecord::Col::LibID) ? 0 : row.LibID(), key,
                                         ResourceSearch::Everywhere);
    const TKvProjectGLJRecord* resource = resources.FindByID(id);
    if (!resource)
        return;
    row.SetGLJID(id);
    row.SetGLJMode(1);
    // The resource's prices replace those already on the row, so this has to run after the
    // document's figures have been written.
    row.SetUnitDirectFee(resource->BudgetPrice());
    row.SetBuildingUnitPrice(resource->BudgetPrice());
    row.SetRationUnitDirectFee(resource->BasePrice());
}

void XmlRowReader::AddItem(const XmlElement& node, int serialNo, PickedAs kind)
{
    const bool equipment = kind == PickedAs::Equipment;
    const QString code = node.Attribute(u"Code");
    const QString name = node.Attribute(u"Name");
    const QString unit = node.Attribute(u"Units");
    // The test is for presence, not content: an empty "Specs" attribute still wins over a filled
    // "Spec".
    const QString specs = node.HasAttribute(u"Specs") ? node.Attribute(u"Specs") : node.Attribute(u"Spec");
    StepProgress(1, u"正在导入量价、设备：%1 %2(清单：%3)"_s.arg(code, name, BillCaption(m_bill)));
    const QString adjustText = node.Attribute(u"AdjustStr");
    // The row is filled inside the callback, so everything below is written while the record is
    // being added.
    NewRow([&](TKvRationRecord& row) {
        using Col = TKvRationRecord::Col;
        row.SetSerialNo(serialNo);
        row.SetCode(code);
        row.SetName(name);
        row.SetUnit(unit);
        row.SetSpecs(specs);
        row.SetType(RowType::Item);
        const RowFigures figures(row, m_bill, code, name);
        figures.SetInteger(Col::GetFeeKind, u"FeeType", node.Attribute(u"FeeType"));
        // A filled "AdjustStr" packs the figures into one comma-separated text, and the price and
        // flag attributes are then not read. For an item, "350,340,1,0" gives a unit price of 350,
        // a base price of 340, profit on and tax off.
        if (!adjustText.isEmpty()) {
            // Fields that are missing stay empty.
            const QStringList fields = adjustText.split(u',');
            const auto field = [&](int index) { return index < fields.size() ? fields[index] : QString(); };
            if (equipment) {
                row.SetIsMECalc(true);
                // For equipment the order is price, base price, three rates and the tax flag.
                figures.SetMoney(Col::UnitDirectFee, u"AdjustStr", field(0));
                figures.SetMoney(Col::UnitPrice, u"AdjustStr", field(1));
                figures.SetNumber(Col::YZFeeRate, u"AdjustStr", field(2));
                figures.SetNumber(Col::YBFeeRate, u"AdjustStr", field(3));
                figures.SetNumber(Col::CBFeeRate, u"AdjustStr", field(4));
                figures.SetBool(Col::IsCalcTax, u"AdjustStr", field(5));
                row.SetCountPriceType(ItemKind::Machine);
            } else {
                figures.SetMoney(Col::UnitDirectFee, u"AdjustStr", field(0));
                figures.SetMoney(Col::RationUnitDirectFee, u"AdjustStr", field(1));
                // The first field serves twice, as the direct fee and as the building unit price.
                figures.SetMoney(Col::BuildingUnitPrice, u"AdjustStr", field(0));
                figures.SetBool(Col::IsCalcProfit, u"AdjustStr", field(2));
                figures.SetBool(Col::IsCalcTax, u"AdjustStr", field(3));
                // The kind comes from the text here. Without "AdjustStr" an item is always filed
                // as material.
                figures.SetInteger(Col::CountPriceType, u"AdjustStr", field(4));
                row.SetIsUserRationName(true);
            }
        } else {
            const QString price = node.Attribute(u"Price");
            if (equipment) {
                row.SetIsMECalc(true);
                figures.SetMoney(Col::UnitDirectFee, u"Price", price);
                figures.SetMoney(Col::UnitPrice, u"BasePrice", node.Attribute(u"BasePrice"));
                row.SetCountPriceType(ItemKind::Machine);
            } else {
                // One price fills all three columns: "350" makes the unit, base and building
                // prices 350, until a bound resource replaces them.
                figures.SetMoney(Col::UnitDirectFee, u"Price", price);
                figures.SetMoney(Col::RationUnitDirectFee, u"Price", price);
                figures.SetMoney(Col::BuildingUnitPrice, u"Price", price);
                row.SetCountPriceType(ItemKind::Material);
                row.SetIsUserRationName(true);
            }
            figures.SetBool(Col::IsCalcProfit, u"CalcProfit", node.Attribute(u"CalcProfit"));
            figures.SetBool(Col::IsCalcTax, u"CalcTax", node.Attribute(u"CalcTax"));
        }
        // Items belong to no library, so the report codes are made with an empty prefix.
        SetReportCodes(row, {}, code);
        figures.SetNumber(Col::Quantity, u"Quantity", node.Attribute(u"Quantity"));
        // Equipment and items without a code are not bound, and so keep the document's prices.
        if (!equipment && !code.isEmpty())
            BindResource(row, MakeGLJKey(code, name, specs, unit));
    });
}

// Takes an item whose fees are already worked out in the document. The project resource is found
// or created first, so that the row can be given its ID.
void XmlRowReader::AddPricedItem(const XmlElement& node)
{
    using Col = TKvRationRecord::Col;
    const QString dataType = node.Attribute(u"数据类型");
    const bool equipment = dataType == u"2";
    const QString code = node.Attribute(u"定额编号");
    const QString name = node.Attribute(u"定额名称");
    const QString unit = node.Attribute(u"单位");
    const QString price = node.Attribute(u"单价");
    TProjectGLJ& resources = m_project.ProjectGLJ();
    const LibraryResourceRecord* library = resources.FindCodeAnywhere(code, 0);
    // The library's base price is used only if the name agrees as well as the code. Otherwise the
    // document's price stands in, and a price that cannot be read counts as zero at this point.
    const Currency basePrice =
        library && library->Name() == name ? library->BasePrice() : MoneyOf(price).value_or(Currency{});
    // The format gives no specs, so the key is made with empty ones, matching the empty specs of a
    // resource added below.
    const QString key = MakeGLJKey(code, name, {}, unit);
    TKvProjectGLJRecord* resource = resources.FindByKey(key);
    // A resource that the project already has is used as it is. Its prices are not changed to the
    // document's.
    if (!resource) {
        resource = resources.AppendRecord([&](TKvProjectGLJRecord& added) {
            added.SetLibID(0);
            added.SetCode(code);
            added.SetName(name);
            added.SetUnit(unit);
            added.SetSpecs({});
            added.SetPeriodQtyCoe(1);
            added.SetBudgetPrice(MoneyOf(price).value_or(Currency{}));
            added.SetBasePrice(basePrice);
            added.SetMain(true);
            added.SetNew(false);
            added.SetIsEvaluate(true);
            added.SetTypeAndSort(equipment ? static_cast<int>(ResourceType::Equipment)
                                           : static_cast<int>(ResourceType::Material));
            added.SetSortParam(0);
            added.SetCalculateType(0);
            added.SetUUID({});
        });
    }
    // Pairs each fee attribute with its column. The fees are copied as given, and one that is
    // absent or blank leaves its column null.
    constexpr std::pair<QStringView, TypedColumn<FieldType::Currency>> kFees[] = {
        {u"合价", Col::BuildingFee},
        {u"人工费", Col::LabourFee},
        {u"主材费", Col::MaterialFee},
        {u"机械使用费", Col::MachineFee},
        {u"设备费", Col::EquipmentFee},
        {u"措施费1", Col::OtherFee1},
        {u"措施费2", Col::OtherFee2},
        {u"企业管理费", Col::ManageFee},
        {u"规费", Col::LocaleFee},
        {u"利润", Col::Profit},
        {u"税金", Col::Tax},
    };
    NewRow([&](TKvRationRecord& row) {
        row.SetType(RowType::Item);
        row.SetGLJMode(1);
        row.SetGUIDStr(node.Attribute(u"GUID"));
        row.SetIsEvaluate(true);
        // The base price goes into a different column for each kind: the ration unit price for
        // type "1", the unit price for equipment. Other types get neither a kind nor a base price.
        if (dataType == u"1") {
            row.SetCountPriceType(ItemKind::Material);
            row.SetRationUnitDirectFee(basePrice);
        } else if (equipment) {
            row.SetCountPriceType(ItemKind::Machine);
            row.SetIsMECalc(true);
            row.SetUnitPrice(basePrice);
        }
        const RowFigures figures(row, m_bill, code, name);
        // The number comes from the document here, while the other imports count their rows
        // themselves.
        figures.SetInteger(Col::SerialNo, u"序号", node.Attribute(u"序号"));
        row.SetCode(code);
        row.SetName(name);
        row.SetUnit(unit);
        figures.SetMoney(Col::UnitDirectFee, u"单价", price);
        figures.SetNumber(Col::Quantity, u"数量", node.Attribute(u"数量"));
        for (const auto& [attribute, column] : kFees)
            figures.SetMoney(column, attribute, node.Attribute(attribute));
        if (resource)
            row.SetGLJID(resource->ID());
    });
}

// Reads a "Cost" element, which holds either an item or a piece of equipment. The expression for
// the quantity is stored after the record exists, because it is filed under the record's ID.
void XmlRowReader::AddCost(const XmlElement& node, int serialNo)
{
    using Col = TKvRationRecord::Col;
    const QString price = node.Attribute(u"Price");
    // Without a base price the price is used for both: a "Price" of 100 alone gives a base price
    // of 100 too.
    const QString basePrice = node.Attribute(u"BasePrice").isEmpty() ? price : node.Attribute(u"BasePrice");
    const QString code = node.Attribute(u"Code");
    const QString expression = node.Attribute(u"NumExpression");
    TKvRationRecord* added = NewRow([&](TKvRationRecord& row) {
        row.SetSerialNo(serialNo);
        row.SetType(RowType::Item);
        row.SetCode(code);
        row.SetName(node.Attribute(u"Name"));
        row.SetSpecs(node.Attribute(u"Spec"));
        row.SetUnit(node.Attribute(u"Unit"));
        SetReportCodes(row, {}, code);
        const RowFigures figures(row, m_bill, code, row.Name());
        constexpr std::pair<QStringView, TypedColumn<FieldType::FMTBcd>> kNumbers[] = {
            {u"Num", Col::Quantity},
            {u"TransMiscRate", Col::YZFeeRate},
            {u"TransInsuRate", Col::YBFeeRate},
            {u"ProcuStorRate", Col::CBFeeRate},
        };
        for (const auto& [attribute, column] : kNumbers)
            figures.SetNumber(column, attribute, node.Attribute(attribute));
        const QString feeKind = LookupValue(GetValueMap(u"Map_GetFeeKind_GS"), node.Attribute(u"CostTypeNo"),
                                            kFeeKindCodeColumn, kFeeKindNumberColumn);
        // A cost type that the value map does not know leaves the fee kind untouched and raises no
        // error.
        if (!feeKind.isEmpty())
            figures.SetInteger(Col::GetFeeKind, u"CostTypeNo", feeKind);
        figures.SetMoney(Col::UnitDirectFee, u"Price", price);
        figures.SetBool(Col::IsCalcProfit, u"LR", node.Attribute(u"LR"));
        figures.SetBool(Col::IsCalcTax, u"SJ", node.Attribute(u"SJ"));
        // Equipment keeps its base price in the unit price column, while other items keep it in
        // the ration unit price column and repeat the price as the building price.
        if (node.Attribute(u"IsEquipment") == u"1") {
            row.SetIsMECalc(true);
            row.SetCountPriceType(ItemKind::Machine);
            figures.SetMoney(Col::UnitPrice, u"BasePrice", basePrice);
        } else {
            row.SetCountPriceType(ItemKind::Material);
            figures.SetMoney(Col::RationUnitDirectFee, u"BasePrice", basePrice);
            figures.SetMoney(Col::BuildingUnitPrice, u"Price", price);
            row.SetIsUserRationName(true);
        }
    });
    if (added && !expression.isEmpty())
        m_project.ExprsData().SetExpr({ExprOwner::Item, ExprKind::Quantity, added->ID()}, expression,
                                      added->Quantity());
}

/// The library that the value maps give the code, else those of the document with that code, else all that the
/// document lists, in its order.
QStringList LibraryCandidates(const QString& libNo, std::span<const TKvRationData::DocumentLibrary> documentLibs)
{
    // A mapped code gives a single candidate, so ImportNormCostXML then makes no separate pass for
    // the unit.
    const QString mapped = LookupValue(GetValueMap(u"Map_RationLib"), libNo, kLibCodeColumn, kLibNameColumn);
    if (!mapped.isEmpty())
        return {mapped};
    QStringList named;
    QStringList all;
    for (const TKvRationData::DocumentLibrary& lib : documentLibs) {
        // An empty number must not match, or libraries listed without a code would pass for the
        // ones named.
        if (!libNo.isEmpty() && lib.code == libNo)
            named += lib.name;
        all += lib.name;
    }
    // With B and C both listed under code "X", the number "X" gives B and C, while an unlisted
    // number gives every library of the document.
    return named.isEmpty() ? all : named;
}

} // namespace

// The caller's serial number is carried through and left at the next free one, so further rows can
// follow on. Elements without a code are passed over.
void TKvRationData::ImportRationsXML(const TKvBillsItem& bill, std::span<const XmlElement* const> nodes, int& serialNo)
{
    XmlRowReader reader(*this, bill);
    for (const XmlElement* node : nodes) {
        const QString code = node->Attribute(u"Code");
        if (code.isEmpty())
            continue;
        StepProgress(1, u"正在导入定额：%1 %2(清单：%3)"_s.arg(code, node->Attribute(u"Name"), BillCaption(bill)));
        QString libFile = node->Attribute(u"BelongLibFileName");
        // The file name goes before the number. A number from 0 to 2 picks a national book, so 1
        // gives the second entry, and anything else leaves the name empty, which makes AddRation
        // fall back on the library of the row before.
        if (libFile.isEmpty()) {
            bool ok = false;
            const int number = node->Attribute(u"BelongLibID").toInt(&ok);
            if (ok && number >= 0 && number < static_cast<int>(std::size(kNationalLibFiles)))
                libFile = kNationalLibFiles[number].toString();
        }
        if (reader.AddRation(*node, code, libFile, serialNo))
            reader.FinishRation(*node, u"Quantity", node->Attribute(u"FeeType"), node->Attribute(u"AdjustStr"));
    }
}

// Every element becomes a row and takes the next number, including those without a code.
void TKvRationData::ImportItemsXML(const TKvBillsItem& bill, std::span<const XmlElement* const> nodes,
                                   int firstSerialNo, PickedAs kind)
{
    XmlRowReader reader(*this, bill);
    int serialNo = firstSerialNo;
    for (const XmlElement* node : nodes)
        reader.AddItem(*node, serialNo++, kind);
}

void TKvRationData::ImportEquipmentXML(const TKvBillsItem& bill, std::span<const XmlElement* const> nodes)
{
    ImportItemsXML(bill, nodes, 1, PickedAs::Equipment);
}

// No starting number is passed, since each element brings its own.
void TKvRationData::ImportPriceItemsXML(const TKvBillsItem& bill, std::span<const XmlElement* const> nodes)
{
    XmlRowReader reader(*this, bill);
    for (const XmlElement* node : nodes)
        reader.AddPricedItem(*node);
}

// Returns a line for each norm that no candidate library could load. Costs and norms share one
// sequence in document order: a cost, a norm and a cost get 1, 2 and 3, and a norm that fails to
// load takes no number.
QStringList TKvRationData::ImportNormCostXML(const TKvBillsItem& bill, const XmlElement& parent,
                                             std::span<const DocumentLibrary> documentLibs)
{
    // Unresolved adjust texts are only collected here. Showing them is left to the caller, who
    // gets the norms that did not load as the result.
    XmlRowReader reader(*this, bill, XmlRowReader::Failures::Collect);
    QStringList unloaded;
    int serialNo = 1;
    for (const XmlElement& node : parent.Children()) {
        if (node.Name() == u"Cost") {
            reader.AddCost(node, serialNo++);
        } else if (node.Name() == u"Norm") {
            const QString code = node.Attribute(u"DisplayCode");
            if (code.isEmpty())
                continue;
            const QString libNo = node.Attribute(u"NormLibNo");
            const QStringList candidates = LibraryCandidates(libNo, documentLibs);
            // The search adds the ration as it tests: AddRation leaves the row in place on success
            // and removes it on failure. Stopping at the first success means that at most one row
            // stays for each norm.
            const auto firstLoading = [&](const QString& requiredUnit) {
                return std::ranges::find_if(candidates, [&](const QString& libName) {
                    return reader.AddRation(node, code, libName + u".zvr"_s, serialNo, requiredUnit);
                });
            };
            // Libraries that the standard has no code for are all named alike; the one whose ration of that code
            // has the element's unit is the one it came from, before any other that merely has the code.
            const QString unit = node.Attribute(u"Unit");
            // The unit helps only where there is a choice, so a single candidate or an element
            // without a unit goes straight to the plain pass below.
            auto loaded = candidates.size() > 1 && !unit.isEmpty() ? firstLoading(unit) : candidates.end();
            // The second pass accepts any unit. If A and B both have the code and only B has it in
            // the element's unit, B was taken above; if neither has, A is taken here.
            if (loaded == candidates.end())
                loaded = firstLoading({});
            if (loaded == candidates.end()) {
                // Names the libraries that were tried, or the document's library number when there
                // were none to try.
                unloaded += u"%1 %2（%3）"_s.arg(code, node.Attribute(u"Name"),
                                                 candidates.isEmpty() ? libNo : candidates.join(u'、'));
                continue;
            }
            // An unknown cost type gives an empty text, and FinishRation then leaves the row's fee
            // kind alone.
            const QString feeKind = LookupValue(GetValueMap(u"Map_GetFeeKind_GS"), node.Attribute(u"CostTypeNo"),
                                                kFeeKindCodeColumn, kFeeKindNumberColumn);
            reader.FinishRation(node, u"Num", feeKind, node.Attribute(u"AdjustStatus"),
                                node.Attribute(u"NumExpression"));
        }
    }
    return unloaded;
}

} // namespace kovalt
