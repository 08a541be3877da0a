/*
 * Sets the application-wide look in one pass: style, palette, font, icon theme, Chinese texts and
 * window icon. The installed style doubles as the mark that the work is done, so a second call
 * finds it and returns. The linked images must be registered before the window icon is read from
 * them.
 */
#include "shell/startup/look.h"

#include "platform/qt_texts.h"
#include "platform/strings.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QIcon>
#include <QProxyStyle>
#include <QStandardPaths>

// Resources in a static library are only linked when they are named, and that cannot be done in a namespace.
static void LinkImages()
{
    Q_INIT_RESOURCE(images);
}

namespace kovalt {
namespace {

constexpr double kFontPoints = 9;

// Fusion with a few hints overridden; hints not named in the switch go on to the base style.
class KovaltStyle : public QProxyStyle
{
public:
    KovaltStyle()
        : QProxyStyle(u"Fusion"_s)
    {
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* result) const override
    {
        switch (hint) {
        case SH_DialogButtonBox_ButtonsHaveIcons:
        case SH_EtchDisabledText:
        // With 0 a combo box opens a plain list below itself instead of a menu laid over it.
        case SH_ComboBox_Popup:
            return 0;
        case SH_DialogButtonLayout:
            return QDialogButtonBox::WinLayout; // 确定 before 取消
        default:
            return QProxyStyle::styleHint(hint, option, widget, result);
        }
    }
};

// Always light: the grids mark cells with pale colours of their own.
QPalette LightPalette()
{
    const QColor window(0xF3, 0xF4, 0xF6);
    // The constructor derives the whole palette from the button and window colours; the calls
    // below then replace single roles.
    QPalette palette(window, window);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xF7, 0xF8, 0xFA));
    palette.setColor(QPalette::Mid, QColor(0xC4, 0xC8, 0xCE));
    palette.setColor(QPalette::Midlight, QColor(0xE2, 0xE5, 0xE9));
    palette.setColor(QPalette::Dark, QColor(0x9A, 0xA0, 0xA8));
    palette.setColor(QPalette::Highlight, QColor(0x2B, 0x6C, 0xB8));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x2B, 0x6C, 0xB8));
    palette.setColor(QPalette::PlaceholderText, QColor(0x8A, 0x90, 0x98));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, QColor(0x1F, 0x23, 0x28));
        // Setting a role without a group fills all groups, the disabled one too, so the grey must
        // be set after the normal colour.
        palette.setColor(QPalette::Disabled, role, QColor(0xA0, 0xA5, 0xAC));
    }
    // Disabled entry fields take the window colour and so look unlike white, editable ones.
    palette.setColor(QPalette::Disabled, QPalette::Base, window);
    return palette;
}

void UseIconTheme()
{
    QStringList folders = QIcon::themeSearchPaths();
    // Adds the icons folders of the system's data locations behind the paths Qt already has, which
    // keep their precedence; a folder found both ways is dropped from its later place.
    folders << QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, u"icons"_s,
                                         QStandardPaths::LocateDirectory);
    folders.removeDuplicates();
    QIcon::setThemeSearchPaths(folders);
    QIcon::setThemeName(u"breeze"_s);
}

void UseChineseTexts()
{
    UseQtChineseTexts();
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
}

} // namespace

void SetUpLook()
{
    // Any other style, such as the platform's default, means that the look has not been set yet.
    if (dynamic_cast<KovaltStyle*>(QApplication::style()))
        return;
    LinkImages();
    // The application takes ownership of the style.
    QApplication::setStyle(new KovaltStyle);
    QApplication::setPalette(LightPalette());

    QFont font(u"Noto Sans CJK SC"_s);
    font.setPointSizeF(kFontPoints);
    QApplication::setFont(font);

    UseIconTheme();
    UseChineseTexts();
    QApplication::setWindowIcon(QIcon(u":/images/kovalt.svg"_s));
}

} // namespace kovalt
