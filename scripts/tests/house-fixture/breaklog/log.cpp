#include "console/analysis/break_analysis.h"
#include "tools/gen/generator.h"
