#pragma once

#include "console/shell/page_registry.h"

// The Break Analysis page is a module of its own in the program folder: Qt Charts,
// Qt Print Support and the workbook writer then load when the page is first shown,
// not each time the console starts. The console resolves the page's calls into its
// own code, which it exports for this.
namespace tw {

inline constexpr const char* kBreakAnalysisModule = "Addins/BreakAnalysisPage.so";
inline constexpr const char* kBreakAnalysisMaker = "tidewellMakeBreakAnalysisPage";

}  // namespace tw

// A new Break Analysis page (TfrmBreakAnalysis), as the page registry makes one.
extern "C" tw::TConsolePage* tidewellMakeBreakAnalysisPage(const tw::PageContext& context, QWidget* parent);
