#include "console/core/page_logic.h"
