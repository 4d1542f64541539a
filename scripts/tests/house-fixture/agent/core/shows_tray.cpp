#include "agent/x11/tray_icon.h"
