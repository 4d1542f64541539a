/*
 * Checks the customiser notes page: a tree with one root of nine topics, each of which loads its
 * document into the page's browser when selected. It also checks captions taken from a language
 * file, with documents still read from the 1033 folder, and a rebuild on each showing. The first
 * test reads the staged program folder, while the others give the host only the documents they
 * need, written by HealthPageHost::page.
 */
#include "console/health/notes_page.h"

#include <gtest/gtest.h>

#include "console/health/tests/page_fixture.h"

namespace tw {
namespace {

using testing::HealthPageHost;

// Returns the child at that index under the first top-level item, so the tree must already have
// been built by showing the page.
QTreeWidgetItem* topic(TFrmNotes& page, int child) {
    return page.TV()->topLevelItem(0)->child(child);
}

// On showing, the root is expanded and current and the browser opens Welcome; each of the nine
// topics, in tree order, then opens its own document.
TEST(NotesPage, StagedTopicsOpenTheirDocuments) {
    HealthPageHost host(TIDEWELL_STAGE_DIR "/");
    TFrmNotes page(host.pageContext, nullptr);
    page.show();
    QTreeWidget* tree = page.TV();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), "Topics");
    ASSERT_EQ(root->childCount(), 9);
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(tree->currentItem(), root);
    EXPECT_TRUE(page.WebBrowser1()->CurrentAddress().path().endsWith("/1033/Customiser/Welcome.htm"));

    const char* documents[] = {"Environment.htm", "Chair.htm",    "Monitor.htm",
                               "Desk.htm",        "Mouse.htm",    "Footrest.htm",
                               "CopyHolder.htm",  "Wristpad.htm", "Armsupport.htm"};
    for (int i = 0; i < 9; ++i) {
        tree->setCurrentItem(root->child(i));
        EXPECT_TRUE(page.WebBrowser1()->CurrentAddress().path().endsWith(QString("/") + documents[i]))
            << documents[i];
        EXPECT_FALSE(page.WebBrowser1()->ShowsMissingPage()) << documents[i];
        // More than 400 characters of text shows a real document was read, not just a file that
        // exists.
        EXPECT_GT(page.WebBrowser1()->toPlainText().size(), 400) << documents[i];
    }
}

// The 1031 language file gives captions only for the root and Chair; Monitor, with no line, keeps
// its own caption. The chair document still opens from the 1033 folder, since no other is written.
TEST(NotesPage, TranslatedCaptionsAndEnglishDocumentsWhenTheLanguageHasNone) {
    HealthPageHost host;
    host.page("Addins/Language/1033/Customiser/Welcome.htm", "Welcome");
    host.page("Addins/Language/1033/Customiser/Chair.htm", "About chairs");
    host.useLanguage(1031, "Customiser_Root=Themen\nCustomiser_Chair=Stuhl\n");
    TFrmNotes page(host.pageContext, nullptr);
    page.show();
    EXPECT_EQ(page.TV()->topLevelItem(0)->text(0), "Themen");
    EXPECT_EQ(topic(page, 1)->text(0), "Stuhl");
    EXPECT_EQ(topic(page, 2)->text(0), "Monitor");
    page.TV()->setCurrentItem(topic(page, 1));
    EXPECT_TRUE(page.WebBrowser1()->CurrentAddress().path().endsWith("/1033/Customiser/Chair.htm"));
    EXPECT_TRUE(page.WebBrowser1()->toPlainText().contains("About chairs"));
}

// Hiding and showing again gives one root of nine topics, expanded even after collapseAll, and
// returns the browser from Desk to Welcome.
TEST(NotesPage, ShowingAgainRebuildsTheTreeAndReturnsToTheWelcome) {
    HealthPageHost host;
    host.page("Addins/Language/1033/Customiser/Welcome.htm", "Welcome");
    host.page("Addins/Language/1033/Customiser/Desk.htm", "Desk");
    TFrmNotes page(host.pageContext, nullptr);
    page.show();
    page.TV()->setCurrentItem(topic(page, 3));
    EXPECT_TRUE(page.WebBrowser1()->CurrentAddress().path().endsWith("/Desk.htm"));
    page.TV()->collapseAll();
    page.hide();
    page.show();
    EXPECT_EQ(page.TV()->topLevelItemCount(), 1);
    EXPECT_EQ(page.TV()->topLevelItem(0)->childCount(), 9);
    EXPECT_TRUE(page.TV()->topLevelItem(0)->isExpanded());
    EXPECT_TRUE(page.WebBrowser1()->CurrentAddress().path().endsWith("/Welcome.htm"));
    EXPECT_TRUE(page.WebBrowser1()->toPlainText().contains("Welcome"));
}

}  // namespace
}  // namespace tw
