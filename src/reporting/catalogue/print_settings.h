#pragma once

#include "platform/ini_file.h"
#include "reporting/engine/print_com.h"

#include <array>

namespace kovalt {

/// The user's page and format settings for reports.
class PrintSettings
{
public:
    static constexpr QStringView kPaper = u"纸张";
    static constexpr QStringView kPage = u"页面";
    static constexpr QStringView kFormat = u"报表格式";

    /// The parts of a report that have a font of their own.
    enum class Part { Title, ColumnHeads, Body, Totals, HeadAndTail, HeaderAndFooter };
    static constexpr std::array<QStringView, 6> kPartNames = {u"表标题", u"列标题",    u"表正文",
                                                              u"表合计", u"表眉/表脚", u"页眉/页脚"};
    /// In the order of MarginSide.
    static constexpr std::array<QStringView, 4> kMarginKeys = {u"左边距", u"右边距", u"上边距", u"下边距"};

    /// Where a value still gives a page with something on it. A stored value beyond is read as the nearest bound.
    struct Range
    {
        int least;
        int most;
        bool Contains(double value) const { return value >= least && value <= most; }
    };
    /// Two opposite margins leave more than half of the narrowest side of the paper.
    static constexpr Range kMarginMillimetres{0, 50};
    static constexpr Range kFontPoints{4, 72};
    static constexpr Range kLineWidth{0, 10};
    /// A row height, of a part of the report or of a template's rows.
    static constexpr Range kRowMillimetres{1, 1000};

    static QString LiveFile();
    static QString ConfirmedFile();
    static QString DefaultsFile();

    /// As the live file has them now, within the ranges above.
    PrintSettings();
    explicit PrintSettings(IniFile ini);

    const IniFile& Ini() const { return m_ini; }
    /// Writes the live file at once.
    void Write(QStringView section, QStringView key, const QString& value);

    QString PaperName() const;
    bool IsDuplex() const;
    bool IsOn(QStringView pageKey) const { return m_ini.ReadInteger(kPage, pageKey) == 1; }
    /// The font with that part's typeface, size and style.
    TFontRec WithFont(TFontRec font, Part part, int defaultPoints = 18) const;
    NumberSwitches Numbers() const;
    /// The user's lines around a table.
    FrameLines GetFrameLines() const;
    /// The lines that a table has around it where the user asks for none.
    ItemBorder GetFrameLineWidths() const;

private:
    IniFile m_ini;
};

/// Writes the settings into the engine's template. They take effect at its next Reload.
void ApplyReportPrinterSettings(TPrintCom& engine, const PrintSettings& settings = {});
void SetEnginePaperCode(TPrintCom& engine, const QString& paperName);

} // namespace kovalt
