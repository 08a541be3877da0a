/*
 * Builds the about dialog: an icon on the left, product and contact lines on the right, one button
 * below. The lines with product texts and settings pass through AddLine, which drops a line whose
 * text is empty. A link given to AddLine makes the text clickable; an empty one leaves it plain.
 */
#include "shell/dialogs/about_box.h"

#include "foundation/settings/installation.h"
#include "foundation/settings/version.h"
#include "platform/strings.h"
#include "shell/startup/product_info.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QUrlQuery>

namespace kovalt {
namespace {

constexpr int kIconSize = 72;
constexpr int kTextWidth = 320;

QUrl FeedbackMail()
{
    const QString mailbox = ProductText(ProductKey::SupportMail);
    // The empty URL tells AddLine to show the text without a link.
    if (mailbox.isEmpty())
        return {};
    QUrl url;
    url.setScheme(u"mailto"_s);
    url.setPath(u"\"Tarnex客服中心\"<%1>"_s.arg(mailbox));
    url.setQuery(QUrlQuery{{u"subject"_s, u"关于Kovalt的反馈"_s}});
    return url;
}

void AddLine(QFormLayout& form, const QString& caption, const QString& text, const QUrl& link = {})
{
    if (text.isEmpty())
        return;
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setTextFormat(link.isEmpty() ? Qt::PlainText : Qt::RichText);
    if (!link.isEmpty()) {
        // The text is escaped because the label now reads it as HTML. The href is a mere
        // placeholder: the click handler opens the captured link.
        label->setText(u"<a href=\"#\">%1</a>"_s.arg(text.toHtmlEscaped()));
        QObject::connect(label, &QLabel::linkActivated, label, [link] { OpenWebPage(link); });
    }
    form.addRow(caption, label);
}

QLayout* CreateIdentity()
{
    auto* name = new QLabel(u"Kovalt"_s);
    QFont large = name->font();
    large.setPointSize(20);
    large.setBold(true);
    name->setFont(large);

    auto* form = new QFormLayout;
    form->addRow(name);
    auto* title = new QLabel(ApplicationTitle());
    title->setMinimumWidth(kTextWidth);
    form->addRow(title);
    AddLine(*form, u"版 本 号："_s, GetAppVersion());
    // Trimming removes the joining space when one text is empty; with both empty nothing remains
    // and the line is dropped.
    AddLine(*form, u"版权所有："_s,
            (ProductText(ProductKey::Company) + u' ' + ProductText(ProductKey::Copyright)).trimmed());
    AddLine(*form, u"警告："_s, u"本软件受著作权法保护。"_s);

    // Owned here until it is known to hold a line. With no rows it is destroyed on return and no
    // empty group appears; otherwise release hands it to the form.
    auto contacts = std::make_unique<QGroupBox>(u"客服中心"_s);
    auto* lines = new QFormLayout(contacts.get());
    const QString site = ProductText(ProductKey::WebSite);
    AddLine(*lines, u"电 话："_s, GetServicePhone());
    // Shows the QQ text but opens the feedback mail, so an empty text takes the mail link away
    // too.
    AddLine(*lines, u"企业QQ："_s, ProductText(ProductKey::QQ), FeedbackMail());
    AddLine(*lines, u"主 页："_s, site, WebAddress(site));
    if (lines->rowCount() > 0)
        form->addRow(contacts.release());
    return form;
}

} // namespace

TAboutForm::TAboutForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(u"关于"_s);
    auto* icon = new QLabel;
    icon->setPixmap(QApplication::windowIcon().pixmap(QSize(kIconSize, kIconSize), devicePixelRatio()));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(24, 20, 20, 14);
    layout->setSpacing(18);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(icon, 0, 0, Qt::AlignTop);
    layout->addLayout(CreateIdentity(), 0, 1);
    layout->addWidget(buttons, 1, 0, 1, 2);
}

} // namespace kovalt
