#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace kovalt {

// An ini file in memory. Order, comments and unknown keys survive a save; nothing is escaped. Section and key names
// match in any case, and the first of two equal ones counts. Values are trimmed, and lose one pair of outer quotes.
class IniFile
{
public:
    struct Entry
    {
        QString key;
        QString value;
    };

    IniFile() = default;
    // A missing file is an empty one. So is an unreadable one, which Save then refuses to replace.
    explicit IniFile(QString path);
    static IniFile FromText(QStringView text);

    const QString& Path() const { return m_path; }
    QString ToText() const;
    // Writes UTF-8 through ReplaceFile. Nothing reaches the disk before this.
    void Save() const;

    QStringList Sections() const;
    QStringList Keys(QStringView section) const;
    std::vector<Entry> Entries(QStringView section) const;
    bool SectionExists(QStringView section) const;
    bool ValueExists(QStringView section, QStringView key) const;

    // The fallback stands in for a missing key, and for a value that is not of the type.
    QString ReadString(QStringView section, QStringView key, const QString& fallback = {}) const;
    int ReadInteger(QStringView section, QStringView key, int fallback = 0) const;
    bool ReadBool(QStringView section, QStringView key, bool fallback = false) const;
    double ReadFloat(QStringView section, QStringView key, double fallback = 0) const;

    // Line breaks in a value become blanks.
    void WriteString(QStringView section, QStringView key, const QString& value);
    void WriteInteger(QStringView section, QStringView key, int value);
    void WriteBool(QStringView section, QStringView key, bool value);
    void WriteFloat(QStringView section, QStringView key, double value);

    void DeleteKey(QStringView section, QStringView key);
    void EraseSection(QStringView section);

private:
    struct Section
    {
        QString name;
        // A comment is an entry without a key. Values are kept as written.
        std::vector<Entry> lines;
    };

    void Parse(QStringView text);
    const Section* FindSection(QStringView name) const;
    Section& EnsureSection(QStringView name);
    const Entry* FindEntry(QStringView section, QStringView key) const;

    QString m_path;
    QString m_readFailure;
    QStringList m_preamble;
    std::vector<Section> m_sections;
};

} // namespace kovalt
