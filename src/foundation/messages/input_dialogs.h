#pragma once

#include "foundation/messages/user_prompts.h"

// Each of these gives nothing when the user cancels.

namespace kovalt {

/// Asks for one line of text, and trims it.
std::optional<QString> InputQueryDialog(const QString& caption, const QString& prompt, const QString& value = {},
                                        InputKind kind = InputKind::Plain);

std::optional<QString> AskFilePassword();

/// Asks twice. Gives nothing, after saying why, for a password that breaks the rules or is not repeated exactly.
std::optional<QString> AskNewFilePassword();

enum class NamePurpose { Rename = 0, NewCategory = 1 };

/// Asks for a name that is not empty; it is not trimmed.
std::optional<QString> InputNewName(const QString& name, NamePurpose purpose);

} // namespace kovalt
