#pragma once

#include "foundation/numbers/typed_figures.h"
#include "projects/management/project_settings.h"
#include "views/common/form_helpers.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;

namespace kovalt {

/// A page of labelled controls, each of which writes straight into the settings being edited.
/// A control is named after its property key, or by FigureName.
class SettingsPage : public QWidget
{
public:
    SettingsPage(ProjectSettings& settings, int columns);

    static QString FigureName(Figure figure);

    QLineEdit* AddText(const QString& label, const QString& key, std::optional<FigureKind> figure = {});
    void AddChoice(const QString& label, const QString& key, const QStringList& items);
    QLineEdit* AddFigure(const QString& label, Figure figure);
    void AddFigureChoice(const QString& label, Figure figure, const QStringList& items);
    void AddDate(const QString& label, DateTime& date);
    QCheckBox* AddSwitch(const QString& caption, bool& on);
    void AddField(const QString& label, QWidget* field);
    /// On a line of its own.
    void AddLine(QWidget* widget);

    /// Shows what others have changed in the settings.
    void Reload() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* AddEdit(const QString& label, const QString& name, QString& value, std::optional<FigureKind> figure);
    QComboBox* AddCombo(const QString& label, const QString& name, QString& value, const QStringList& items);

    ProjectSettings& m_settings;
    QGridLayout* m_grid;
    int m_columns;
    int m_nextPlace = 0;
    std::vector<std::pair<QLineEdit*, const QString*>> m_edits;
};

} // namespace kovalt
