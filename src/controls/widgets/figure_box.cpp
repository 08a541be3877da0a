#include "controls/widgets/figure_box.h"

#include "foundation/messages/guarded.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QToolTip>

#include <algorithm>

namespace kovalt {
namespace {

/// Keeps the figure a box last held, to give it back when what was entered is refused.
class FigureBox : public QObject
{
public:
    FigureBox(QLineEdit& edit, FigureKind kind)
        : QObject(&edit)
        , m_edit(edit)
        , m_kind(kind)
        , m_held(edit.text())
    {
        connect(&edit, &QLineEdit::editingFinished, this, [this] { RunGuarded([this] { Settle(); }); });
        connect(&edit, &QLineEdit::textEdited, this,
                [this](const QString& text) { TellUnlessFigureKeys(m_edit, text, m_kind); });
        // What the program puts in is a figure to give back; what the user types is not yet.
        connect(&edit, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (!m_edit.isModified())
                m_held = text;
        });
    }

private:
    void Settle()
    {
        if (m_settling || m_edit.isReadOnly())
            return;
        m_settling = true;
        const auto done = qScopeGuard([this] { m_settling = false; });
        const std::optional<QString> figure = WorkOutTypedFigure(m_edit.text(), m_kind);
        if (figure && *figure != m_edit.text()) {
            // Still the user's entry, for whoever stores it once it is finished.
            const bool edited = m_edit.isModified();
            m_edit.setText(*figure);
            m_edit.setModified(edited);
        } else if (!figure) {
            m_edit.setText(m_held);
        }
        m_held = m_edit.text();
    }

    QLineEdit& m_edit;
    FigureKind m_kind;
    QString m_held;
    bool m_settling = false;
};

} // namespace

void TellUnlessFigureKeys(QWidget& widget, const QString& typed, FigureKind kind)
{
    if (std::ranges::all_of(typed, [](QChar key) { return IsFigureKey(key) || !key.isPrint(); }))
        return;
    QToolTip::showText(widget.mapToGlobal(widget.rect().bottomLeft()), FigureHint(kind), &widget);
}

void TakeFigures(QLineEdit& edit, FigureKind kind)
{
    new FigureBox(edit, kind);
}

} // namespace kovalt
