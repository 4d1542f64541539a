/*
 * Builds a white panel that lies over a settings page to say the settings document could not be
 * read, show the fault text and offer a button that calls OnSetAside. ShowFault fills the fault
 * label and covers or uncovers the page through coverPage, which disables the page's other direct
 * children, stretches the panel over the page and raises it. The panel filters the page's events
 * so it keeps the page's size after later resizes, and it starts hidden until ShowFault gets a
 * non-empty fault.
 */
#include "console/settingspages/unreadable_notice.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "console/settingsdoc/damaged_document.h"
#include "console/settingspages/page_parts.h"
#include "lib/widgets/qt_convert.h"

namespace tw {

UnreadableDocumentNotice::UnreadableDocumentNotice(QWidget* page) : QFrame(page), fault_(new QLabel(this)) {
    setObjectName(QStringLiteral("UnreadableDocumentNotice"));
    PaintWhite(*this);
    auto* title = new QLabel(tr("The settings could not be read"), this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title->setFont(bold);
    auto* explanation = new QLabel(
        tr("Nothing was read from the settings file, so no settings are shown here and none can be saved:"),
        this);
    explanation->setWordWrap(true);
    fault_->setObjectName(QStringLiteral("lblSettingsFault"));
    // Plain text makes the fault message show exactly as written, never read as markup.
    fault_->setTextFormat(Qt::PlainText);
    fault_->setWordWrap(true);
    fault_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fault_->setStyleSheet(QStringLiteral("color: #b00000;"));
    auto* wayOut = new QLabel(tr("Set the file aside to go on from the default settings, the ones the "
                                 "reminders use meanwhile. The file is kept beside itself as %1.")
                                  .arg(toQString(SetAsideDocumentName())),
                              this);
    wayOut->setTextFormat(Qt::PlainText);
    wayOut->setWordWrap(true);
    auto* setAside = new QPushButton(tr("Set It Aside and Use the Defaults"), this);
    setAside->setObjectName(QStringLiteral("btnSetAside"));
    // OnSetAside may be left unset; the check keeps a click from calling an empty std::function.
    connect(setAside, &QPushButton::clicked, this, [this] {
        if (OnSetAside) OnSetAside();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    layout->addWidget(title);
    layout->addWidget(explanation);
    layout->addWidget(fault_);
    layout->addWidget(wayOut);
    layout->addWidget(setAside, 0, Qt::AlignLeft);
    layout->addStretch();
    // Without this filter the panel would keep the size the page had when it was covered.
    page->installEventFilter(this);
    hide();
}

void UnreadableDocumentNotice::ShowFault(const std::string& fault) {
    fault_->setText(toQString(fault));
    // An empty fault clears the label and also uncovers the page, enabling its controls again.
    coverPage(!fault.empty());
}

void UnreadableDocumentNotice::coverPage(bool cover) {
    // The controls underneath take no keys either.
    for (QWidget* control : parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Only direct children are switched; the panel stays enabled so its button works, and
        // separate windows parented to the page are left alone.
        if (control != this && !control->isWindow()) control->setEnabled(!cover);
    }
    setGeometry(parentWidget()->rect());
    setVisible(cover);
    // Raising puts the panel above sibling controls created after it, which would otherwise paint
    // over it.
    if (cover) raise();
}

bool UnreadableDocumentNotice::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QFrame::eventFilter(watched, event);
}

}  // namespace tw
