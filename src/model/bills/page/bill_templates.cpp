/*
 * Lists the bill templates in the configured folder, reads one into rations, and appends such
 * rations to the current bill. A template is a text file with a ration code at the start of each
 * line. Reading looks the codes up in the project's active ration library but changes nothing;
 * adding passes only the codes on, as one undo step.
 */
#include "model/bills/page/bill_templates.h"

#include "data/history/operation_manager.h"
#include "foundation/codes/ration_code.h"
#include "foundation/messages/progress.h"
#include "foundation/settings/config_info.h"
#include "libraries/rations/ration_book.h"
#include "libraries/rations/ration_lib.h"
#include "model/bills/bills_data.h"
#include "model/project/project.h"
#include "model/rations/project_ration_lib.h"
#include "model/rations/project_ration_libs.h"
#include "model/rations/ration_data.h"
#include "platform/files.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

namespace kovalt {

namespace {

const QString kTemplateExt = u".txt"_s;

QString TemplatePath(const QString& name)
{
    // Takes a name as ListBillTemplates gives it, without the extension.
    return QDir(GetConfigInfo().GetBillsTemplatePath()).filePath(name + kTemplateExt);
}

} // namespace

QStringList ListBillTemplates()
{
    QStringList names;
    const QDir folder(GetConfigInfo().GetBillsTemplatePath());
    for (const QFileInfo& file : folder.entryInfoList({u"*"_s + kTemplateExt}, QDir::Files, QDir::Name))
        names << file.completeBaseName();
    return names;
}

std::vector<TemplateRation> ReadBillTemplate(const TKvProject& project, const QString& name)
{
    const TKvProjectRationLib* lib = project.RationLibs().ActiveLib();
    const QString path = TemplatePath(name);
    // No active library, no book behind it and no such file all give an empty list.
    if (!lib || !lib->RationLib() || !QFileInfo::exists(path))
        return {};
    std::vector<TemplateRation> rations;
    const RationBook& book = lib->RationLib()->Book();
    for (const QString& line : DecodeText(ReadFile(path)).split(u'\n')) {
        // Only the text before the first comma counts. Trimming also removes the carriage return
        // that splitting at the line feed leaves on a line without a comma.
        const QString code = line.section(u',', 0, 0).trimmed();
        const auto parsed = code.isEmpty()
                                ? std::nullopt
                                : ParseRationCode(code, lib->CodeLength(), lib->LibType(), CodeMessages::Silent);
        // Blank lines and codes that do not parse are skipped without a message.
        if (!parsed)
            continue;
        TemplateRation& ration = rations.emplace_back(TemplateRation{.code = code, .idCode = parsed->code});
        // A code that parses but is not in the book stays in the list, without name, unit or
        // price.
        if (const LibRation* found = book.FindByIDCode(parsed->code)) {
            ration.name = found->name;
            ration.unit = found->unit;
            ration.basePrice = found->basePrice;
        }
    }
    return rations;
}

int AddTemplateRations(TKvProject& project, std::span<const TemplateRation> rations, std::optional<int> feeKind)
{
    const TKvBillsItem* bill = project.BillsData().GetCurrentBill();
    if (!bill || rations.empty())
        return 0;
    // Noted before anything is appended, so the recalculation concerns the bill that was current
    // at the start.
    const int billId = bill->ID();
    const TKvWaitCursor wait;
    UndoStep step(project.OpManager(), u"添加分项模板"_s);
    const bool realTime = project.IsRealTimeCalc();
    int added = 0;
    {
        // Switched off so that the bill is calculated once at the end and not after each ration.
        project.SetRealTimeCalc(false);
        // Restores the setting when the inner block ends, even by an exception, and so before the
        // recalculation.
        const auto restore = qScopeGuard([&] { project.SetRealTimeCalc(realTime); });
        for (const TemplateRation& ration : rations) {
            if (project.RationData().AppendRation(ration.code, feeKind))
                ++added;
        }
    }
    if (realTime && added > 0)
        project.BillsData().RecalcBill(billId);
    // Drops the step if nothing was recorded, for example when all rations were refused.
    step.CancelIfEmpty();
    return added;
}

} // namespace kovalt
