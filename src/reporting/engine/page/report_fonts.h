#pragma once

#include "reporting/engine/template/item_style.h"

#include <QFont>

namespace kovalt {

/// What stands in for a font that a template names.
struct ReportFace
{
    QString Family;
    double Stretch = 1;     // glyphs are drawn this much wider
    double Enlargement = 1; // and this much larger than the template's height
};

/// The usual Chinese office fonts always get the same substitutes, so a report has the same pages on every machine.
ReportFace FaceFor(const QString& fontName);

/// The font, without its face's stretch and enlargement. It is neither hinted nor kerned, so that a text is as wide
/// as the sum of its characters at any zoom and on any device.
QFont ReportQFont(const TFontRec& font);

} // namespace kovalt
