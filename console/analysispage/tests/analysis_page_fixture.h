#pragma once

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <string>
#include <vector>

#include "breaklog/break_log.h"
#include "breaklog/testing/breaklog_generator.h"
#include "console/analysispage/break_analysis_page.h"
#include "console/shell/tests/page_host.h"
#include "lib/dates.h"
#include "lib/widgets/multi_column_controls.h"
#include "lib/widgets/user_action.h"

// The Break Analysis page in a page area of its own, over the console context of
// a test program folder, with the messages it would show recorded.
namespace tw {

class AnalysisPageTest : public ::testing::Test, protected testing::ConsolePageHost {
  protected:
    void SetUp() override {
        area.resize(600, 480);
        new QVBoxLayout(&area);
    }
    void TearDown() override { delete page; }

    // The page, made and shown as the console shows it.
    TfrmBreakAnalysis& show() {
        page = new TfrmBreakAnalysis(pageContext, &area);
        area.layout()->addWidget(page);
        area.show();
        return *page;
    }

    QToolButton* button(const char* name) const { return page->findChild<QToolButton*>(name); }
    TVettMCComboBox* combo(const char* name) const { return page->findChild<TVettMCComboBox*>(name); }

    // Chooses "Selected Month" and the month list's item Index (0 is this month).
    void chooseMonth(int index) const {
        combo("cboPeriod")->setCurrentIndex(4);
        combo("cboSelectMonth")->setCurrentIndex(index);
    }

    std::string dataPath() const { return context.DataPath(); }

    // The first day of the month Count months before this one.
    static TDateTime monthsAgo(int count) {
        const TDateTime today = Today();
        const int months = YearOfDate(today) * 12 + MonthOfDate(today) - 1 - count;
        return *TryEncodeDate(months / 12, months % 12 + 1, 1);
    }
    // "202403" for a day of March 2024.
    static std::string FormatMonth(TDateTime date) {
        const int month = MonthOfDate(date);
        return std::to_string(YearOfDate(date)) + (month < 10 ? "0" : "") + std::to_string(month);
    }

    void writeEvents(const std::string& path, const std::vector<BreakEvent>& events) const {
        std::string error;
        ASSERT_TRUE(SaveBreakLog(path, events, error)) << error;
    }
    // A realistic month of breaks in that month's log.
    std::vector<BreakEvent> saveMonth(TDateTime month, uint64_t seed) const {
        BreakLogPlan plan;
        plan.Year = YearOfDate(month);
        plan.Month = MonthOfDate(month);
        plan.Seed = seed;
        const std::vector<BreakEvent> events = GenerateBreakMonth(plan);
        writeEvents(MonthFileName(dataPath(), month, Now()), events);
        return events;
    }

    QWidget area;
    TfrmBreakAnalysis* page = nullptr;
};

}  // namespace tw
