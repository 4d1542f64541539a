/*
 * Builds the fixed-size modal about dialog: a painted banner on top, then a grid with the version
 * and title, the notice line for the current year, a hyperlink label, the operating system text
 * and the physical memory, and an OK button that accepts. Every text is filled from helper
 * functions during construction, so the values are those of the moment the dialog opens. ShowAbout
 * builds the dialog on the stack and runs it modally, so it is destroyed as soon as exec returns.
 */
#include "console/shell/about_box.h"

#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "console/core/about_texts.h"
#include "console/core/console_context.h"
#include "console/core/version_information.h"
#include "console/shell/console_art.h"
#include "lib/os_info.h"
#include "lib/widgets/hyper_label.h"
#include "lib/widgets/qt_convert.h"

namespace tw {
namespace {

constexpr QSize kClientSize(516, 318);

// Sets the object name and hands the same label back, so creation and naming fit in one expression
// inside initializer lists and addWidget calls.
QLabel* named(QLabel* label, const char* name) {
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

}  // namespace

TFrmAbout::TFrmAbout(QWidget* parent)
    : QDialog(parent),
      Version(named(new QLabel(this), "Version")),
      lblCopyright(named(new QLabel(this), "lblCopyright")),
      VettHyperLabel1(new TVettHyperLabel(this)),
      OS(named(new QLabel(this), "OS")),
      PhysMem(named(new QLabel(this), "PhysMem")) {
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(tr("About"));
    setFixedSize(kClientSize);

    auto* banner = named(new QLabel(this), "Image1");
    // The banner is the dialog's width and 96 pixels high; with zero outer margins it spans the
    // full width.
    banner->setPixmap(AboutBanner({kClientSize.width(), 96}));

    OS->setText(toQString(GetOsVersionText()));
    // The year is read from the clock when the dialog is built.
    lblCopyright->setText(toQString(NoticeLine(QDate::currentDate().year())));
    Version->setText(toQString(GetAppVersion() + " " + kApplicationTitle));
    PhysMem->setText(toQString(PhysicalMemoryText(TotalPhysicalMemory())));
    PhysMem->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    VettHyperLabel1->setObjectName(QStringLiteral("VettHyperLabel1"));
    VettHyperLabel1->setText(QString::fromLatin1(kMakerWebSite));
    VettHyperLabel1->SetLinkType(ltHTTP);
    VettHyperLabel1->SetShowGlyphs(false);
    VettHyperLabel1->SetURLColStd(Qt::blue);
    VettHyperLabel1->SetURLColPre(Qt::darkBlue);

    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* details = new QGridLayout;
    details->setContentsMargins(24, 12, 24, 0);
    details->setHorizontalSpacing(8);
    details->addWidget(named(new QLabel(tr("Version:"), this), "Label1"), 0, 0);
    // The value spans columns 1 and 2 beside its caption in column 0; column 1 takes any spare
    // width through setColumnStretch.
    details->addWidget(Version, 0, 1, 1, 2);
    details->addWidget(lblCopyright, 1, 0, 1, 3);
    details->addWidget(VettHyperLabel1, 2, 0, 1, 3, Qt::AlignLeft);
    details->addWidget(bevel, 3, 0, 1, 3);
    details->addWidget(OS, 4, 0, 1, 3);
    // The caption spans columns 0 and 1 and the value sits alone in column 2, aligned right.
    details->addWidget(named(new QLabel(tr("Memory Available to Windows:"), this), "Label2"), 5, 0, 1, 2);
    details->addWidget(PhysMem, 5, 2);
    details->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->setContentsMargins(24, 0, 24, 16);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(banner);
    layout->addLayout(details);
    layout->addStretch();
    layout->addLayout(buttons);
}

void ShowAbout(QWidget* parent) {
    TFrmAbout about(parent);
    about.exec();
}

}  // namespace tw
