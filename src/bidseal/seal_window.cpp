#include "bidseal/seal_window.h"

#include "bidseal/stamp.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

namespace kovalt {

using namespace Qt::StringLiterals;

namespace {

const QString kPackageFilter = u"招投标文件 (*.tbjtgcl *.zbjtgcl);;压缩文件 (*.zip)"_s;
constexpr int kPathWidth = 360;

} // namespace

SealWindow::SealWindow(QWidget* parent)
    : QDialog(parent)
    , m_path(new QLineEdit(this))
{
    setWindowTitle(u"浙江招投标文件校验码服务一条龙"_s);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_path->setReadOnly(true);
    m_path->setMinimumWidth(kPathWidth);
    m_path->installEventFilter(this);

    auto* browse = new QToolButton(this);
    browse->setText(u"..."_s);
    connect(browse, &QToolButton::clicked, this, &SealWindow::ChoosePackage);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* start = buttons->addButton(u"开始"_s, QDialogButtonBox::AcceptRole);
    QPushButton* quit = buttons->addButton(u"退出"_s, QDialogButtonBox::RejectRole);
    start->setDefault(true);
    connect(start, &QPushButton::clicked, this, &SealWindow::Stamp);
    connect(quit, &QPushButton::clicked, this, &SealWindow::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(u"请选择招投标文件："_s, this), 0, 0, 1, 2);
    layout->addWidget(m_path, 1, 0);
    layout->addWidget(browse, 1, 1);
    layout->addWidget(buttons, 2, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool SealWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_path && event->type() == QEvent::MouseButtonRelease) {
        ChoosePackage();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void SealWindow::ChoosePackage()
{
    const QString path = QFileDialog::getOpenFileName(this, u"选择招投标文件"_s, m_path->text(), kPackageFilter);
    if (!path.isEmpty())
        m_path->setText(path);
}

void SealWindow::Stamp()
{
    if (m_path->text().isEmpty())
        return;
    const StampResult result = StampBidFile(m_path->text());
    if (result.Succeeded())
        QMessageBox::information(this, windowTitle(), u"校验成功！"_s);
    else
        QMessageBox::warning(this, windowTitle(), result.message);
}

} // namespace kovalt
