#pragma once

#include <QDialog>

namespace kovalt {

/// The product, its version, and whom to turn to. Lines whose setting is empty are left out.
class TAboutForm : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutForm(QWidget* parent);
};

} // namespace kovalt
