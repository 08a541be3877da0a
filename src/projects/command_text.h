#pragma once

#include "model/bills/bill_exchange.h"

#include <QString>

#include <optional>

// The "cmd=" text by which a quantity program has one bill written into a project. See docs/hand-over.md.

namespace kovalt {

class TKvProject;
class Workspace;

struct OutsideCommand
{
    /// Otherwise the project is made when it does not exist, and is filed under 导入项目.
    bool opensFile = false;
    QString projectFile;
    bool needsIni = false;
    ExchangeBill bill;
};

/// Nothing for a text that does not begin with "cmd=".
std::optional<OutsideCommand> ParseCommandText(const QString& text);

/// Null once the user has been told why not.
TKvProject* OpenCommandProject(Workspace& workspace, const OutsideCommand& command);
/// Writes the bill and saves the project. False, and the user told why, when either could not be done.
bool ApplyCommand(Workspace& workspace, TKvProject& project, const OutsideCommand& command);

} // namespace kovalt
