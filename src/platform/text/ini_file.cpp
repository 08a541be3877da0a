/*
 * Keeps an ini file in memory as lines grouped by section, so that comments, blank lines and order
 * survive a load and a save. The constructor and FromText fill m_preamble and m_sections through
 * Parse, the readers and writers look names up there without regard to ASCII case, and ToText
 * turns the lines back into text for Save. Values are held as written, quotes included: reading
 * takes one pair off, and WriteString adds one where needed.
 */
#include "platform/ini_file.h"

#include "platform/files.h"
#include "platform/number_format.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QFileInfo>

#include <algorithm>

namespace kovalt {
namespace {

constexpr QStringView kLineEnd = u"\r\n";

// The full-width blank is text: titles are centred with it.
QStringView Stripped(QStringView text)
{
    // Blank means anything up to U+0020, so tabs go too, and the '\r' that splitting at '\n'
    // leaves behind.
    while (!text.isEmpty() && text.front() <= u' ')
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() <= u' ')
        text.chop(1);
    return text;
}

bool IsQuoted(QStringView value)
{
    // Two characters at least, or a lone quote mark would count as its own partner.
    return value.size() >= 2 && value.front() == value.back() && (value.front() == u'"' || value.front() == u'\'');
}

QString Unquoted(const QString& value)
{
    return IsQuoted(value) ? value.mid(1, value.size() - 2) : value;
}

QString OnOneLine(QStringView text)
{
    // The pair goes first, so that a Windows line end becomes one space, not two. A line break
    // left in a value would split the entry at the next Parse.
    return text.toString().replace(kLineEnd.toString(), u" "_s).replace(u'\n', u' ').replace(u'\r', u' ');
}

bool IsBlankLine(const IniFile::Entry& line)
{
    return line.key.isEmpty() && line.value.isEmpty();
}

IniFile::Entry ParseLine(QStringView line)
{
    // The first '=' divides, so "a = b = c" gives the key "a" and the value "b = c". A comment, a
    // line without '=' or one that begins with it is kept whole in the value; its empty key tells
    // it from an entry.
    const qsizetype equals = line.indexOf(u'=');
    if (equals <= 0 || line.startsWith(u';'))
        return {{}, line.toString()};
    return {Stripped(line.first(equals)).toString(), Stripped(line.sliced(equals + 1)).toString()};
}

} // namespace

IniFile::IniFile(QString path)
    : m_path(NormalizePath(std::move(path)))
{
    try {
        if (QFileInfo::exists(m_path))
            Parse(ReadTextFile(m_path));
    } catch (const FileError& error) {
        // Kept rather than thrown: reads still work and give their fallbacks, while Save refuses
        // to replace a file that could not be read.
        m_readFailure = error.Message();
    }
}

IniFile IniFile::FromText(QStringView text)
{
    IniFile ini;
    ini.Parse(text);
    return ini;
}

void IniFile::Parse(QStringView text)
{
    // The last line end closes a line and does not open another; otherwise each load and save
    // would add a blank line.
    if (text.endsWith(u'\n'))
        text.chop(1);
    if (text.isEmpty())
        return;
    for (const QStringView rawLine : text.split(u'\n')) {
        const QStringView line = Stripped(rawLine);
        // The last ']' closes the name, so "[a]b]" names the section "a]b"; what follows it is
        // dropped.
        if (const qsizetype closing = line.lastIndexOf(u']'); line.startsWith(u'[') && closing > 0)
            m_sections.push_back({Stripped(line.sliced(1, closing - 1)).toString(), {}});
        else if (m_sections.empty())
            m_preamble += line.toString();
        else
            m_sections.back().lines.push_back(ParseLine(line));
    }
}

QString IniFile::ToText() const
{
    QString text;
    const auto addLine = [&text](const QString& line) { text.append(line).append(kLineEnd); };
    std::ranges::for_each(m_preamble, addLine);
    for (const Section& section : m_sections) {
        addLine(u'[' + section.name + u']');
        for (const Entry& line : section.lines)
            addLine(line.key.isEmpty() ? line.value : line.key + u'=' + line.value);
    }
    return text;
}

void IniFile::Save() const
{
    if (!m_readFailure.isEmpty())
        throw FileError(m_readFailure);
    ReplaceFile(m_path, ToText().toUtf8());
}

QStringList IniFile::Sections() const
{
    QStringList names;
    for (const Section& section : m_sections)
        names += section.name;
    return names;
}

QStringList IniFile::Keys(QStringView section) const
{
    QStringList keys;
    for (const Entry& entry : Entries(section))
        keys += entry.key;
    return keys;
}

std::vector<IniFile::Entry> IniFile::Entries(QStringView section) const
{
    std::vector<Entry> entries;
    if (const Section* found = FindSection(section)) {
        for (const Entry& line : found->lines) {
            if (!line.key.isEmpty())
                entries.push_back({line.key, Unquoted(line.value)});
        }
    }
    return entries;
}

bool IniFile::SectionExists(QStringView section) const
{
    return FindSection(section) != nullptr;
}

bool IniFile::ValueExists(QStringView section, QStringView key) const
{
    return FindEntry(section, key) != nullptr;
}

QString IniFile::ReadString(QStringView section, QStringView key, const QString& fallback) const
{
    const Entry* entry = FindEntry(section, key);
    return entry ? Unquoted(entry->value) : fallback;
}

int IniFile::ReadInteger(QStringView section, QStringView key, int fallback) const
{
    return StrToIntDef(ReadString(section, key), fallback);
}

bool IniFile::ReadBool(QStringView section, QStringView key, bool fallback) const
{
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

double IniFile::ReadFloat(QStringView section, QStringView key, double fallback) const
{
    return static_cast<double>(StrToFloatDef(ReadString(section, key), fallback));
}

void IniFile::WriteString(QStringView section, QStringView key, const QString& value)
{
    QString written = OnOneLine(value);
    // Parse strips outer blanks and Unquoted takes off one pair of quotes, so a value with either
    // gets an extra pair: "a" with its quotes is stored as ""a"" and reads back unchanged.
    if (IsQuoted(written) || Stripped(written).size() != written.size())
        written = u'"' + written + u'"';

    const QString name = OnOneLine(Stripped(key));
    auto& lines = EnsureSection(OnOneLine(Stripped(section))).lines;
    const auto existing = std::ranges::find_if(lines, [&name](const Entry& line) { return SameText(line.key, name); });
    // A new entry goes after the last line that is not blank, so the blank lines before the next
    // section stay at the end of this one.
    if (existing != lines.end())
        existing->value = written;
    else
        lines.insert(std::find_if_not(lines.rbegin(), lines.rend(), IsBlankLine).base(), {name, written});
}

void IniFile::WriteInteger(QStringView section, QStringView key, int value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(QStringView section, QStringView key, bool value)
{
    WriteInteger(section, key, value ? 1 : 0);
}

void IniFile::WriteFloat(QStringView section, QStringView key, double value)
{
    WriteString(section, key, FloatToStr(value));
}

void IniFile::DeleteKey(QStringView section, QStringView key)
{
    // Without this check, EnsureSection would add a missing section just to delete from it.
    if (ValueExists(section, key))
        std::erase_if(EnsureSection(section).lines, [key](const Entry& line) { return SameText(line.key, key); });
}

void IniFile::EraseSection(QStringView section)
{
    // Takes out every section of that name, while FindSection stops at the first.
    std::erase_if(m_sections, [section](const Section& other) { return SameText(other.name, Stripped(section)); });
}

const IniFile::Section* IniFile::FindSection(QStringView name) const
{
    name = Stripped(name);
    const auto found = std::ranges::find_if(m_sections, [name](const Section& s) { return SameText(s.name, name); });
    return found != m_sections.end() ? &*found : nullptr;
}

// The reference points into m_sections, so it must not be kept once sections are added or removed.
IniFile::Section& IniFile::EnsureSection(QStringView name)
{
    if (const Section* found = FindSection(name))
        return m_sections[found - m_sections.data()];
    return m_sections.emplace_back(Section{name.toString(), {}});
}

const IniFile::Entry* IniFile::FindEntry(QStringView section, QStringView key) const
{
    key = Stripped(key);
    const Section* found = FindSection(section);
    // Comments and blank lines have empty keys, so an empty key would match them in the search
    // below.
    if (!found || key.isEmpty())
        return nullptr;
    const auto entry = std::ranges::find_if(found->lines, [key](const Entry& line) { return SameText(line.key, key); });
    return entry != found->lines.end() ? &*entry : nullptr;
}

} // namespace kovalt
