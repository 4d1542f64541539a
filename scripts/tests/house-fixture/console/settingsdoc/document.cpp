#include "console/settingsdoc/widgets/bound_controls.h"
#include "print/engine/printer.h"
