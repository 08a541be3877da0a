/*
 * Turns a chapter's wizard file into a tree of parameter rows that the user can fill in. The file
 * is found by chapter number, extracted and parsed, and one bill element of the result goes to
 * Load. AddParameters and Choose then call each other down the XML: the first makes rows, the
 * second hangs further rows below the chosen values. Bills and rows keep plain pointers into the
 * XmlDocument, which must therefore outlive them.
 */
#include "libraries/bills/bills_fairy.h"

#include "data/archive/stream_archivers.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace kovalt {
namespace {

const QString kCode = u"编号"_s;
const QString kName = u"名称"_s;
const QString kValue = u"值"_s;
const QString kRationCode = u"定额号"_s;
constexpr int kChapterSize = 100;

// Puts a row before its children, depth first. The pointers are borrowed; the tree keeps
// ownership.
void CollectRows(const std::vector<std::unique_ptr<FairyParameterTree::Row>>& rows,
                 std::vector<FairyParameterTree::Row*>& flat)
{
    for (const auto& row : rows) {
        flat.push_back(row.get());
        CollectRows(row->children, flat);
    }
}

// Fails on empty text, on trailing letters ("12a") and on a number beyond the range of int, so the
// result is never a partial number.
std::optional<int> WholeInteger(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

QMap<int, QString> FindBillsFairyChapters(const QString& folder)
{
    static const QRegularExpression pattern(u"^BillsFairy(\\d+)\\.dat$"_s, QRegularExpression::CaseInsensitiveOption);
    QMap<int, QString> chapters;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        // The captured digits become the map key. Two names with the same number, such as 100 and
        // 0100, share a key, and the later one in name order replaces the earlier.
        if (const QRegularExpressionMatch match = pattern.match(name); match.hasMatch())
            chapters.insert(match.captured(1).toInt(), dir.filePath(name));
    }
    return chapters;
}

int ChapterOfCode(const QString& code)
{
    const QString trimmed = code.trimmed();
    qsizetype digits = 0;
    while (digits < trimmed.size() && trimmed[digits].isDigit())
        ++digits;
    if (digits == 0)
        return -1;
    // Integer division drops the last two digits: "1205-3" reads as 1205, then 12, then 1200. A
    // code below 100 gives 0, which differs from the -1 for no digits.
    return trimmed.left(digits).toInt() / kChapterSize * kChapterSize;
}

std::optional<XmlDocument> ReadBillsFairyFile(const QString& fileName)
{
    if (!QFile::exists(fileName))
        return std::nullopt;
    TBillsFairyExtractor extractor;
    if (!extractor.SetFileName(fileName))
        return std::nullopt;
    const std::optional<QByteArray> stream = extractor.ExtractToStream();
    if (!stream)
        return std::nullopt;
    try {
        return XmlDocument::Parse(*stream);
    } catch (const XmlError&) {
        return std::nullopt;
    }
}

std::vector<FairyBill> ListFairyBills(const XmlDocument& chapter)
{
    std::vector<FairyBill> bills;
    // The element pointers refer to the chapter's own elements, not to copies.
    for (const XmlElement& bill : chapter.Root().Children())
        bills.push_back({bill.Attribute(kCode), bill.Attribute(kName), &bill});
    return bills;
}

const XmlElement* FindFairyBill(const XmlDocument& chapter, const QString& code)
{
    for (const XmlElement& bill : chapter.Root().Children()) {
        // Only the wanted code is trimmed; the code in the file is compared as it stands.
        if (SameText(bill.Attribute(kCode), code.trimmed()))
            return &bill;
    }
    return nullptr;
}

QString FairyParameterTree::Row::Name() const
{
    return parameter->Attribute(kName);
}

bool FairyParameterTree::Row::HasValues() const
{
    return parameter->ChildCount() > 0;
}

std::vector<const XmlElement*> FairyParameterTree::Row::Values() const
{
    std::vector<const XmlElement*> values;
    for (const XmlElement& value : parameter->Children())
        values.push_back(&value);
    return values;
}

QString FairyParameterTree::Row::ValueText() const
{
    // Without values to choose from, the text typed by the user is the value.
    if (!HasValues())
        return freeText;
    QStringList texts;
    for (const XmlElement* value : chosen)
        texts << value->Attribute(kValue);
    return texts.join(u';');
}

void FairyParameterTree::AddParameters(std::vector<std::unique_ptr<Row>>& rows, const XmlElement& parent)
{
    for (const XmlElement& parameter : parent.Children()) {
        auto row = std::make_unique<Row>();
        row->parameter = &parameter;
        // Choosing the first value adds that value's parameters, which choose their own first
        // values in turn. The recursion ends at parameters without values.
        if (row->HasValues())
            Choose(*row, {&parameter.Child(0)});
        rows.push_back(std::move(row));
    }
}

void FairyParameterTree::Load(const XmlElement* bill)
{
    m_rows.clear();
    if (bill)
        AddParameters(m_rows, *bill);
}

// The pointers last until Load or Clear, or until Choose is called on a row above them, since
// these destroy the rows.
std::vector<FairyParameterTree::Row*> FairyParameterTree::FlatRows() const
{
    std::vector<Row*> flat;
    CollectRows(m_rows, flat);
    return flat;
}

void FairyParameterTree::Choose(Row& row, const std::vector<const XmlElement*>& values)
{
    // The old child rows go with whatever was chosen or typed in them, even below a value that
    // stays chosen. The list passed in must not be the row's own `chosen`, which is emptied here
    // before the search.
    row.children.clear();
    row.chosen.clear();
    // Walking the parameter's values instead of the list gives document order, drops duplicates
    // and ignores elements that belong to another parameter.
    for (const XmlElement* value : row.Values()) {
        if (std::ranges::find(values, value) == values.end())
            continue;
        row.chosen.push_back(value);
        AddParameters(row.children, *value);
    }
}

QStringList FairyParameterTree::RationCodes() const
{
    QStringList codes;
    const auto add = [&codes](const XmlElement& element) {
        if (const QString* code = element.FindAttribute(kRationCode)) {
            if (const std::optional<int> number = WholeInteger(*code))
                codes << QString::number(*number);
        }
    };
    // A row gives its parameter's code first, then those of its chosen values, and only then come
    // the rows below it.
    for (const Row* row : FlatRows()) {
        add(*row->parameter);
        for (const XmlElement* value : row->chosen)
            add(*value);
    }
    return codes;
}

} // namespace kovalt
