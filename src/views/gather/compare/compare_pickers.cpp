#include "views/gather/compare/compare_pickers.h"

#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "projects/catalogue/manage_projects.h"
#include "views/common/main_frame.h"
#include "views/gather/compare/compare_report_picker.h"

#include <QWidget>

namespace kovalt {

ComparePickers::ComparePickers(QWidget& parent, TManageProjects& catalogue, MainFrame* main)
    : m_parent(parent)
    , m_catalogue(catalogue)
    , m_main(main)
{
}

ComparePickers::~ComparePickers() = default;

TKvReportCompareForm* ComparePickers::FilePicker(ComparePicker picker) const
{
    const auto found = m_filePickers.find(picker);
    return found == m_filePickers.end() ? nullptr : found->second.get();
}

TKvReportCompareForm& ComparePickers::MakeFilePicker(ComparePicker picker)
{
    std::unique_ptr<TKvReportCompareForm>& form = m_filePickers[picker];
    if (!form) {
        form = std::make_unique<TKvReportCompareForm>(m_catalogue, &m_parent);
        if (m_main)
            form->Module().SetOpenInWindow([main = m_main](const QString& file) { main->OpenProject(file); });
    }
    return *form;
}

std::optional<CompareOutcome> ComparePickers::Run(const TKvProject& project, ComparePicker picker,
                                                  std::optional<CompareReportKind> kind)
{
    const QString& fileName = project.BaseData().FileName();
    const TKvProjManagerRecord* record = m_catalogue.FindProjectByFileName(fileName);
    const QString buildProject = m_catalogue.GetNodeFullName(m_catalogue.GetParentID(record ? record->ID() : -1));
    const QString section = record ? record->Name() : QString();

    if (picker < ComparePicker::BuildProjects1 && kind) {
        TKvReportCompareForm& form = MakeFilePicker(picker);
        form.SetAuditedProject(buildProject, section);
        const bool done = form.Run(*kind);
        // The change audit opens both files in windows of their own, which leaves the reports behind them.
        if (*kind == CompareReportKind::Changes) {
            m_parent.window()->raise();
            m_parent.window()->activateWindow();
        }
        if (!done)
            return std::nullopt;
        return CompareOutcome{.compare = &form.Module()};
    }
    return std::nullopt;
}

} // namespace kovalt
