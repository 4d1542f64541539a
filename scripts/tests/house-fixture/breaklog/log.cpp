#include "console/analysis/break_anal.h"
#include "tools/gen/generator.h"
