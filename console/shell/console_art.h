#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

// The console's own pictures, drawn rather than shipped: the suite's mark (a wave
// in a ring) for the window, the page heading and the about box, and the
// stopwatch between the monitor page's panels.
namespace tw {

inline const QColor kTidewellTeal{0x1d, 0x5c, 0x6b};

QPixmap TidewellMark(int size);
QIcon TidewellIcon();
QPixmap Stopwatch(int size);
// The about box's banner: the mark and the product's name on a sea gradient.
QPixmap AboutBanner(QSize size);
// The set-up wizard's side picture: the mark above the sea, upright.
QPixmap WizardPicture(QSize size);
// A person's head and shoulders, for the wizard's page of user details.
QPixmap PersonIcon(int size);

}  // namespace tw
