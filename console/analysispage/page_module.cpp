/*
 * Exports, under a plain C name, the maker that hands back a new Break Analysis page.
 */
#include "console/analysispage/page_module.h"

#include "console/analysispage/break_analysis_page.h"

tw::TConsolePage* tidewellMakeBreakAnalysisPage(const tw::PageContext& context, QWidget* parent) {
    return new tw::TfrmBreakAnalysis(context, parent);
}
