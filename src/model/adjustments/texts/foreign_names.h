#pragma once

#include <QString>

// Other programs' words for codes, mortars, materials and notes, and the library's. What is not known stays as it is.

namespace kovalt {

QString NormalizeResourceCode(const QString& code);
QString TranslateMortarName(const QString& name);
QString NormalizeComponentName(const QString& name);

/// A label with its value. After translation either may name a coefficient.
struct Note
{
    QString name;
    QString text;
};
Note TranslateNote(const Note& note);

} // namespace kovalt
