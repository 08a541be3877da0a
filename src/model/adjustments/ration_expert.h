#pragma once

#include <QString>

namespace kovalt {

class TKvProject;
class TKvRationRecord;

enum class RationCodeCheck { Found = 0, Empty = -1, Malformed = -2, NoLibrary = -3, NotFound = -4 };

/// Imports are not told of an unknown code: they report such rations themselves.
enum class Quiet { No, Yes };

/// The one place where a library ration becomes project data.
class TKvRationSQLExpert
{
public:
    explicit TKvRationSQLExpert(TKvProject& project);

    RationCodeCheck CheckRationCode(const QString& code, int libId) const;
    /// The warning for a code that was not found.
    static QString RefusalText(RationCodeCheck check, const QString& code);

    /// Fills the row, and replaces its lines and adjustments by the library's. The row needs its ID, bill and
    /// quantity; its LibID is the caller's to set. After false the user has been told and the row is as it was.
    bool ApplyRationCode(TKvRationRecord& ration, const QString& code, int libId, Quiet quiet = Quiet::No);

private:
    TKvProject& m_project;
};

} // namespace kovalt
