#pragma once

#include "interchange/xml/xml_port.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace kovalt {

class ProjectCatalogue;
class TKvProject;
class TManageProjects;

// The provincial e-bid package: a zip of the construction project's tender/bid document and a PDF of its bid
// reports, under the names jt-<n>.xml and jt-<n>.pdf, stamped by the bid-file stamp tool.

/// ".zbjtgcl" for a tender, ".tbjtgcl" for a bid.
QString EBidExtension(ExportKind kind);
/// The chosen name with the kind's extension, unless it has it already.
QString EBidPackageName(const QString& chosen, ExportKind kind);
/// "jt-<n>": n counts the seconds from 1970 to the clock time, read as if it were UTC.
QString EBidEntryTitle(const QDateTime& localTime);

/// The captions of the properties that the kind requires and that are empty. An edit date stored as "0" is empty.
QStringList MissingEBidProperties(const ProjectCatalogue& catalogue, int buildProjectId, ExportKind kind);
/// "检测到建设项目属性（…）未填写，请填写完再导出电子标。"
QString MissingEBidPropertiesHint(const QStringList& captions);

/// The province's data standard, in the data folder.
QString EBidSchemaFile();
/// The stamp tool beside the program; empty when it is not installed.
QString FindBidseal();

struct EBidRequest
{
    int buildProjectId = -1;
    /// Tender or Bid.
    ExportKind kind = ExportKind::Tender;
    /// A bid's figures after the tender adjustment.
    bool adjusted = false;
    /// With the kind's extension.
    QString packagePath;
    QString schemaFile = EBidSchemaFile();
    /// Empty when the tool is not installed.
    QString stampTool = FindBidseal();
    /// The time that names the entries.
    QDateTime exportTime = QDateTime::currentDateTime();
    /// Whether a tender's section may go into the package; it tells the user why not. Bids are not checked.
    std::function<bool(TKvProject& section)> sectionPasses;
};

struct EBidResult
{
    enum class Outcome {
        Written,
        /// The construction project has no sections.
        NoSections,
        /// A required property is empty, a section failed its check, or the document is not valid. Nothing is written.
        Refused,
    };

    Outcome outcome = Outcome::Refused;
    /// Why it was refused, or why a written package is not stamped; empty when the hook has told the user already.
    QString message;
    bool stamped = false;
};

/// Writes the package in the working folder, stamps it there and only then puts it in place, so that a package that is
/// refused or fails leaves an older one of that name as it was, and nothing else reaches the package's folder.
/// Failures of the sections or of the files are thrown as errors with a message for the user.
EBidResult ExportEBidPackage(TManageProjects& catalogue, const EBidRequest& request);

} // namespace kovalt
