#pragma once

#include <QTranslator>

namespace kovalt {

/// Qt's own texts in Chinese: the translation that comes with Qt, and those of its texts that the translation lacks,
/// such as the kinds of file in a file dialog.
class QtChineseTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

/// Installs Qt's texts in Chinese in the running application.
void UseQtChineseTexts();

} // namespace kovalt
