// The output options dialog over a report run: its choices, Esc and the window
// frame, the exports it sets up, and the desktop's end of a run.
#include "print/desktop/print_options_dialog.h"

#include <gmock/gmock.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>

#include "lib/action_errors.h"
#include "lib/files.h"
#include "lib/widgets/user_action.h"
#include "print/desktop/desktop_report_front_end.h"
#include "print/desktop/qt_printer_link.h"
#include "print/desktop/tests/gui_test_support.h"
#include "print/report/core/prn_report.h"
#include "testsupport/stand_in_programs.h"
#include "testsupport/wait_until.h"

namespace tw {
namespace {

// The fixture gives every test one report that prints to a PDF file through the desktop front end,
// titled "Breaks & pauses" unless a test changes it.
class OptionsDialogTest : public ::testing::Test {
  protected:
    OptionsDialogTest() { report.SetTitle("Breaks & pauses"); }

    TFrmPrnOptions* optionsOf(QWidget* window) {
        // On a wrong window the test fails with the real class name, and null is returned so that
        // callers skip the action.
        auto* dialog = qobject_cast<TFrmPrnOptions*>(window);
        EXPECT_NE(dialog, nullptr) << window->metaObject()->className();
        return dialog;
    }

    // Answers the options dialog with Action, which may open further windows. It
    // runs in the dialog's own event loop, once the answer is given, so that the
    // windows it opens are answered in turn.
    void onOptions(const std::function<void(TFrmPrnOptions&)>& action) {
        // The single shot takes the dialog as its context object, so Action is dropped if the
        // dialog is destroyed before the zero-delay timer fires.
        answers.add([this, action](QWidget* window) {
            if (TFrmPrnOptions* dialog = optionsOf(window))
                QTimer::singleShot(0, dialog, [dialog, action] { action(*dialog); });
        });
    }

    int showOptions() {
        // The whole OutputChoice is kept in chosen so that tests can inspect exportTo; only the
        // numeric choice is returned.
        chosen = frontEnd.ShowOptions(report);
        return chosen.choice;
    }

    // Declaration order matters: paper and frontEnd are built before report, which takes both of
    // them.
    QtPrinterLink paper{QtPrinterLink::Output::PdfFile};
    DesktopReportFrontEnd frontEnd;
    TPrnReport report{paper, frontEnd};
    OutputChoice chosen;
    testing::ModalAnswers answers;
};

// The choices are 0 for View, 1 for Print and 2 for Cancel; Esc counts as Cancel, but closing from
// the frame gives 0, the same as View.
TEST_F(OptionsDialogTest, TheButtonsEscAndTheFrameGiveTheirChoices) {
    const struct {
        const char* how;
        std::function<void(TFrmPrnOptions&)> close;
        int choice;
    } cases[] = {
        {"View", [](TFrmPrnOptions& d) { d.btnView->click(); }, 0},
        {"Print", [](TFrmPrnOptions& d) { d.btnPrint->click(); }, 1},
        {"Cancel", [](TFrmPrnOptions& d) { d.btnCancel->click(); }, 2},
        {"Esc", [](TFrmPrnOptions& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 2},
        {"the frame", [](TFrmPrnOptions& d) { d.close(); }, 0},
    };
    for (const auto& each : cases) {
        // Each pass queues exactly one answer, and the ShowOptions call that follows uses it up.
        onOptions(each.close);
        EXPECT_EQ(showOptions(), each.choice) << each.how;
    }
    // All five queued answers were taken, one by each dialog that was shown.
    EXPECT_TRUE(answers.allAnswered());
}

// BeginReport shows the options dialog itself; Esc makes it throw EAbort without showing any
// message box, and the report is left not printing.
TEST_F(OptionsDialogTest, EscAbandonsTheRunWithoutAWord) {
    onOptions([](TFrmPrnOptions& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_THROW(report.BeginReport(), EAbort);
    EXPECT_TRUE(answers.allAnswered());
    EXPECT_TRUE(answers.messages().isEmpty());
    EXPECT_FALSE(report.IsPrinting());
}

// pShowOptionNoView disables View while pShowOptions enables it, and DefOptionButton decides which
// button starts with the focus.
TEST_F(OptionsDialogTest, TheDialogShowsTheReportAsItAsks) {
    const struct {
        TPrintOpt option;
        TDefOptionButton button;
        bool viewEnabled;
        const char* focused;
    } cases[] = {
        {pShowOptions, pPrint, true, "btnPrint"},
        {pShowOptions, pSetup, true, "btnSetup"},
        {pShowOptionNoView, pPrint, false, "btnPrint"},
    };
    for (const auto& each : cases) {
        report.PrintOpt = each.option;
        report.DefOptionButton = each.button;
        onOptions([&](TFrmPrnOptions& d) {
            EXPECT_EQ(d.windowTitle(), "Report Print Options");
            EXPECT_EQ(d.lblTitle->text(), "Breaks & pauses");
            EXPECT_EQ(d.lblTitle->toolTip(), "Breaks & pauses");
            EXPECT_EQ(d.btnView->isEnabled(), each.viewEnabled);
            ASSERT_NE(d.focusWidget(), nullptr);
            EXPECT_EQ(d.focusWidget()->objectName(), each.focused);
            // Without a printer the label says where the pages go.
            EXPECT_EQ(d.lblPrinter->text(), "PDF file, named when you print");
            d.btnCancel->click();
        });
        // Every case closes with Cancel, so each run returns 2.
        EXPECT_EQ(showOptions(), 2);
    }
}

// Once a PDF file is named, the label shows only the file name while the tooltip carries the full
// temporary path.
TEST_F(OptionsDialogTest, APdfFileNamedBeforeIsShownWithItsPathAsTheHint) {
    const std::string pdf = testing::tempPath("Weekly breaks.pdf");
    paper.SetPdfFile(pdf);
    onOptions([&](TFrmPrnOptions& d) {
        EXPECT_EQ(d.lblPrinter->text(), "PDF file Weekly breaks.pdf");
        EXPECT_EQ(d.lblPrinter->toolTip().toStdString(), pdf);
        d.btnCancel->click();
    });
    EXPECT_EQ(showOptions(), 2);
}

// The first title fits once the dialog widens past 367 pixels but stays at or below 640; six
// repeats of the phrase cannot fit at that cap, so the shown text ends in an ellipsis (U+2026),
// while the text and tooltip still hold the whole title.
TEST_F(OptionsDialogTest, ALongTitleWidensTheDialogAndATooLongOneIsCutShortWithAllOfItAsTheHint) {
    const struct {
        QString title;
        bool whole;
    } cases[] = {
        {"Micropauses and Exercise Breaks  for Selected Month September 2026 ", true},
        {QString("Micropauses and Exercise Breaks ").repeated(6), false},
    };
    for (const auto& each : cases) {
        report.SetTitle(each.title.toStdString());
        onOptions([&](TFrmPrnOptions& d) {
            EXPECT_EQ(d.lblTitle->text(), each.title);
            EXPECT_EQ(d.lblTitle->toolTip(), each.title);
            EXPECT_EQ(d.lblTitle->ShownText() == each.title, each.whole)
                << d.lblTitle->ShownText().toStdString();
            EXPECT_EQ(d.lblTitle->ShownText().endsWith(QChar(0x2026)), !each.whole);
            EXPECT_GT(d.width(), 367);
            EXPECT_LE(d.width(), 640);
            // Even at its widest, the title label ends inside the dialog.
            EXPECT_LE(d.lblTitle->geometry().right(), d.width());
            d.btnCancel->click();
        });
        EXPECT_EQ(showOptions(), 2);
    }
}

TEST_F(OptionsDialogTest, TheSetUpMenuOffersPrintSetUpAndTheExports) {
    // The dialog is built directly with no modal loop, because only the menu's contents are
    // checked; separators are listed as "-".
    TFrmPrnOptions dialog;
    ASSERT_EQ(dialog.btnSetup->menu(), dialog.mnuSetup);
    QStringList items;
    for (const QAction* action : dialog.mnuSetup->actions())
        items << (action->isSeparator() ? "-" : action->text());
    EXPECT_EQ(items, QStringList({"P&rint Setup", "-", "Export to CSV", "Export to Excel..."}));
}

// Print setup is opened twice, first from the menu action and then by a mouse release on the
// printer label, and both times it is dismissed while the options dialog stays up.
TEST_F(OptionsDialogTest, PrintSetUpRunsFromTheMenuAndFromThePrinterLabel) {
    onOptions([&](TFrmPrnOptions& d) {
        answers.add([](QWidget* window) {
            auto* print = qobject_cast<QPrintDialog*>(window);
            ASSERT_NE(print, nullptr) << window->metaObject()->className();
            // Before the report is built any range of pages may be chosen.
            EXPECT_GT(print->maxPage(), 1);
            print->reject();
        });
        d.actPrintSetup->trigger();
        // This answer is queued only after the first print dialog has closed, so it goes to the
        // one the label opens.
        answers.cancel();
        // A bare release inside the label is enough; sendEvent delivers it straight to the label
        // without a press before it.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(d.lblPrinter, &release);
        EXPECT_TRUE(d.isVisible());
        d.btnCancel->click();
    });
    EXPECT_EQ(showOptions(), 2);
    EXPECT_TRUE(answers.allAnswered());
}

// An Excel export of "week" gets .xlsx added, returns choice 1 and outputs foView; a CSV export
// turns "data.txt" into "data.csv", keeps "data.csv" as it is, returns 0 and outputs foFile.
TEST_F(OptionsDialogTest, ExportsTakeTheirExtensionAndSetTheReportsOutput) {
    const struct {
        const char* typed;
        bool excel;
        const char* file;
        int choice;
        TFileFormat format;
        TFileOutput output;
    } cases[] = {
        {"week", true, "week.xlsx", 1, ffExcel, foView},
        {"data.txt", false, "data.csv", 0, ffCSV, foFile},
        {"data.csv", false, "data.csv", 0, ffCSV, foFile},
    };
    for (const auto& each : cases) {
        onOptions([&](TFrmPrnOptions& d) {
            answers.add([&](QWidget* window) {
                auto* files = qobject_cast<QFileDialog*>(window);
                ASSERT_NE(files, nullptr);
                // The file dialog offers only the filter that matches the export kind.
                EXPECT_EQ(files->nameFilters(), QStringList(each.excel ? "Excel (*.xlsx)" : "CSV (*.csv)"));
                testing::typeFileName(files, QString::fromStdString(testing::tempPath(each.typed)));
                static_cast<QDialog*>(files)->accept();
            });
            (each.excel ? d.actExportExcel : d.actExportCsv)->trigger();
        });
        EXPECT_EQ(showOptions(), each.choice) << each.typed;
        // The ASSERT stops this test before exportTo is dereferenced.
        ASSERT_TRUE(chosen.exportTo.has_value());
        EXPECT_EQ(chosen.exportTo->file, testing::tempPath(each.file));
        EXPECT_EQ(chosen.exportTo->format, each.format);
        EXPECT_EQ(chosen.exportTo->output, each.output);
    }
}

// The first trigger has its file dialog cancelled; the second names kept.txt, which becomes
// kept.csv and already exists, so the overwrite question comes up and "No" refuses it; in both
// cases no export is set.
TEST_F(OptionsDialogTest, ACancelledOrRefusedExportLeavesTheDialogOpenAndTheOutputAsItWas) {
    // The temporary QFile creates an empty kept.csv and closes it when the statement ends.
    QFile(QString::fromStdString(testing::tempPath("kept.csv"))).open(QIODevice::WriteOnly);
    onOptions([&](TFrmPrnOptions& d) {
        answers.cancel();
        d.actExportCsv->trigger();
        // The name typed leads to a file that exists: not replaced unasked.
        answers.chooseFile(QString::fromStdString(testing::tempPath("kept.txt")));
        answers.pressInMessageBox("No");
        d.actExportCsv->trigger();
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(d.Choice().exportTo.has_value());
        d.btnCancel->click();
    });
    EXPECT_EQ(showOptions(), 2);
    EXPECT_FALSE(chosen.exportTo.has_value());
    EXPECT_THAT(answers.messages(), ::testing::ElementsAre("Overwrite existing file?"));
}

// The workbook opens in the desktop's program for it; when there is none (xdg-open
// gives up with "no method available"), the person is told which file and why.
TEST_F(OptionsDialogTest, AnExcelExportChosenInTheDialogIsWrittenAndOpenedOrSaysWhyNot) {
    std::vector<QString> shown;
    // Messages are captured into shown instead of being displayed, and the previous presenter is
    // put back at the end of the test.
    const MessagePresenter previous =
        SetMessagePresenter([&](QWidget*, const QString& text, QMessageBox::Icon) { shown.push_back(text); });
    const struct {
        const char* what;
        int xdgOpenExit;
        const char* told;  // empty: nothing
    } cases[] = {
        {"a program opens it", 0, ""},
        {"no program for it", 3, "cannot be opened: no program to open it is installed."},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        shown.clear();
        const std::string file = testing::tempPath("breaks.xlsx");
        // The workbook is removed first so that the exists check proves this run wrote it.
        std::filesystem::remove(file);
        const testing::StandInPrograms onlyThese(true);
        onlyThese.add("xdg-open", each.xdgOpenExit);
        QWidget page;
        // The front end gets page as its parent, and the wait further down looks at QTimer
        // children of page.
        DesktopReportFrontEnd pageFrontEnd(&page);
        TPrnReport pageReport(paper, pageFrontEnd);
        onOptions([&](TFrmPrnOptions& d) {
            // "breaks" is chosen without an extension; the Excel export adds .xlsx, which gives
            // the breaks.xlsx that was removed above.
            answers.chooseFile(QString::fromStdString(testing::tempPath("breaks")));
            d.actExportExcel->trigger();
        });
        // BeginReport shows the options dialog, whose answer picks the Excel export; the rows are
        // then written, and EndDoc saves the workbook and calls xdg-open on it.
        pageReport.BeginReport();
        pageReport.SetTableFormat("<1|>1");
        pageReport.PrintRow("Day|Breaks");
        pageReport.PrintRow("Monday|12");
        pageReport.EndDoc();
        EXPECT_TRUE(std::filesystem::exists(file));
        EXPECT_EQ(onlyThese.awaitArgument("xdg-open"), file);
        // An export ends the run: no preview, nothing printed.
        EXPECT_TRUE(answers.allAnswered());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

        // The page looks at the opener until it has ended.
        EXPECT_TRUE(testing::WaitUntil([&] {
            QApplication::processEvents();
            const QList<QTimer*> watches = page.findChildren<QTimer*>();
            return std::none_of(watches.begin(), watches.end(), [](QTimer* t) { return t->isActive(); });
        }));
        // An empty told string means the case expects no message at all.
        if (*each.told == '\0') {
            EXPECT_THAT(shown, ::testing::IsEmpty());
        } else {
            // The expected message is "The file ", then the full path, a space, and the case's
            // text.
            EXPECT_THAT(shown,
                        ::testing::ElementsAre(QString::fromStdString("The file " + file + " " + each.told)));
        }
    }
    SetMessagePresenter(previous);
}

}  // namespace
}  // namespace tw
