#pragma once

#include <QIcon>

namespace tw {

// The suite's icon in every size the build staged (the program folder's icons/);
// empty when the files are missing.
QIcon SuiteIcon();

}  // namespace tw
