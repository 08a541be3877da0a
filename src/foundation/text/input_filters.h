#pragma once

#include <QString>

namespace kovalt {

// Each takes a typed character and says whether it is kept; a refused one becomes the null character.
// The first two turn the full stops of a Chinese input method into ".".
bool FilterNumericKey(QChar& key);
bool FilterDecimalKey(QChar& key);
bool FilterNumericKeyAscii(QChar& key);

// Removes blanks and makes "。", "（" and "）" plain. True when only digits, operators and brackets remain.
bool NormalizeFormulaText(QString& text);

// Which of \ and | a name may hold. " * / : < > ? are always refused.
enum class CheckFileNameKind { Strict = 1, AllowBar = 2, AllowBackslashAndBar = 3, AllowBackslash = 4 };

bool CheckFileNameChar(QChar& character, CheckFileNameKind kind);
bool CheckFileNameText(QStringView text, CheckFileNameKind kind);
// One of * < > / \ ? : " ;
bool HasInvalidFileNameChar(QStringView text);
// Trims, and gives those and | their full-width forms. To make a path of a name, use SanitizeFileName.
QString ReplaceInvalidFileNameChars(const QString& text);

} // namespace kovalt
