#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace kovalt {

class SqlDatabase;
class TKvProjBaseData;
class XmlStreamWriter;

/// Writes query results of a project's database as one XML file for outside programs: an element per query, a
/// "数据记录" per row, a column per attribute, named through a dictionary of field names. It streams, so a large
/// project is never held as a document.
class TDataInterface
{
public:
    /// Adds further elements at the end of the root.
    using AfterExport = std::function<void(XmlStreamWriter& root)>;

    explicit TDataInterface(SqlDatabase& database);

    void AddTableSQL(const QString& elementName, const QStringList& sqlLines);
    void AddTableSQLText(const QString& elementName, const QString& sql);
    void AddTable(const QString& elementName, const QString& tableName, const QString& fieldList);

    /// Lines of a field name, "=" and the attribute's name. A missing file leaves every name as it is.
    void SetDictionaryFileName(const QString& fileName) { m_dictionaryFileName = fileName; }
    void SetOutputFileName(const QString& fileName) { m_outputFileName = fileName; }
    void SetAfterExport(AfterExport afterExport) { m_afterExport = std::move(afterExport); }

    /// Replaces the output file only when the whole file has been written. Throws on a failed query or file.
    void Export();

private:
    struct TableSQL
    {
        QString elementName;
        QStringList sql;
    };

    void LoadDictionary();
    void WriteTable(XmlStreamWriter& xml, const TableSQL& table);

    SqlDatabase& m_database;
    std::vector<TableSQL> m_tables;
    QString m_dictionaryFileName;
    QString m_outputFileName;
    AfterExport m_afterExport;
    QHash<QString, QString> m_dictionary; // by the folded field name
};

/// The file that a save writes beside the project when the option asks for it.
QString DataInterfaceFileName(const TKvProjBaseData& file);
/// Called when the project's file has been written. A failure only warns: the project is saved.
void ExportDataInterface(const TKvProjBaseData& file);

} // namespace kovalt
