/*
 * Tests the page table kConsolePages and LookUpHeadings, which gives each page a heading and
 * subheading from a TVettLanguage, falling back to default texts when a key is missing or empty.
 * The fixture points the language object at a fresh temporary folder, so each test writes its own
 * 1033.lng before loading it. The other tests check each page's role, that RoleOfPage agrees with
 * the table by class name, and that the staged language file holds every key the table names.
 */
#include "console/core/console_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "lib/files.h"

namespace tw {
namespace {

class PageHeadingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = GetTempFolder() + "language/";
        std::filesystem::create_directories(folder);
        language.SetLanguageFolder(folder);
    }
    // Looks the page up by id. If no page matches, it records a failure and returns empty headings
    // instead of stopping the test.
    PageHeadings headings(int id) {
        for (const ConsolePageDefinition& page : kConsolePages) {
            if (page.id == id) return LookUpHeadings(page, language);
        }
        ADD_FAILURE() << "no page " << id;
        return {};
    }

    std::string folder;
    TVettLanguage language;
};

TEST_F(PageHeadingsTest, WithoutTheKeysThePagesHaveTheirDefaultTexts) {
    // Break_Reminder is present but empty, so it counts as missing and the default texts appear.
    std::ofstream(folder + "1033.lng") << "[CommonMessages]\nBreak_Reminder=\n";  // empty counts as missing
    language.LoadLanguage("1033");
    const struct {
        int id;
        const char* className;
        const char* heading;
        const char* subHeading;
    } cases[] = {
        {1, "TfrmWelcome", "Welcome", "Welcome"},
        {2, "TfrmBreakCycleMonitor", "Break Reminder", "Break Cycle Monitor"},
        {3, "TFrmExceriseBreaks", "Break Reminder", "Exercise Break Settings"},
        {4, "TfrmBreakAnalysis", "Break Reminder", "Break Analysis"},
        {5, "TfrmBreakDebug", "Break Debug", ""},
        {6, "TFrmMPSettings", "Break Reminder", "Micropause Settings"},
        {7, "TFrmAdvancedBRSettings", "Break Reminder", "Advanced Break Settings"},
        {8, "TFrmNotes", "Environment Settings", "Environment Settings"},
        {9, "TFrmCustomAnal", "Environment Settings", "Customiser Settings"},
        {10, "TFrmStreetWelcome", "Health and Safety", "Stress Assesor"},
    };
    // The table's order must match these cases, ids 1 to 10 in order.
    ASSERT_EQ(std::size(kConsolePages), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(kConsolePages[i].id, cases[i].id);
        EXPECT_EQ(kConsolePages[i].className, cases[i].className);
        const PageHeadings texts = headings(cases[i].id);
        EXPECT_EQ(texts.heading, cases[i].heading) << cases[i].id;
        EXPECT_EQ(texts.subHeading, cases[i].subHeading) << cases[i].id;
    }
}

TEST_F(PageHeadingsTest, TheLanguageFileNamesThePagesButNotTheDebugPage) {
    std::ofstream(folder + "1033.lng")
        << "[CommonMessages]\nBreak_Reminder=Pausen\nBreak_Analysis=Auswertung\n"
           "Health=Gesundheit\nStress=Stress-Test\n";
    language.LoadLanguage("1033");
    // Page 4 takes both texts from the file, as page 10 does below, while the debug page keeps
    // "Break Debug" and an empty subheading.
    EXPECT_EQ(headings(4).heading, "Pausen");
    EXPECT_EQ(headings(4).subHeading, "Auswertung");
    EXPECT_EQ(headings(10).heading, "Gesundheit");
    EXPECT_EQ(headings(10).subHeading, "Stress-Test");
    EXPECT_EQ(headings(5).heading, "Break Debug");
    EXPECT_EQ(headings(5).subHeading, "");
}

// The settings pages read the document anew before each showing; only the
// micro-pause and exercise-break pages follow the installation's mode.
TEST(ConsolePages, TheSettingsPagesHaveTheirRoles) {
    for (const ConsolePageDefinition& page : kConsolePages) {
        // Pages 3 and 6 are Settings, page 7 is StandaloneSettings, and every other page is Plain.
        const PageRole expected = page.id == 3 || page.id == 6 ? PageRole::Settings
                                  : page.id == 7               ? PageRole::StandaloneSettings
                                                               : PageRole::Plain;
        EXPECT_EQ(page.role, expected) << page.id;
        EXPECT_EQ(RoleOfPage(page.className), expected) << page.id;
    }
    // A class name missing from the table falls back to Plain.
    EXPECT_EQ(RoleOfPage("TSomePageOfAnotherBuild"), PageRole::Plain);
}

TEST(ConsolePages, TheStagedLanguageFileHasEveryKeyOfThePageTable) {
    TVettLanguage language;
    language.SetLanguageFolder(std::string(TIDEWELL_SOURCE_DIR) + "/assets/language/");
    language.LoadLanguage("1033");
    for (const ConsolePageDefinition& page : kConsolePages) {
        for (const std::string_view key : {page.headingKey, page.subHeadingKey}) {
            // Empty keys are skipped; a "missing" answer shows that a named key is absent from the
            // file.
            if (!key.empty()) {
                EXPECT_NE(language.GetMessage(key, "missing"), "missing") << key;
            }
        }
    }
    std::set<int> ids;
    for (const ConsolePageDefinition& page : kConsolePages)
        ids.insert(page.id);
    // The set is as large as the table only if no two pages share an id.
    EXPECT_EQ(ids.size(), std::size(kConsolePages));
}

}  // namespace
}  // namespace tw
