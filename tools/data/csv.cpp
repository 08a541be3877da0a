/*
 * Splits CSV text into rows of cells in one forward pass: Rows calls Cell, and Cell hands quoted
 * text to ReadQuoted. All three advance through Take, which keeps the line and column in step, so
 * cells and errors carry their place in the source.
 */
#include "tools/data/csv.h"

namespace kovalt::datatool {

namespace {

class CsvParser
{
public:
    CsvParser(QString text, const QString& fileName)
        : m_text(std::move(text.replace(u"\r\n"_s, u"\n"_s)))
        , m_fileName(fileName)
    {
    }

    std::vector<CsvRow> Rows()
    {
        std::vector<CsvRow> rows;
        while (!AtEnd()) {
            // The line break either ends the row just read or stands for a blank line; neither
            // makes a row.
            if (Skip(u'\n'))
                continue;
            CsvRow& row = rows.emplace_back();
            // A comma calls for one more cell, so a line "a," gives two cells, the second empty.
            do {
                row.push_back(Cell());
            } while (Skip(u','));
        }
        return rows;
    }

private:
    CsvCell Cell()
    {
        CsvCell cell{Here()};
        cell.quoted = Skip(u'"');
        if (cell.quoted)
            ReadQuoted(cell);
        while (!AtEnd() && !At(u',') && !At(u'\n')) {
            if (cell.quoted)
                throw SourceError(m_fileName, Here(), u"text after the closing quote"_s);
            cell.text += Take();
        }
        return cell;
    }

    void ReadQuoted(CsvCell& cell)
    {
        // A quote ends the cell unless another follows. Then the first is already skipped and Take
        // adds the second, so "a""b" yields a"b.
        while (!Skip(u'"') || At(u'"')) {
            if (AtEnd())
                throw SourceError(m_fileName, cell, u"the quote is never closed"_s);
            cell.text += Take();
        }
    }

    Token Here() const { return {{}, m_line, static_cast<int>(m_position - m_lineStart) + 1}; }
    bool AtEnd() const { return m_position == m_text.size(); }
    bool At(QChar character) const { return !AtEnd() && m_text[m_position] == character; }

    bool Skip(QChar character)
    {
        const bool found = At(character);
        if (found)
            Take();
        return found;
    }

    QChar Take()
    {
        const QChar character = m_text[m_position++];
        if (character == u'\n') {
            ++m_line;
            m_lineStart = m_position;
        }
        return character;
    }

    const QString m_text;
    const QString m_fileName;
    qsizetype m_position = 0;
    qsizetype m_lineStart = 0;
    int m_line = 1;
};

} // namespace

std::vector<CsvRow> ParseCsv(const QString& text, const QString& fileName)
{
    return CsvParser(text, fileName).Rows();
}

} // namespace kovalt::datatool
