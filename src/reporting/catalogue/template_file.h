#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace kovalt {

inline const QString kReportTemplateExtension = QStringLiteral(".zrt");

/// A report template as its header describes it.
class ReportEntry
{
public:
    /// Throws FileError for a file that cannot be read.
    explicit ReportEntry(QString fileName);

    /// A file without them is not listed.
    bool HasProperties() const { return m_hasProperties; }
    /// Empty for a property that it lacks.
    QString GetValue(const QString& name) const { return m_values.value(name); }

    const QString& FileName() const { return m_fileName; }
    /// That of the file, when the header gives none.
    QString Name() const;
    bool IsPriceDiffGather() const;
    int GetPriceDiffPeriod() const;
    /// The user's print settings leave it alone.
    bool KeepsFormat() const;
    /// Its pages can be looked up by bill.
    bool IsByBill() const;

private:
    QString m_fileName;
    QHash<QString, QString> m_values;
    bool m_hasProperties = false;
};

/// The folder of the templates that the reports window lists.
QString ReportsFolder();
/// The file's name without folder and extension.
QString TemplateFileTitle(const QString& fileName);
/// The template's XML; a file that is no archive is taken as it is.
QByteArray ReadReportTemplate(const QString& fileName);
/// The blank form that stands in for a report without data, if there is one.
std::optional<QString> GetEmptyReportFileName(const QString& templateFile);

} // namespace kovalt
