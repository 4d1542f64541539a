#include "print/report/core/report.h"
