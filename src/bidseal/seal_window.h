#pragma once

#include <QDialog>

class QLineEdit;

namespace kovalt {

// Lets a user choose a bid package and stamp it.
class SealWindow : public QDialog
{
    Q_OBJECT

public:
    explicit SealWindow(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ChoosePackage();
    void Stamp();

    QLineEdit* m_path;
};

} // namespace kovalt
