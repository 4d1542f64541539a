#include "console/settingsdoc/document.h"
#include "console/shell/main_window.h"
