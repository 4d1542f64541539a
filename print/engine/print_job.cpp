// Printing the stored pages: page range, copies, collation and order, progress and
// cancelling.
#include <QPicture>
#include <algorithm>
#include <cstdint>

#include "print/engine/print_errors.h"
#include "print/engine/prn_printer.h"

namespace tw {
namespace {

// The marker message that UpdateProgress takes as a request to close the window rather than as a
// status to show.
constexpr const char* kFinish = "<FINISH>";

}  // namespace

// Raising the first page past the last drags the last along; the equality checks end the mutual
// calls between SetFromPage and SetToPage after one round.
void TPrnPrinter::SetFromPage(unsigned page) {
    if (page == fromPage_) return;
    fromPage_ = page;
    if (toPage_ < page) SetToPage(page);
}

void TPrnPrinter::SetToPage(unsigned page) {
    if (page == toPage_) return;
    toPage_ = page;
    if (page < fromPage_) SetFromPage(page);
}

bool TPrnPrinter::Print() {
    if (printing_) EndDoc();
    const int count = GetPageCount();
    if (count == 0) return true;
    // A bound of 0 means none, and a bound beyond the count is cut to it: a range of 3..10 over 6
    // pages prints 3..6.
    const int first = fromPage_ != 0 ? static_cast<int>(std::min<unsigned>(fromPage_, count)) : 1;
    const int last = toPage_ != 0 ? static_cast<int>(std::min<unsigned>(toPage_, count)) : count;
    const int printerCopies = printer_.Copies();
    printer_.SetCopies(1);  // the copies are printed here, sheet by sheet
    cancelRequested_ = false;
    // Closes the progress window and restores the printer's own copy count once no job is left
    // open.
    const auto finish = [&] {
        UpdateProgress(kFinish, 0, 0, 0);
        if (!printer_.JobActive()) printer_.SetCopies(printerCopies);
    };

    bool completed = true;
    try {
        if (!printer_.BeginJob(LayoutMetrics())) {
            const std::string reason = printer_.JobError();
            throw EPagePrinter(reason.empty() ? "There is no printer to print to" : reason);
        }
        const int64_t pages = last - first + 1;
        const int64_t sheets = pages * copies_;
        for (int64_t sheet = 0; sheet < sheets; ++sheet) {
            // Collated, sheet % pages walks the range once per copy; uncollated, sheet / copies_
            // repeats each page. Pages 1..3 with 2 copies give 1,2,3,1,2,3 collated and
            // 1,1,2,2,3,3 uncollated; ReversePages counts these steps back from the last page.
            const int64_t step = Collate ? sheet % pages : sheet / copies_;
            const int page = static_cast<int>(ReversePages ? last - step : first + step);
            printOnePage(page, first, last, sheet + 1 == sheets);
        }
        printer_.EndJob();
    } catch (const ECancelPrinting&) {
        completed = false;
        if (printer_.JobActive()) {
            if (AbortOnCancel) {
                printer_.AbortJob();
            } else {
                printer_.EndJob();  // the sheets already sent are printed
            }
        }
    } catch (...) {
        // A job that failed half way is dropped rather than left open on the printer.
        if (printer_.JobActive()) printer_.AbortJob();
        finish();
        throw;
    }
    finish();
    return completed;
}

void TPrnPrinter::printOnePage(int pageNumber, int firstPage, int lastPage, bool lastSheet) {
    // Events are handled only when a Cancel button is shown, so a click there can set
    // cancelRequested_ before the next sheet is drawn.
    if (ShowProgress && ShowCancel && ProgressView) ProgressView->ProcessEvents();
    if (cancelRequested_) throw ECancelPrinting("Printing Cancelled");
    UpdateProgress(ProgressMessage, pageNumber, firstPage, lastPage);
    QPicture page;
    GetPage(pageNumber, page);
    printer_.PrintSheet(page);
    // No NewSheet follows the last sheet, so the job ends without a blank trailing sheet.
    if (!lastSheet) printer_.NewSheet();
}

void TPrnPrinter::UpdateProgress(const std::string& message, int pageNumber, int firstPage, int lastPage) {
    if (!ProgressView) return;
    if (ShowProgress && message != kFinish) {
        const int pages = lastPage - firstPage + 1;
        PrintProgress progress;
        progress.caption = GetTitle();
        progress.status = message.empty() ? "Sending Pages To Printer" : message;
        progress.pageLabel = "Page " + std::to_string(pageNumber);
        // The total appears only when the range starts at page 1, e.g. "Page 2 of 3 x 2 Copies".
        if (firstPage == 1) {
            progress.pageLabel += " of " + std::to_string(pages);
            if (copies_ > 1) progress.pageLabel += " x " + std::to_string(copies_) + " Copies";
        }
        // One Show call is made per sheet, so copies times pages is the number of steps the bar
        // takes.
        progress.barMaximum = static_cast<int>(copies_) * pages;
        progress.canCancel = ShowCancel;
        ProgressView->Show(progress);
        progressShown_ = true;
    } else if (progressShown_) {
        ProgressView->Close();
        progressShown_ = false;
    }
}

}  // namespace tw
