/*
 * Turns the bytes of an .xlsx package into one SheetGrid per sheet, in the order in which the
 * workbook part names them. PackageReader first parses that part for names and relation ids, then
 * the relations that lead from ids to parts, then the shared strings, and last the sheets, whose
 * cells refer to those strings by index. Parts go through Parse, which feeds their XML events to a
 * NameStack subclass made for that kind of part. One cell budget runs down across all sheets, and
 * a damaged part or a spent budget ends the whole read with an Error.
 */
#include "reporting/workbook/xlsx_reader.h"

#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/xml.h"
#include "platform/zip.h"

#include <QDir>
#include <QHash>

#include <optional>

namespace kovalt {
namespace {

// The format's own limits, 1,048,576 rows and 16,384 columns, so the last cell a reference can
// name is XFD1048576.
constexpr int kMaxRows = 1 << 20;
constexpr int kMaxColumns = 1 << 14;

[[noreturn]] void ThrowDamaged()
{
    throw Error(u"工作簿的内容不完整或已损坏。"_s);
}

[[noreturn]] void ThrowTooLarge()
{
    throw Error(u"工作簿中的数据过多。"_s);
}

/// Names may carry a namespace prefix ("x:c").
QStringView LocalName(const QString& name)
{
    // The view points into the characters of `name`, which therefore has to outlive it.
    const qsizetype colon = name.indexOf(u':');
    return colon < 0 ? QStringView(name) : QStringView(name).sliced(colon + 1);
}

// Matches without regard to a namespace prefix and gives the first hit, or null when the attribute
// is absent. The pointer leads into the event's own attributes, so callers copy what they keep.
const QString* FindAttribute(std::span<const XmlAttribute> attributes, QStringView localName)
{
    for (const XmlAttribute& attribute : attributes) {
        if (LocalName(attribute.name) == localName)
            return &attribute.value;
    }
    return nullptr;
}

/// The plain text of a string item: its own text or its runs, without the phonetic guides (rPh) above them.
class TextCollector
{
public:
    void Start(QStringView name)
    {
        // Counts depth instead of setting a flag, and a `t` inside a phonetic guide never switches
        // collecting on. An item with the runs "東" and "京" and a guide "トウ" gives "東京".
        if (name == u"rPh")
            ++m_phonetic;
        else if (name == u"t" && m_phonetic == 0)
            m_inText = true;
    }
    void End(QStringView name)
    {
        if (name == u"rPh")
            --m_phonetic;
        else if (name == u"t")
            m_inText = false;
    }
    void Characters(QStringView text)
    {
        // Appends, so the text of several runs, or one run delivered in pieces, ends up in one
        // string.
        if (m_inText)
            m_text += text;
    }
    QString Take()
    {
        // Resets the whole state along with handing out the text, so that one collector serves
        // item after item.
        m_inText = false;
        m_phonetic = 0;
        return std::exchange(m_text, {});
    }

private:
    QString m_text;
    int m_phonetic = 0;
    bool m_inText = false;
};

/// Collects the stack of local names an event handler is in.
class NameStack : public XmlEventHandler
{
protected:
    void Push(const QString& name) { m_names.push_back(LocalName(name)); }
    QStringView Pop()
    {
        const QStringView name = m_names.back();
        m_names.pop_back();
        return name;
    }
    QStringView Top() const { return m_names.empty() ? QStringView() : m_names.back(); }

private:
    std::vector<QStringView> m_names; // views of the parser's shared names, which live as long as the reading
};

class SharedStringsHandler : public NameStack
{
public:
    explicit SharedStringsHandler(qsizetype maxStrings)
        : m_maxStrings(maxStrings)
    {
    }

    // In file order. A cell names its string by position here, so an empty item has to be kept as
    // well or later indexes would shift.
    std::vector<QString> strings;

    void StartElement(const QString& name, std::span<const XmlAttribute>) override
    {
        Push(name);
        const QStringView local = Top();
        if (local == u"si")
            m_inItem = true;
        else if (m_inItem)
            m_text.Start(local);
    }
    void EndElement() override
    {
        const QStringView local = Pop();
        if (local == u"si") {
            // Checked before the string is added, so exactly m_maxStrings items are accepted and
            // the next one throws.
            if (static_cast<qsizetype>(strings.size()) >= m_maxStrings)
                ThrowTooLarge();
            strings.push_back(m_text.Take());
            m_inItem = false;
        } else if (m_inItem) {
            m_text.End(local);
        }
    }
    void Characters(QStringView text) override { m_text.Characters(text); }

private:
    qsizetype m_maxStrings;
    TextCollector m_text;
    bool m_inItem = false;
};

/// "B5" as (row 4, column 1); nothing for a reference that is no cell of a sheet.
std::optional<std::pair<int, int>> ParseReference(QStringView reference)
{
    qsizetype at = 0;
    int column = 0;
    // Reads the letters as a number in base 26 with digits from 1 to 26: "AB" is 1 * 26 + 2 = 28,
    // column 27 from zero. Testing the limit after each letter also keeps a long run of letters
    // from overflowing the int. "XFD" comes to 16384 and passes; "XFE" does not.
    while (at < reference.size() && reference[at].isLetter()) {
        column = column * 26 + (reference[at].toUpper().unicode() - u'A' + 1);
        if (column > kMaxColumns)
            return std::nullopt;
        ++at;
    }
    bool ok = false;
    const int row = reference.sliced(at).toInt(&ok);
    // Refuses "5" for its missing letters, "B" for its missing number and "B0" because rows count
    // from one.
    if (at == 0 || !ok || row < 1 || row > kMaxRows)
        return std::nullopt;
    return std::pair(row - 1, column - 1);
}

// Fills one grid from one sheet part. Positions come from the `r` attributes where present and are
// otherwise counted on from the previous row or cell. The text of a cell is gathered between its
// start and end tags and is only interpreted at the end tag.
class SheetHandler : public NameStack
{
public:
    SheetHandler(SheetGrid& grid, const std::vector<QString>& sharedStrings, qsizetype& cellBudget)
        : m_grid(grid)
        , m_sharedStrings(sharedStrings)
        , m_cellBudget(cellBudget)
    {
    }

    void StartElement(const QString& name, std::span<const XmlAttribute> attributes) override
    {
        Push(name);
        const QStringView local = Top();
        if (local == u"row")
            StartRow(attributes);
        else if (local == u"c")
            StartCell(attributes);
        else if (m_inCell && local == u"v")
            m_inValue = true;
        else if (m_inCell && local == u"is")
            m_inInline = true;
        else if (m_inInline)
            m_inlineText.Start(local);
    }

    void EndElement() override
    {
        const QStringView local = Pop();
        if (local == u"c")
            EndCell();
        else if (local == u"v")
            m_inValue = false;
        else if (local == u"is")
            m_inInline = false;
        else if (m_inInline)
            m_inlineText.End(local);
    }

    void Characters(QStringView text) override
    {
        if (m_inValue)
            m_value += text;
        else if (m_inInline)
            m_inlineText.Characters(text);
    }

private:
    void StartRow(std::span<const XmlAttribute> attributes)
    {
        // A row without a number follows the one before it. Starting from -1, the first such row
        // becomes row 0.
        ++m_row;
        if (const QString* number = FindAttribute(attributes, u"r")) {
            bool ok = false;
            const int row = number->toInt(&ok);
            if (!ok || row < 1 || row > kMaxRows)
                ThrowDamaged();
            m_row = row - 1;
        }
        // One before the first column, since StartCell steps forward before it looks for a
        // reference.
        m_column = -1;
    }

    void StartCell(std::span<const XmlAttribute> attributes)
    {
        m_inCell = true;
        // Clears what the previous cell left, as a cell without a value must not inherit its
        // neighbour's.
        m_value.clear();
        m_inlineText.Take();
        ++m_column;
        if (const QString* reference = FindAttribute(attributes, u"r")) {
            const auto place = ParseReference(*reference);
            if (!place)
                ThrowDamaged();
            // The reference overrides the row as well as the column, and later cells without one
            // count on from here: after "D2", the next unmarked cell is E2.
            std::tie(m_row, m_column) = *place;
        }
        // The row is still -1 when a cell without a reference comes before any row.
        if (m_row < 0 || m_column >= kMaxColumns)
            ThrowDamaged();
        const QString* type = FindAttribute(attributes, u"t");
        m_type = type ? *type : QString();
    }

    void EndCell()
    {
        m_inCell = false;
        QString text = CellText();
        // Empty cells are neither stored nor charged to the budget, so a sheet with many merely
        // formatted cells costs nothing here.
        if (text.isEmpty())
            return;
        // The budget is the caller's variable, so it falls across sheets. With a budget of 2, the
        // third filled cell takes it to -1 and throws.
        if (--m_cellBudget < 0)
            ThrowTooLarge();
        m_grid.Add(m_row, m_column, std::move(text));
    }

    QString CellText()
    {
        if (m_type == u"s") {
            bool ok = false;
            const qsizetype index = m_value.trimmed().toLongLong(&ok);
            // When the package has no shared strings part the list is empty, and any cell of this
            // type is then reported as damage.
            if (!ok || index < 0 || index >= static_cast<qsizetype>(m_sharedStrings.size()))
                ThrowDamaged();
            return m_sharedStrings[index];
        }
        if (m_type == u"inlineStr")
            return m_inlineText.Take();
        if (m_type == u"b")
            return m_value.trimmed() == u"1" ? u"TRUE"_s : u"FALSE"_s;
        if (m_type == u"str" || m_type == u"e" || m_type == u"d")
            return m_value;
        if (m_value.isEmpty())
            return {};
        // A cell without one of the types above is a number. It is parsed and formatted anew, so
        // its text follows FloatToStr instead of the file's spelling; what does not parse is kept
        // as written.
        const auto number = TryStrToFloat(m_value.trimmed());
        return number ? FloatToStr(*number) : m_value;
    }

    SheetGrid& m_grid;
    const std::vector<QString>& m_sharedStrings;
    qsizetype& m_cellBudget;
    int m_row = -1;
    int m_column = -1;
    bool m_inCell = false;
    bool m_inValue = false;
    bool m_inInline = false;
    QString m_type;
    QString m_value;
    TextCollector m_inlineText;
};

struct SheetEntry
{
    QString name;
    QString relationId;
};

class WorkbookHandler : public NameStack
{
public:
    std::vector<SheetEntry> sheets;

    void StartElement(const QString& name, std::span<const XmlAttribute> attributes) override
    {
        Push(name);
        if (Top() != u"sheet")
            return;
        const QString* sheetName = FindAttribute(attributes, u"name");
        // Matches the prefixed `r:id` that links to the relations. The separate `sheetId`
        // attribute has another local name and is not mistaken for it.
        const QString* id = FindAttribute(attributes, u"id");
        if (sheetName && id)
            sheets.push_back({*sheetName, *id});
    }
    void EndElement() override { Pop(); }
};

class RelationsHandler : public NameStack
{
public:
    QHash<QString, QString> targets;

    void StartElement(const QString& name, std::span<const XmlAttribute> attributes) override
    {
        Push(name);
        if (Top() != u"Relationship")
            return;
        const QString* id = FindAttribute(attributes, u"Id");
        const QString* target = FindAttribute(attributes, u"Target");
        // A repeated id replaces the earlier target.
        if (id && target)
            targets.insert(*id, *target);
    }
    void EndElement() override { Pop(); }
};

class PackageReader
{
public:
    PackageReader(QByteArray bytes, const XlsxLimits& limits)
        : m_zip(ZipReader::FromBytes(std::move(bytes)))
        , m_limits(limits)
    {
    }

    std::vector<SheetGrid> Read()
    {
        WorkbookHandler workbook;
        Parse(u"xl/workbook.xml"_s, workbook, Required::Yes);
        RelationsHandler relations;
        Parse(u"xl/_rels/workbook.xml.rels"_s, relations, Required::Yes);
        // The strings get the cell limit as a cap of their own; they do not draw on the budget the
        // cells share.
        SharedStringsHandler shared(m_limits.maxCells);
        Parse(SharedStringsPart(relations), shared, Required::No);

        std::vector<SheetGrid> grids;
        qsizetype cellBudget = m_limits.maxCells;
        for (const SheetEntry& entry : workbook.sheets) {
            // Sheets past the limit are left out without an error.
            if (static_cast<int>(grids.size()) == m_limits.maxSheets)
                break;
            // The reference is good only until the next emplace_back may move the grids, so the
            // handler that holds it lives within one pass of the loop.
            SheetGrid& grid = grids.emplace_back(entry.name);
            const QString target = relations.targets.value(entry.relationId);
            if (target.isEmpty())
                ThrowDamaged();
            SheetHandler handler(grid, shared.strings, cellBudget);
            Parse(PartPath(target), handler, Required::Yes);
            grid.Finish();
        }
        return grids;
    }

private:
    enum class Required { No, Yes };

    /// Targets are relative to the workbook's folder unless they start at the package's root.
    static QString PartPath(const QString& target)
    {
        if (target.startsWith(u'/'))
            return QDir::cleanPath(target.sliced(1));
        // Folds "..", which no entry name would match: "../data/s.xml" becomes "data/s.xml", and
        // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
        return QDir::cleanPath(u"xl/"_s + target);
    }

    QString SharedStringsPart(const RelationsHandler& relations) const
    {
        // Finds the part by the end of its target, in any letter case, and falls back to the
        // customary path when no relation names it.
        for (auto it = relations.targets.cbegin(); it != relations.targets.cend(); ++it) {
            if (it.value().endsWith(u"sharedStrings.xml"_s, Qt::CaseInsensitive))
                return PartPath(it.value());
        }
        return u"xl/sharedStrings.xml"_s;
    }

    void Parse(const QString& part, XmlEventHandler& handler, Required required) const
    {
        // A missing optional part leaves the handler as it was constructed, which for the shared
        // strings means an empty list.
        if (!m_zip.Contains(part)) {
            if (required == Required::Yes)
                ThrowDamaged();
            return;
        }
        const QByteArray bytes = ReadPart(part);
        try {
            ReadXmlEvents(bytes, handler);
        } catch (const XmlError&) {
            ThrowDamaged();
        }
    }

    QByteArray ReadPart(const QString& part) const
    {
        try {
            // The bounds apply to each part by itself, not to their sum. Corrupt and oversized
            // entries both arrive as FileError, hence the message that covers either.
            return m_zip.Read(part, m_limits.part);
        } catch (const FileError&) {
            throw Error(u"工作簿中的数据已损坏或过大。"_s);
        }
    }

    ZipReader m_zip;
    XlsxLimits m_limits;
};

} // namespace

std::vector<SheetGrid> ReadXlsxSheets(QByteArray bytes, const XlsxLimits& limits)
{
    return PackageReader(std::move(bytes), limits).Read();
}

} // namespace kovalt
