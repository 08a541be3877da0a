#pragma once

#include "interchange/xml/xml_port.h"
#include "reporting/engine/page/output_data.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace kovalt {

class TKvProject;
class TManageProjects;
class TlmDataView;

/// The report templates of an e-bid package, in the order of its PDF, whether they exist or not. Only a bid has an
/// adjusted list.
QStringList BidTemplateFiles(ExportKind kind, bool adjusted);

/// The PDF of an e-bid package: the bid reports of each section in turn, with the sections' grand totals beside them
/// for the templates that ask for views 170 and 171 (one row per section) or 172 (the construction project's name).
class TKvExportPDF_ZheJiang
{
public:
    /// Reads the grand total of every section of the construction project at once; a tender's totals stay empty.
    TKvExportPDF_ZheJiang(TManageProjects& catalogue, int buildProjectId, ExportKind kind, bool adjusted);
    ~TKvExportPDF_ZheJiang();
    Q_DISABLE_COPY_MOVE(TKvExportPDF_ZheJiang)

    /// Lays out the existing templates for this section and keeps their pages.
    void RenderSection(TKvProject& section);
    int PageCount() const;
    /// The templates of the kind that are not installed.
    QStringList MissingTemplates() const;
    /// Every page kept so far, in one document.
    void SavePdf(const QString& path) const;

    /// The data views of the templates, by number; null for any other.
    TlmDataView* GatherView(int number) const;

private:
    struct Tables;

    void CollectTotals(TManageProjects& catalogue, int buildProjectId);

    ExportKind m_kind;
    bool m_adjusted;
    std::unique_ptr<Tables> m_tables;
    std::vector<TPrintComOutputData> m_outputs;
};

} // namespace kovalt
