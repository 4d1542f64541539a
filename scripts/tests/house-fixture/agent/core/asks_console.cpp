#include "console/core/break_reminder_ctrl.h"
