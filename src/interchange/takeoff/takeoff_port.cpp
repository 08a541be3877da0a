/*
 * Loads a takeoff XML document into the port, refuses one that does not suit the project, and
 * turns the attributes of its elements into codes, keys and bill fields. LoadFile takes either the
 * document handed over by UseDocument or the file on disk, and both ways end in ReadHeader, which
 * settles the data type, the first bill and the budget parts. The code helpers depend on that data
 * type and the bills are pointers into the loaded document, so a successful load has to come
 * first. CheckNumbers then looks for figures that cannot be read, before a caller writes anything.
 */
#include "interchange/takeoff/takeoff_port.h"

#include "data/dataset/guards.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/numbers/number_texts.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "platform/files.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QFileInfo>

namespace kovalt {
namespace {

const QString kFileError = u"文件错误，请使用从算量软件导出的XML文件！"_s;
const QString kTypeMismatch = u"操作失败，XML文件与当前项目的项目类型不匹配！"_s;
// Children 1 to 3 of the BillList are kept as parts; child 0 is the first bill.
constexpr int kBudgetSectionCount = 3;

std::optional<TakeoffDataType> DataTypeOf(QStringView text)
{
    if (SameText(text, u"Gcl"))
        return TakeoffDataType::Gcl;
    if (SameText(text, u"Xmj"))
        return TakeoffDataType::Xmj;
    if (SameText(text, u"Fx"))
        return TakeoffDataType::Fx;
    return std::nullopt;
}

bool Fits(TakeoffDataType type, ProjectType project)
{
    switch (type) {
    case TakeoffDataType::Gcl:
        return project == ProjectType::Bills;
    case TakeoffDataType::Fx:
        return project == ProjectType::BillsBudget;
    case TakeoffDataType::Xmj:
        return project != ProjectType::Bills && project != ProjectType::BillsBudget;
    }
    // Reached only by a value outside the three enumerators, which then fits no project.
    return false;
}

/// Takeoff programs write no document type; a file with one did not come from them.
bool DeclaresDocumentType(QByteArrayView bytes)
{
    // Looks at the raw bytes, so the answer is there before the parser sees the file.
    return bytes.contains("<!DOCTYPE");
}

/// The figures that the import, the update and the comparison read as numbers: of a bill, of the rows in its lists
/// and of its drawing lines.
constexpr QStringView kBillNumbers[] = {u"Quantity", u"DgnQuantity1", u"DgnQuantity2"};
constexpr QStringView kRowLists[] = {u"RationList", u"MultiList", u"DeviceList"};
constexpr QStringView kRowNumbers[] = {u"Quantity", u"Price", u"BasePrice"};
constexpr QStringView kDrawingNumbers[] = {u"DesignText"};

/// "“205-1-i 挖土方”的“Quantity”不是数字：一万零五百" for the first of the attributes whose text reads as no number.
std::optional<QString> UnreadNumber(const QString& place, const XmlElement& element,
                                    std::span<const QStringView> attributes)
{
    for (const QStringView attribute : attributes) {
        const QString text = element.Attribute(attribute).trimmed();
        // An empty or absent figure passes; only text that is present and unreadable is reported.
        if (!text.isEmpty() && !TryStrToFloat(text))
            return u"%1的“%2”不是数字：%3"_s.arg(place, attribute, text);
    }
    return std::nullopt;
}

QString Label(const QString& code, const QString& name)
{
    // The trim drops the blank that joins the two when the code or the name is empty.
    return u"“%1”"_s.arg((code + u' ' + name).trimmed());
}

/// The figures of the bill, then those of its rows and of its drawing lines.
std::optional<QString> UnreadNumberIn(const QString& place, const XmlElement& bill)
{
    if (std::optional<QString> unread = UnreadNumber(place, bill, kBillNumbers))
        return unread;
    // Puts the row's label after the bill's, so that the message leads to the row: “205-1-i
    // 挖土方”中“1-1 土方”.
    const auto within = [&place](const XmlElement& line) {
        return place + u'中' + Label(line.Attribute(u"Code"), line.Attribute(u"Name"));
    };
    for (const QStringView list : kRowLists) {
        if (const XmlElement* rows = bill.FindChild(list)) {
            for (const XmlElement& row : rows->Children()) {
                if (std::optional<QString> unread = UnreadNumber(within(row), row, kRowNumbers))
                    return unread;
            }
        }
    }
    if (const XmlElement* drawings = bill.FindChild(u"DrawingQuantityList")) {
        for (const XmlElement& line : drawings->Children()) {
            if (std::optional<QString> unread = UnreadNumber(within(line), line, kDrawingNumbers))
                return unread;
        }
    }
    return std::nullopt;
}

/// "True", or a number other than 0; an empty text is false.
bool FlagOf(QStringView text)
{
    if (SameText(text.trimmed(), u"True"))
        return true;
    // "1" and "-1" are true, "0" is false, and text that is neither "True" nor a number is false.
    const std::optional<Extended> number = TryStrToFloat(text.trimmed());
    return number && *number != 0;
}

} // namespace

void TtzslXMLPort::UseDocument(XmlDocument document)
{
    // Elements found in the previous document must not be used after this; ReadHeader looks them
    // up anew.
    Document() = std::move(document);
    m_documentGiven = true;
}

bool TtzslXMLPort::LoadFile(bool quietWhenMissing)
{
    // A given document skips the tests for existence and document type and the parsing, but not
    // the header check.
    if (m_documentGiven)
        return ReadHeader();
    if (!QFileInfo::exists(FileName())) {
        // The flag silences this one case; the refusals below show their message regardless.
        if (!quietWhenMissing)
            ShowHintMessage(kFileError);
        return false;
    }
    try {
        if (DeclaresDocumentType(ReadFile(FileName()))) {
            ShowHintMessage(kFileError);
            return false;
        }
        // The qualified name calls the base class's Import, which loads the document. Unqualified,
        // the call would go to this class's own override, which replaces the project's bills.
        TXMLPort::Import();
    } catch (const XmlError&) {
        // Only XML errors become a refusal here; any other exception goes on to the caller.
        ShowHintMessage(kFileError);
        return false;
    }
    return ReadHeader();
}

bool TtzslXMLPort::ReadHeader()
{
    const XmlElement* info = Root().FindChild(u"Info");
    // A missing Info element and an empty DataType end in the same file error. A DataType with an
    // unknown text is reported as a type mismatch instead.
    const QString dataType = info ? info->Attribute(u"DataType") : QString();
    if (dataType.isEmpty()) {
        ShowHintMessage(kFileError);
        return false;
    }
    const std::optional<TakeoffDataType> type = DataTypeOf(dataType);
    if (!type || !Fits(*type, Project().GetProjType())) {
        ShowHintMessage(kTypeMismatch);
        return false;
    }
    // Set before the parts are gathered, because IsGcl() below reads it.
    m_dataType = *type;
    const XmlElement* list = Root().FindChild(u"BillList");
    m_firstBills = list && list->ChildCount() > 0 ? &list->Child(0) : nullptr;
    m_parts.clear();
    if (!IsGcl() && list) {
        // With five children the parts are those at 1, 2 and 3; with two children only the one at
        // 1. A short file thus gives fewer parts and is not refused for it.
        for (int index = 1; index <= kBudgetSectionCount && index < list->ChildCount(); ++index)
            m_parts.push_back(&list->Child(index));
    }
    if (!m_firstBills) {
        ShowHintMessage(kFileError);
        return false;
    }
    return true;
}

bool TtzslXMLPort::CheckNumbers(std::span<const XmlElement* const> bills) const
{
    // Stops at the first unreadable figure, so the user sees one message however many there are.
    for (const XmlElement* bill : bills) {
        if (const std::optional<QString> unread =
                UnreadNumberIn(Label(CodeOf(*bill), bill->Attribute(u"Name")), *bill)) {
            ShowHintMessage(u"操作失败，XML文件中%1"_s.arg(*unread));
            return false;
        }
    }
    return true;
}

QString TtzslXMLPort::KeyOf(const XmlElement& element) const
{
    // A bills project's elements are known by their list code, the others by their code.
    return IsGcl() ? ListCodeOf(element) : element.Attribute(u"Code");
}

int TtzslXMLPort::FirstChildIndex(const XmlElement& element)
{
    // With a leading DrawingQuantityList and two more children the result is 1. With that list
    // alone, 1 is not below the child count of 1 and the result is -1, as for an element without
    // children.
    const int first = element.ChildCount() > 0 && element.Child(0).Name() == u"DrawingQuantityList" ? 1 : 0;
    return first < element.ChildCount() ? first : -1;
}

std::pair<QString, QString> TtzslXMLPort::ImportedCodes(const XmlElement& element) const
{
    if (IsGcl())
        return {ListCodeOf(element), {}};
    return {element.Attribute(u"Code"), ListCodeOf(element)};
}

int TtzslXMLPort::FirstBillsIndex() const
{
    const XmlElement& list = *m_firstBills->Parent();
    int index = 0;
    // Compares addresses, not contents, so an equal-looking sibling is not taken for the first
    // bill. The loop has no bound of its own: m_firstBills must be set and still belong to the
    // loaded document.
    while (&list.Child(index) != m_firstBills)
        ++index;
    return index;
}

void TtzslXMLPort::ReadBillAttributes(const XmlElement& element, TKvBillsItem& bill) const
{
    TKvBillsRecord& record = bill.Record();
    const RecordEdit edit(record);
    const auto [code, listCode] = ImportedCodes(element);
    record.SetCode(code);
    // In a bills project the list code has already gone into the code, and the bill's B_Code is
    // left untouched.
    if (!IsGcl())
        record.SetB_Code(listCode);
    record.SetName(element.Attribute(u"Name"));
    record.SetUnits(element.Attribute(u"Units"));
    record.SetQuantity(NumberOrZero(element.Attribute(u"Quantity")));
    record.SetDesignQuantity(NumberOrZero(element.Attribute(u"DgnQuantity1")));
    record.SetDesignQuantity2(NumberOrZero(element.Attribute(u"DgnQuantity2")));
    record.SetMemoStr(element.Attribute(u"MemoStr"));
    record.SetIsCreatePriceAnalysis(FlagOf(element.Attribute(u"IsCreatePriceAnalysis")));
    record.SetIsQDYS(FlagOf(element.Attribute(u"IsQDYS")));
    // Without an InterimType both interim fields keep their values. A text that is no whole number
    // still sets the flag, with type 0.
    if (const QString interim = element.Attribute(u"InterimType"); !interim.isEmpty()) {
        record.SetIsSpecialInterim(true);
        record.SetInterimType(StrToIntDef(interim.trimmed(), 0));
    }
}

} // namespace kovalt
