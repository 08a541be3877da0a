#pragma once

#include "platform/currency.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <vector>

// Bill templates: text files in the templates folder, one ration code to a line, that the bills page saves from a
// bill and adds to another.

namespace kovalt {

class TKvProject;

struct TemplateRation
{
    QString code;
    int idCode = 0;
    // From the active library; empty when it lacks the ration.
    QString name;
    QString unit;
    Currency basePrice;
};

/// The names of the templates, without extension, in the order of the file names.
QStringList ListBillTemplates();

/// The codes of the template that the project's active library accepts; a line is cut at its first ",". Nothing when
/// there is no such template or no active library.
std::vector<TemplateRation> ReadBillTemplate(const TKvProject& project, const QString& name);

/// Appends the rations to the current bill, with the fee kind when one is given, as one undo step "添加分项模板",
/// and prices the bill once at the end. Gives how many were added.
int AddTemplateRations(TKvProject& project, std::span<const TemplateRation> rations, std::optional<int> feeKind);

} // namespace kovalt
