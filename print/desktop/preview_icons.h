#pragma once

#include <QCursor>
#include <QIcon>

namespace tw {

// The pictures of the preview window's buttons, drawn here so that they look the
// same on every desktop.
enum class PreviewIcon { Print, Setup, Zoom, Hand, Email, PreviousPage, NextPage };

QIcon PreviewIconPicture(PreviewIcon icon);

// The zoom tool's cursor: a magnifying glass, its lens the hot spot.
QCursor ZoomCursor();

}  // namespace tw
