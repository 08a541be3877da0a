#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kovalt {

/// What the national standard's notation of a ration's adjustments needs to know of the ration.
struct RationAdjustFacts
{
    QString adjustState;
    QString code;
    /// The shares of its stabilised-soil mix, joined by ":".
    QString mixText;
    /// Its asphalt ratio; 0 when it has none.
    double ratioValue = 0;
    /// The code of its resource line of that code, if it has one.
    std::function<std::optional<QString>(const QString& code)> lineCode;
};

/// The ration's adjustments as the standard writes them: "人工×1.1;+2" of ration 1-1-1 is "工×1.1;1-1-1 +2". The
/// resources that the ration lacks are added to `missing`, and "??" stands for their codes.
QString StandardAdjustText(const RationAdjustFacts& ration, QStringList& missing);

/// The reverse, as far as the notation allows: "工×1.1;1-1-1 +2" of display code 1-1-1 is "人工×1.1;+2".
QString StandardToAdjustText(const QString& text, const QString& displayCode);

} // namespace kovalt
