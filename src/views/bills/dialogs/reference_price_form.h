#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace kovalt {

class TKvProject;
class TManageProjects;

/// 参照单价: whether the bills show their reference unit price and by how much a unit price may stray from it. The
/// reference file and the match mode are remembered while the program runs, and change no price.
class TfrmRefrencePrice : public QDialog
{
    Q_OBJECT

public:
    enum class MatchMode { CodeOnly = 0, CodeAndName = 1 };

    explicit TfrmRefrencePrice(TManageProjects& catalogue, QWidget* parent = nullptr);

    void Init(const TKvProject& project);
    void Apply(TKvProject& project) const;

    bool ShowReference() const;
    bool UsePath() const;
    static QString GetFileName();

private:
    void UpdateEnabling();
    void Browse();

    TManageProjects& m_catalogue;
    QCheckBox* m_show;
    QGroupBox* m_group;
    QLineEdit* m_range;
    QRadioButton* m_codeOnly;
    QRadioButton* m_codeAndName;
    QCheckBox* m_usePath;
    QLineEdit* m_path;
    QToolButton* m_browse;
};

/// Shows the dialog for the project and applies it on 确定. True when it was applied.
bool ShowReferencePriceDialog(TKvProject& project, TManageProjects& catalogue, QWidget* parent);

} // namespace kovalt
