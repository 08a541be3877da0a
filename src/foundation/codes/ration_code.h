#pragma once

#include <QString>

#include <optional>

namespace kovalt {

struct RationCode
{
    QString text; // "1-2-3-4"
    int code = 0; // 10203004
};

enum class CodeMessages { Silent, Show };

/// Reads a ration code typed as digits or as parts with dashes, for a library whose codes have `codeLength` digits
/// (5 to 8; 0 means 8). A text typed with dashes is kept as it was typed.
std::optional<RationCode> ParseRationCode(const QString& value, int codeLength, int libraryKind,
                                          CodeMessages messages = CodeMessages::Silent);

/// The "4" of 10203004; empty for an invalid code.
QString RationCodeLastPart(const QString& value, int codeLength, int libraryKind);

} // namespace kovalt
