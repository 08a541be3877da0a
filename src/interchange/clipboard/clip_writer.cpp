/*
 * Writes bills with all below them, or a list of ration rows, as the XML that the clipboard and
 * block files carry. WriteBillsBlock and WriteRationList first gather the ration libraries in use,
 * because the library list precedes the rows in a stream that cannot be gone back over. They then
 * drive one ClipWriter, which goes through the project's data and emits elements in document
 * order. The attributes of an element come from its spec in the vocabulary: WriteFields takes each
 * from a data field unless a compute function supplies or suppresses it. The functions returning
 * bytes run the same writers into a buffer.
 */
#include "interchange/clipboard/clip_writer.h"

#include "foundation/messages/progress.h"
#include "foundation/settings/version.h"
#include "foundation/text/text_helpers.h"
#include "interchange/clipboard/library_numbers.h"
#include "interchange/clipboard/vocabulary.h"
#include "model/adjustments/adjust_data.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/bills/drawing_quantities.h"
#include "model/formulas/exprs_data.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/rations/project_ration_libs.h"
#include "model/rations/ration_data.h"
#include "model/resources/project_glj.h"
#include "platform/chunked_buffer.h"
#include "platform/date_time.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/xml.h"

#include <QBuffer>
#include <QHash>

namespace kovalt {
namespace {

namespace Names = ClipboardNames;

/// What a writer says of an attribute that its spec computes, or whose field it overrides.
struct Computed
{
    // False sends WriteFields on to the data field. True without a value leaves the attribute out,
    // even when the record has a field for it.
    bool handled = false;
    std::optional<QString> value; // none: left out

    static Computed Default() { return {}; }
    static Computed Skip() { return {.handled = true}; }
    static Computed Of(QString text) { return {.handled = true, .value = std::move(text)}; }
};
using ComputeFn = std::function<Computed(QStringView name)>;

// Writes the parts of one document. It keeps references to the project and the stream, so both
// must outlive it, and the caller has to open the root and the list elements around its calls.
class ClipWriter
{
public:
    ClipWriter(TKvProject& project, XmlStreamWriter& xml)
        : m_project(project)
        , m_xml(xml)
        , m_numbers(project)
    {
    }

    void WriteHeadInfo();
    void WriteBlockInfo();
    void WriteLibraryList(const std::vector<int>& libIds);
    void WriteBill(const TKvBillsItem& bill);
    void WriteListRation(const TKvRationRecord& row);

private:
    void WriteFields(const ElementSpec& spec, const TlmDataRecord* record, const ComputeFn& compute = {});
    static std::optional<QString> FormOf(ValueForm form, TlmValue value);
    const std::vector<int>& Columns(const ElementSpec& spec, const TlmDataRecord& record);

    void WriteBillRations(const TKvBillsItem& bill);
    void WriteRation(const TKvRationRecord& row);
    void WriteItem(const TKvRationRecord& row);
    Computed RationLibrary(QStringView name, const TKvRationRecord& row) const;
    QString QuantityFormula(ExprOwner owner, int id, std::optional<ExprKind> kind) const;
    void WriteResourceLines(int rationId);
    void WriteResourceDetail(int resourceId, QStringView elementName);
    void WriteAdjustments(int rationId);
    template <typename Range>
    void WriteGroup(QStringView groupName, const ElementSpec& spec, const Range& records,
                    const ComputeFn& compute = {});
    void WriteDrawingQuantities(int billId);
    QString KeyOf(int resourceId) const;

    TKvProject& m_project;
    XmlStreamWriter& m_xml;
    // One object serves the library list and the rows, so that a library has the same number in
    // both places.
    LibraryNumbers m_numbers;
    QHash<std::pair<const ElementSpec*, const TlmDataSet*>, std::vector<int>> m_columns;
};

// Finds the field index for each attribute once per spec and data set, so that long lists do not
// look up names row by row. The result runs parallel to the spec's attributes, with -1 where there
// is no field: a spec of three attributes whose second is computed gives, say, 4, -1, 7.
const std::vector<int>& ClipWriter::Columns(const ElementSpec& spec, const TlmDataRecord& record)
{
    const auto key = std::pair(&spec, static_cast<const TlmDataSet*>(record.GetDataSet()));
    auto found = m_columns.find(key);
    if (found != m_columns.end())
        return *found;
    std::vector<int> columns;
    for (const AttributeSpec& attribute : spec.attributes) {
        const TlmField* field = attribute.field.isEmpty() ? nullptr : record.GetDataSet()->FindField(attribute.field);
        columns.push_back(field ? field->GetIndex() : -1);
    }
    return *m_columns.insert(key, std::move(columns));
}

// Turns a field value into attribute text. Only the Variant form leaves out a null; the fixed
// forms write whatever the value converts to.
std::optional<QString> ClipWriter::FormOf(ValueForm form, TlmValue value)
{
    switch (form) {
    case ValueForm::Int:
        return QString::number(value.GetAsInteger());
    case ValueForm::Float:
        return FloatToStr(value.GetAsFloat());
    case ValueForm::Money:
        return value.GetAsCurrency().ToString();
    case ValueForm::Bool:
        return BoolText(value.GetAsBoolean());
    case ValueForm::Text:
    case ValueForm::DateTime:
        return value.GetAsString();
    case ValueForm::Variant:
        break;
    }
    if (value.GetIsNull())
        return std::nullopt;
    // A Variant is written by the type the value has at the time. Currency goes through FloatToStr
    // here, unlike the Money form, which uses the currency's own text.
    switch (value.GetDataType()) {
    case FieldType::Integer:
        return QString::number(value.GetAsInteger());
    case FieldType::Boolean:
        return BoolText(value.GetAsBoolean());
    case FieldType::Float:
    case FieldType::FMTBcd:
    case FieldType::BCD:
    case FieldType::Currency:
        return FloatToStr(value.GetAsFloat());
    default:
        return value.GetAsString();
    }
}

// Writes attributes in the order of the spec. The record may be null when the compute function
// answers for the attributes; one that it then leaves to the default is not written.
void ClipWriter::WriteFields(const ElementSpec& spec, const TlmDataRecord* record, const ComputeFn& compute)
{
    // Points into m_columns, where a new entry may move the others. A compute function must
    // therefore not call WriteFields or Columns itself.
    const std::vector<int>* columns = record ? &Columns(spec, *record) : nullptr;
    for (int i = 0; i < spec.Count(); ++i) {
        const AttributeSpec& attribute = spec.At(i);
        // Tested before the compute function is asked, so that function cannot bring such an
        // attribute back.
        if (attribute.use == AttributeUse::ReadOnly)
            continue;
        if (const Computed computed = compute ? compute(attribute.name) : Computed::Default(); computed.handled) {
            // An empty text still counts as a value and is passed on; only a missing one omits the
            // attribute.
            if (computed.value)
                m_xml.Attribute(attribute.name.toString(), *computed.value);
            continue;
        }
        if (!columns || (*columns)[i] < 0)
            continue;
        if (const auto text = FormOf(attribute.form, record->GetValue((*columns)[i])))
            m_xml.Attribute(attribute.name.toString(), *text);
    }
}

void ClipWriter::WriteHeadInfo()
{
    // Qualified, because the plain name would find this member, which takes no argument.
    kovalt::WriteHeadInfo(m_xml);
}

void ClipWriter::WriteBlockInfo()
{
    const TKvProjProperty& property = m_project.Property();
    m_xml.StartElement(kBlockInfo.name.toString());
    WriteFields(kBlockInfo, nullptr, [&](QStringView name) {
        if (name == u"导出时间")
            return Computed::Of(DateTime::Now().Format(u"yyyy-mm-dd H:mm:ss"));
        if (name == u"作者")
            return Computed::Of(property.GetAuthor());
        if (name == u"工程名称")
            return Computed::Of(property.GetBudgetProjectName());
        if (name == u"建设项目")
            return Computed::Of(m_project.GetBuildProjectName());
        // Any attribute without a branch above gets the block version, so a new attribute in
        // kBlockInfo needs its own branch. `版本号` relies on this; without it
        // ClipDocument::IsOldBlock would take the block for one too old to read.
        return Computed::Of(kBlockVersion.toString());
    });
    m_xml.EndElement();
}

void ClipWriter::WriteLibraryList(const std::vector<int>& libIds)
{
    m_xml.StartElement(Names::LibraryList.toString());
    for (const int libId : libIds) {
        const TKvProjectRationLib* lib = m_project.RationLibs().LibByRawID(libId);
        // A library that the project does not know is left out of the list, although rows that
        // refer to it still carry a number.
        if (!lib)
            continue;
        m_xml.StartElement(kLibrary.name.toString());
        WriteFields(kLibrary, nullptr, [&](QStringView name) {
            // The number stands in for the project's raw library id, here as in the rations and
            // their resource lines.
            if (name == u"ID")
                return Computed::Of(QString::number(m_numbers.NumberOf(libId)));
            // Anything but `ID` and `文件名` gets the library's name.
            return Computed::Of(name == u"文件名" ? lib->GetFileName() : lib->GetLibName());
        });
        m_xml.EndElement();
    }
    m_xml.EndElement();
}

QString ClipWriter::KeyOf(int resourceId) const
{
    return m_project.ProjectGLJ().GetKeyText(resourceId);
}

// Finds the formula of a ration or an item; despite its name it serves unit prices too, through
// the kind. Without a kind the record is sought by owner and id alone. A null string, as against
// an empty one, tells the callers to leave the attribute out.
QString ClipWriter::QuantityFormula(ExprOwner owner, int id, std::optional<ExprKind> kind) const
{
    const TKvExprsData& exprs = m_project.ExprsData();
    const TKvExprsRecord* record =
        kind ? exprs.FindExprRecord(ExprKey{owner, *kind, id}) : exprs.FindExprRecord(owner, id);
    return record && !record->IsNull(TKvExprsRecord::Col::Exprs) ? record->Exprs() : QString();
}

void ClipWriter::WriteBill(const TKvBillsItem& bill)
{
    const TKvBillsRecord& record = bill.Record();
    // Looked up once for the three attributes below, which are left out together when the bill has
    // no formula.
    const TKvExprsRecord* formula = m_project.ExprsData().FindExprRecord(ExprOwner::Bill, bill.ID());
    m_xml.StartElement(kBill.name.toString());
    WriteFields(kBill, &record, [&](QStringView name) {
        if (name == u"编号")
            return Computed::Of(record.Code().trimmed());
        if (name == u"包含定额")
            return Computed::Of(BoolText(bill.HasOwnRations()));
        if (name == u"叶子结点")
            return Computed::Of(BoolText(bill.FirstChild() == nullptr));
        if (name == u"公式")
            return formula ? Computed::Of(formula->Exprs()) : Computed::Skip();
        if (name == u"公式说明")
            return formula ? Computed::Of(formula->Exprs1()) : Computed::Skip();
        if (name == u"辅助编号")
            return formula ? Computed::Of(QString::number(formula->MinorID())) : Computed::Skip();
        return Computed::Default();
    });
    WriteBillRations(bill);
    WriteDrawingQuantities(bill.ID());
    // Children are nested inside the element of their parent, after its rows and drawing
    // quantities, so the depth of the recursion is that of the bill tree.
    for (const TKvBillsItem* child : bill.Children())
        WriteBill(*child);
    m_xml.EndElement();
}

// Sorts the rows of a bill into rations and the rest and writes each group as its own list. Order
// is kept within a group, but rows that alternate are pulled apart: ration, item, ration becomes a
// list of two rations followed by a list of one item.
void ClipWriter::WriteBillRations(const TKvBillsItem& bill)
{
    std::vector<const TKvRationRecord*> rations;
    std::vector<const TKvRationRecord*> items;
    bool itemsFirst = false;
    for (const TKvRationRecord& row : m_project.RationData().ListBillRations(bill.ID())) {
        // AddLibIds passes over the same rows, so that the library list does not name a library
        // just for them.
        if (row.IsApportioned())
            continue;
        // Only the first row that is kept decides which list comes first; an apportioned row
        // before it has no say.
        if (rations.empty() && items.empty())
            itemsFirst = !row.IsRation();
        (row.IsRation() ? rations : items).push_back(&row);
    }
    const auto writeRations = [&] {
        if (rations.empty())
            return;
        m_xml.StartElement(Names::Rations.toString());
        for (const TKvRationRecord* row : rations)
            WriteRation(*row);
        m_xml.EndElement();
    };
    const auto writeItems = [&] {
        if (items.empty())
            return;
        m_xml.StartElement(Names::Items.toString());
        for (const TKvRationRecord* row : items)
            WriteItem(*row);
        m_xml.EndElement();
    };
    if (itemsFirst) {
        writeItems();
        writeRations();
    } else {
        writeRations();
        writeItems();
    }
}

// Answers for the library attributes of a ration and leaves all others to the data field, so it
// can end the chain of a compute function. The number is written even when the project lacks the
// library; the name and the selected mark are then left out.
Computed ClipWriter::RationLibrary(QStringView name, const TKvRationRecord& row) const
{
    const TKvProjectRationLib* lib = m_project.RationLibs().LibByRawID(row.LibID());
    if (name == u"定额库ID")
        return Computed::Of(QString::number(m_numbers.NumberOf(row.LibID())));
    if (name == u"定额库名称")
        return lib ? Computed::Of(lib->GetFileName()) : Computed::Skip();
    if (name == u"定额库选用")
        return lib ? Computed::Of(BoolText(lib->IsSelected())) : Computed::Skip();
    return Computed::Default();
}

void ClipWriter::WriteRation(const TKvRationRecord& row)
{
    m_xml.StartElement(kBillRation.name.toString());
    WriteFields(kBillRation, &row, [&](QStringView name) {
        // Written as an empty value and not left out; a key belongs to items bound to a resource.
        if (name == u"工料机关键字")
            return Computed::Of(QString());
        if (name == u"工程量计算公式") {
            const QString formula = QuantityFormula(ExprOwner::Ration, row.ID(), std::nullopt);
            return formula.isNull() ? Computed::Skip() : Computed::Of(formula);
        }
        return RationLibrary(name, row);
    });
    WriteResourceLines(row.ID());
    WriteAdjustments(row.ID());
    m_xml.EndElement();
}

// Writes a row of the count-price list. Unlike a ration it gets no resource lines or adjustments,
// only the detail of the resource it is bound to.
void ClipWriter::WriteItem(const TKvRationRecord& row)
{
    m_xml.StartElement(kBillItem.name.toString());
    WriteFields(kBillItem, &row, [&](QStringView name) {
        if (name == u"定额单价") {
            // The list takes in whatever is not a ration, so a row here need not be an item; such
            // a row has no price to give.
            if (!row.IsItem())
                return Computed::Skip();
            // The price comes from one of two fields, depending on whether IsMECalc holds for the
            // row.
            return Computed::Of((row.IsMECalc() ? row.UnitPrice() : row.RationUnitDirectFee()).ToString());
        }
        if (name == u"工料机关键字")
            return Computed::Of(row.IsBound() ? KeyOf(row.GLJID()) : QString());
        // An item can have a formula for its quantity and another for its unit price, under the
        // same id, so the kind is needed to tell them apart.
        if (name == u"数量计算公式" || name == u"单价计算公式") {
            const ExprKind kind = name == u"数量计算公式" ? ExprKind::Quantity : ExprKind::UnitPrice;
            const QString formula = QuantityFormula(ExprOwner::Item, row.ID(), kind);
            return formula.isNull() ? Computed::Skip() : Computed::Of(formula);
        }
        return Computed::Default();
    });
    if (row.IsBound())
        WriteResourceDetail(row.GLJID(), Names::Resource);
    m_xml.EndElement();
}

// Writes a row of a ration list, where rations and items share one element and one vocabulary.
// Attributes that belong to the other type of row are skipped here, so the same field names do not
// bring in values that mean nothing for the row.
void ClipWriter::WriteListRation(const TKvRationRecord& row)
{
    const bool isRation = row.Type() == RowType::Ration;
    const bool isItem = row.Type() == RowType::Item;
    m_xml.StartElement(kListRation.name.toString());
    WriteFields(kListRation, &row, [&](QStringView name) {
        if (name == u"定额单价")
            return isItem ? Computed::Of((row.IsMECalc() ? row.UnitPrice() : row.RationUnitDirectFee()).ToString())
                          : Computed::Skip();
        if (name == u"工程量计算公式") {
            // A null string for the wrong type of row takes the same way out as a missing formula.
            const QString formula = isRation ? QuantityFormula(ExprOwner::Ration, row.ID(), std::nullopt) : QString();
            return formula.isNull() ? Computed::Skip() : Computed::Of(formula);
        }
        if (name == u"数量计算公式" || name == u"单价计算公式") {
            const ExprKind kind = name == u"数量计算公式" ? ExprKind::Quantity : ExprKind::UnitPrice;
            const QString formula = isItem ? QuantityFormula(ExprOwner::Item, row.ID(), kind) : QString();
            return formula.isNull() ? Computed::Skip() : Computed::Of(formula);
        }
        // An item that is not bound gets an empty key, while a row that is not an item gets no key
        // attribute.
        if (name == u"工料机关键字")
            return isItem ? Computed::Of(row.IsBound() ? KeyOf(row.GLJID()) : QString()) : Computed::Skip();
        return RationLibrary(name, row);
    });
    if (isItem && row.IsBound())
        WriteResourceDetail(row.GLJID(), Names::Resource);
    // Called for items too; a row without lines or adjustments adds no elements.
    WriteResourceLines(row.ID());
    WriteAdjustments(row.ID());
    m_xml.EndElement();
}

void ClipWriter::WriteResourceLines(int rationId)
{
    const TProjectGLJ& resources = m_project.ProjectGLJ();
    // The list element is opened at the first line, so that a ration without lines leaves no empty
    // list behind.
    bool open = false;
    for (const TKvGLJRecord& line : m_project.RationData().GLJData().GetLinesOfRation(rationId)) {
        if (!open) {
            m_xml.StartElement(Names::Lines.toString());
            open = true;
        }
        // A line refers to two resources: the one in use and the library's. They are often one and
        // the same id, which is then looked up only once.
        const TKvProjectGLJRecord* resource = resources.FindByID(line.GLJID());
        const TKvProjectGLJRecord* library =
            line.RGLJID() == line.GLJID() ? resource : resources.FindByID(line.RGLJID());
        m_xml.StartElement(kLine.name.toString());
        WriteFields(kLine, &line, [&](QStringView name) {
            // The number picks the part in the arrays below, in the order code, name,
            // specification, unit. `定额工料机名称` has 1, so it gives the library resource's Name, or
            // the line's RName when the project has no such resource. The four arrays must keep
            // the same order.
            constexpr std::pair<QStringView, int> kLibraryTexts[] = {
                {u"定额工料机编号", 0}, {u"定额工料机名称", 1}, {u"定额工料机规格", 2}, {u"定额工料机单位", 3}};
            constexpr std::pair<QStringView, int> kTexts[] = {{u"编号", 0}, {u"名称", 1}, {u"规格", 2}, {u"单位", 3}};
            const auto text = [](const TKvProjectGLJRecord* record, int part, const QString& fallback) {
                if (!record)
                    return fallback;
                const QString parts[] = {record->Code(), record->Name(), record->Specs(), record->Unit()};
                return parts[part];
            };
            for (const auto& [label, part] : kLibraryTexts) {
                if (name == label) {
                    const QString fallback[] = {line.RCode(), line.RName(), line.RSpecs(), line.RUnit()};
                    return Computed::Of(text(library, part, fallback[part]));
                }
            }
            for (const auto& [label, part] : kTexts) {
                if (name == label) {
                    const QString fallback[] = {line.Code(), line.Name(), line.Specs(), line.Unit()};
                    return Computed::Of(text(resource, part, fallback[part]));
                }
            }
            // Left out when null, so that a custom quantity of 0 can be told from none at all.
            if (name == u"自定义消耗量")
                return line.IsNull(TKvGLJRecord::Col::CustomQuantity) ? Computed::Skip()
                                                                      : Computed::Of(FloatToStr(line.CustomQuantity()));
            // Written only where it differs from the ration price; an absent attribute means that
            // the two are equal.
            if (name == u"预算单价")
                return line.BudgetPrice() == line.RationPrice() ? Computed::Skip()
                                                                : Computed::Of(line.BudgetPrice().ToString());
            if (name == u"定额库ID")
                return Computed::Of(QString::number(m_numbers.NumberOf(line.LibID())));
            return Computed::Default();
        });
        WriteResourceDetail(line.GLJID(), Names::Resource);
        // Its absence says that the line still uses the library's own resource, since ids that
        // match would repeat the detail just written.
        if (line.RGLJID() != line.GLJID())
            WriteResourceDetail(line.RGLJID(), Names::LibraryResource);
        m_xml.EndElement();
    }
    if (open)
        m_xml.EndElement();
}

// Writes a resource under the given element name, as both the resource in use and the library's
// have the same attributes. For an id that the project does not have, no element is written, and a
// line then has just its own texts.
void ClipWriter::WriteResourceDetail(int resourceId, QStringView elementName)
{
    const TKvProjectGLJRecord* resource = m_project.ProjectGLJ().FindByID(resourceId);
    if (!resource)
        return;
    m_xml.StartElement(elementName.toString());
    WriteFields(kResourceDetail, resource);
    m_xml.EndElement();
}

// Writes the records inside a group element that is opened at the first of them, so that an empty
// range writes nothing.
template <typename Range>
void ClipWriter::WriteGroup(QStringView groupName, const ElementSpec& spec, const Range& records,
                            const ComputeFn& compute)
{
    bool open = false;
    for (const auto& record : records) {
        if (!open) {
            m_xml.StartElement(groupName.toString());
            open = true;
        }
        m_xml.StartElement(spec.name.toString());
        // An empty function is passed on as empty. Wrapped in the lambda it would look callable to
        // WriteFields and throw when called.
        WriteFields(spec, &record, compute ? [&](QStringView name) { return compute(name); } : ComputeFn());
        m_xml.EndElement();
    }
    if (open)
        m_xml.EndElement();
}

// Writes the adjustments of a ration, each kind in its own group. ClipReader picks the groups by
// name, so their order here is free, but the names must match its table.
void ClipWriter::WriteAdjustments(int rationId)
{
    TKvRAdjustData& adjust = m_project.RationData().AdjustData();
    WriteGroup(Names::FZAdjust, kFZParameter, adjust.ParametersOf(rationId));
    // The key of the record being written is not known to a plain compute function, so these two carry it.
    const auto keyed = [&](const auto& records, QStringView groupName, const ElementSpec& spec) {
        bool open = false;
        for (const auto& record : records) {
            if (!open) {
                m_xml.StartElement(groupName.toString());
                open = true;
            }
            m_xml.StartElement(spec.name.toString());
            WriteFields(spec, &record, [&](QStringView name) {
                // The resource is named by its key text in place of the id in the record.
                return name == u"工料机关键字" ? Computed::Of(KeyOf(record.GLJID())) : Computed::Default();
            });
            m_xml.EndElement();
        }
        if (open)
            m_xml.EndElement();
    };
    keyed(adjust.ProportionsOf(rationId), Names::PBAdjust, kPBParameter);
    WriteGroup(Names::XSAdjust, kXSParameter, adjust.CoefficientsOf(rationId));
    // A ration has at most one of these, so it stands directly in the ration without a group
    // around it.
    if (const TKvYSRateRecord* rate = adjust.FindYSRate(rationId)) {
        m_xml.StartElement(kYSRateSpec.name.toString());
        WriteFields(kYSRateSpec, rate);
        m_xml.EndElement();
    }
    WriteGroup(Names::MinorRations, kMinorRationParameter, adjust.VariantsOf(rationId));
    keyed(adjust.VariantLinesOf(rationId), Names::MinorGLJ, kMinorGLJParameter);
}

// Unlike the other lists, this one is written even when the bill has no drawing quantities, as an
// empty element.
void ClipWriter::WriteDrawingQuantities(int billId)
{
    m_xml.StartElement(Names::Drawings.toString());
    for (const TKvDrawingQuantityRecord& line : m_project.BillsData().DrawingQuantities().LinesOfBill(billId)) {
        m_xml.StartElement(kDrawing.name.toString());
        WriteFields(kDrawing, &line);
        m_xml.EndElement();
    }
    m_xml.EndElement();
}

// The gauge runs to 100. It is set to 20 for the block information and to 40 for the bills, and is
// not moved again while they are written.
constexpr int kFullGauge = 100;
constexpr int kGaugeBlockInfo = 20;
constexpr int kGaugeBills = 40;

XmlFormat ClipboardFormat()
{
    // ClipDocumentFeed can take a document in this encoding piece by piece without holding it
    // whole.
    return {.encoding = XmlEncoding::Gbk};
}

/// The bill at the first row and its following siblings that lie within the range.
std::vector<const TKvBillsItem*> TopBills(const TKvBillsTree& tree, const BillsBlockRange& range)
{
    // Only siblings of the first bill are listed, because the rows between them are written as
    // their descendants. With a bill at row 4, its children at 5 and 6 and its sibling at 7, the
    // range 4 to 5 gives the bill at 4 alone, which brings both children along.
    std::vector<const TKvBillsItem*> top;
    // Rows outside the tree are pulled in: with 10 rows, the range -1 to 20 becomes 0 to 9.
    const int first = std::max(range.firstRow, 0);
    const int last = std::min(range.lastRow, tree.Count() - 1);
    for (const TKvBillsItem* bill = tree.GetItem(first); bill && bill->FlatIndex() <= last; bill = bill->NextSibling())
        top.push_back(bill);
    return top;
}

// Adds the libraries of one bill's rows, each once and in the order of first use, to those found
// so far.
void AddLibIds(const TKvRationData& rations, int billId, std::vector<int>& libIds)
{
    for (const TKvRationRecord& row : rations.ListBillRations(billId)) {
        if (!row.IsApportioned() && std::ranges::find(libIds, row.LibID()) == libIds.end())
            libIds.push_back(row.LibID());
    }
}

} // namespace

void WriteHeadInfo(XmlStreamWriter& xml)
{
    xml.StartElement(kHeadInfo.name.toString());
    xml.Attribute(u"ExeVer"_s, GetAppVersion(4));
    // HasClipboardVersion tests this value on reading, so kXmlVersion must not fall below
    // kOldestClipboardVersion.
    xml.Attribute(u"XMLVer"_s, kXmlVersion.toString());
    xml.Attribute(u"XMLArea"_s, u"全国"_s);
    xml.EndElement();
}

BillsBlockRange BillsBlockRange::OfBill(const TKvBillsItem& bill, int billItemType)
{
    const int row = bill.FlatIndex();
    // One row is enough for the whole subtree, since a top bill is written with its descendants
    // even where they lie beyond the last row.
    return {.firstRow = row, .lastRow = row, .billItemType = billItemType};
}

void WriteBillsBlock(TKvProject& project, const BillsBlockRange& range, QIODevice& device)
{
    project.BillsModule().RefreshFlags();
    const std::vector<const TKvBillsItem*> top = TopBills(project.BillsTree(), range);
    std::vector<int> libIds;
    // Descendants does not stand in for the bill itself, so the bill's own rows are added first.
    for (const TKvBillsItem* bill : top) {
        AddLibIds(project.RationData(), bill->ID(), libIds);
        for (const TKvBillsItem* below : bill->Descendants())
            AddLibIds(project.RationData(), below->ID(), libIds);
    }

    const ProgressScope progress(kFullGauge, u"正在处理，请稍候>>>"_s);
    SetProgress(kGaugeBlockInfo, u"正在创建块信息……"_s);
    XmlStreamWriter xml(device, ClipboardFormat());
    ClipWriter writer(project, xml);
    xml.StartElement(Names::Root.toString());
    writer.WriteBlockInfo();
    writer.WriteHeadInfo();
    writer.WriteLibraryList(libIds);
    SetProgress(kGaugeBills, u"正在复制清单项……"_s);
    xml.StartElement(Names::BillList.toString());
    xml.Attribute(u"BillItemType"_s, QString::number(range.billItemType));
    for (const TKvBillsItem* bill : top)
        writer.WriteBill(*bill);
    // The bill list and the root are still open here; finishing the stream ends them along with
    // the document.
    xml.Finish();
}

QByteArray BillsBlockBytes(TKvProject& project, const BillsBlockRange& range)
{
    // Written in blocks and joined once, so that a large block never stands in a buffer grown to twice its size, and
    // keeps no slack for as long as it stands on the clipboard.
    ChunkedBuffer buffer;
    WriteBillsBlock(project, range, buffer);
    return JoinChunks(buffer.TakeChunks());
}

// Writes the rows as given, in their order, with the list directly under the root. There is no
// block information, and ClipReader takes such a list only when it is told to expect a kind other
// than Bills.
void WriteRationList(TKvProject& project, std::span<const TKvRationRecord* const> rows, QIODevice& device)
{
    std::vector<int> libIds;
    for (const TKvRationRecord* row : rows) {
        if (std::ranges::find(libIds, row->LibID()) == libIds.end())
            libIds.push_back(row->LibID());
    }
    XmlStreamWriter xml(device, ClipboardFormat());
    ClipWriter writer(project, xml);
    xml.StartElement(Names::Root.toString());
    writer.WriteHeadInfo();
    writer.WriteLibraryList(libIds);
    xml.StartElement(Names::Rations.toString());
    for (const TKvRationRecord* row : rows)
        writer.WriteListRation(*row);
    xml.Finish();
}

QByteArray RationListBytes(TKvProject& project, std::span<const TKvRationRecord* const> rows)
{
    QBuffer buffer;
    // The buffer has to be open before the XML writer puts anything into it.
    buffer.open(QIODevice::WriteOnly);
    WriteRationList(project, rows, buffer);
    return buffer.buffer();
}

} // namespace kovalt
