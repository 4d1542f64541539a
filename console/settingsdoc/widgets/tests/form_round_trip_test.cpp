/*
 * End-to-end tests of saving a settings page. The stored file is shown in the page's controls,
 * edits are applied, the gathered fragments are merged into the stored text and saved, and the
 * file is read back. They check that an unchanged default document survives byte for byte, and
 * that edits land while other settings and stored spellings stay. They also check that each
 * managed save leaves its own upload record, that an unparsable stored file is left alone, and
 * that gathering goes children-first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "console/settingsdoc/default_document.h"
#include "console/settingsdoc/settings_save.h"
#include "console/settingsdoc/tests/test_support.h"
#include "console/settingsdoc/widgets/load_xml_to_form.h"
#include "console/settingsdoc/widgets/tests/settings_pages.h"
#include "lib/addin_settings.h"

namespace tw {
namespace {

using ::testing::HasSubstr;
using testing::readFile;

// A settings page's road: the stored document is shown in the page's controls,
// the user edits, Save gathers, merges into the stored document and saves.
class FormRoundTripTest : public testing::InstallationTest {
  protected:
    // Each test starts from a freshly written default document; Created confirms it was written
    // rather than found already there.
    void SetUp() override {
        useInstallation(true);
        std::filesystem::create_directories(dataFolder());
        ASSERT_EQ(WriteDefaultSettingsDocument(dataFolder()), platform::CreateFileResult::Created);
    }

    // Shows the stored file in Page, applies Edit and saves; false when the save failed.
    bool showEditAndSave(QWidget* page, const std::function<void()>& edit = {}) {
        const std::string stored = readFile(settingsFile());
        TVettLoadXML2Form loader;
        loader.SetForm(page);
        loader.SetXML(stored);
        if (edit) edit();
        // The text shown is also the text merged into, so whatever no control touches comes back
        // unchanged.
        loader.SetOriginalXML(stored);
        const std::optional<std::string> merged = loader.GetXML(&error_);
        return merged && SaveBreakReminderSettings(*merged, &error_, [] {});
    }

    // Reads the saved file back as settings; a failed load fails the test but still returns the
    // empty view.
    TClientAddInSettings savedView() {
        TClientAddInSettings view;
        EXPECT_TRUE(view.LoadFromFile(settingsFile()));
        return view;
    }

    std::string error_;
};

// Each page, shown and saved without edits, writes the default text back identically, with a CRLF
// after it.
TEST_F(FormRoundTripTest, TheDefaultDocumentComesBackByteForByte) {
    for (const auto& makePage :
         {testing::microPausePage, testing::exerciseBreakPage, testing::advancedPage}) {
        const std::unique_ptr<QWidget> page = makePage();
        ASSERT_TRUE(showEditAndSave(page.get())) << error_;
        EXPECT_EQ(readFile(settingsFile()), DefaultSettingsText() + "\r\n");
    }
}

TEST_F(FormRoundTripTest, EditsReachTheFileAndEverythingElseStays) {
    const std::unique_ptr<QWidget> microPause = testing::microPausePage();
    auto* quotes = microPause->findChild<TOrvComboBox*>("MPQuotesFile");
    // The item has to exist before the page is shown so the stored value can select it. Its text
    // needs escaping when saved.
    quotes->addItem("Tom & Jerry <1>");
    ASSERT_TRUE(showEditAndSave(microPause.get(), [&] {
        quotes->setCurrentIndex(1);
        microPause->findChild<TOrvCheckBox*>("ChkVisualRem")->setChecked(false);
        microPause->findChild<TOrvBreakSet*>()->SetData_Cycle(9);
    })) << error_;

    const std::unique_ptr<QWidget> exercise = testing::exerciseBreakPage();
    ASSERT_TRUE(showEditAndSave(exercise.get(), [&] {
        exercise->findChild<TOrvCheckBox*>("ChkAudDesc")->setChecked(false);
        exercise->findChild<TOrvCheckBox*>("Chin")->setChecked(false);
    })) << error_;

    const TClientAddInSettings view = savedView();
    EXPECT_EQ(view.GetValue("MPQuotesFile"), "Tom & Jerry <1>");
    EXPECT_EQ(view.GetValue("UseMPVisual"), "0");
    EXPECT_EQ(view.GetValue("MPCycleLength"), "9");
    EXPECT_EQ(view.GetValue("DescExAudibly"), "0");                 // the top-level setting
    EXPECT_EQ(view.GetValue("EBPermissions.DescExAudibly"), "-1");  // the permission stays
    EXPECT_EQ(view.GetValue("EBAudibleEx"), "0");
    EXPECT_EQ(view.GetValue("Chin"), "0");
    // The line count checks that edits changed values in place and neither added nor dropped
    // lines.
    EXPECT_EQ(view.Lines().size(), 56u);

    // Shown again, the page holds what was saved, the odd quotes file included.
    const std::unique_ptr<QWidget> again = testing::microPausePage();
    // A fresh page has only its designed items, so the saved quotes file needs its item added
    // again.
    again->findChild<TOrvComboBox*>("MPQuotesFile")->addItem("Tom & Jerry <1>");
    TVettLoadXML2Form loader;
    loader.SetForm(again.get());
    loader.SetXML(readFile(settingsFile()));
    EXPECT_EQ(again->findChild<TOrvComboBox*>("MPQuotesFile")->currentIndex(), 1);
    EXPECT_FALSE(again->findChild<TOrvCheckBox*>("ChkVisualRem")->isChecked());
    EXPECT_EQ(again->findChild<TOrvBreakSet*>()->Data_Cycle(), 9);
}

// Elements matched in another case keep their stored spelling and place, and their values are
// rewritten in the control's form (true → -1, false → 0). The nested MPEnabled stays untouched.
// The page's elements that are missing from the file are appended before the closing tag.
TEST_F(FormRoundTripTest, StoredSpellingsAreUpdatedWhereTheyStand) {
    std::ofstream(settingsFile(), std::ios::binary | std::ios::trunc)
        << "<Root><mpcyclelength>7</mpcyclelength><MPWarningPeriod>15</MPWarningPeriod>"
           "<MPRestDuration>10</MPRestDuration><useMPvisual>true</useMPvisual><MPEnabled>false</MPEnabled>"
           "<MPPermissions><MPEnabled>0</MPEnabled></MPPermissions></Root>\r\n";
    const std::unique_ptr<QWidget> page = testing::microPausePage();
    ASSERT_TRUE(showEditAndSave(page.get())) << error_;
    EXPECT_EQ(readFile(settingsFile()),
              "<Root><mpcyclelength>7</mpcyclelength><MPWarningPeriod>15</MPWarningPeriod>"
              "<MPRestDuration>10</MPRestDuration><useMPvisual>-1</useMPvisual><MPEnabled>0</MPEnabled>"
              "<MPPermissions><MPEnabled>0</MPEnabled></MPPermissions><UseMPSound>0</UseMPSound>"
              "<MPReminderStyle></MPReminderStyle><MPReminderSound></MPReminderSound>"
              "<MPQuotesFile></MPQuotesFile></Root>\r\n");
}

// With useInstallation(false), each of the two saves leaves its own upload record.
TEST_F(FormRoundTripTest, ManagedSavesEachLeaveOneUploadRecord) {
    useInstallation(false);
    const std::unique_ptr<QWidget> page = testing::advancedPage();
    ASSERT_TRUE(showEditAndSave(page.get())) << error_;
    ASSERT_TRUE(showEditAndSave(page.get())) << error_;
    EXPECT_EQ(uploadRecords().size(), 2u);
}

// The stored text lacks its closing tag, so GetXML fails with an error naming the file. Since
// nothing is saved, the file still holds the broken text.
TEST_F(FormRoundTripTest, AStoredDocumentThatDoesNotParseIsNotOverwritten) {
    const std::string broken = "<Root><MPCycleLength>5</MPCycleLength>\r\n";
    std::ofstream(settingsFile(), std::ios::binary | std::ios::trunc) << broken;
    const std::unique_ptr<QWidget> page = testing::microPausePage();
    TVettLoadXML2Form loader;
    loader.SetForm(page.get());
    loader.SetOriginalName(settingsFile());
    loader.SetOriginalXML(broken);
    std::string error;
    EXPECT_FALSE(loader.GetXML(&error));
    EXPECT_THAT(error, HasSubstr(settingsFile() + ": malformed XML"));
    EXPECT_EQ(readFile(settingsFile()), broken);
}

// Inner lies under Outer, so it is gathered first. The merge keeps the stored Last in its place
// with its new empty value and appends the new elements. Once the form is destroyed the QPointer
// clears, and only the stored document comes back, followed by a CRLF.
TEST(TVettLoadXML2Form, GathersChildrenBeforeTheirParentsAndForgetsAFormThatIsGone) {
    auto form = std::make_unique<QWidget>();
    auto* outer = testing::bound<TOrvEdit>(form.get(), "Outer");
    testing::bound<TOrvEdit>(outer, "Inner");
    testing::bound<TOrvEdit>(form.get(), "Last");
    std::vector<std::string> fragments;
    CollectAsXML(form.get(), fragments);
    EXPECT_THAT(fragments, ::testing::ElementsAre("<Inner></Inner>", "<Outer></Outer>", "<Last></Last>"));

    TVettLoadXML2Form loader;
    loader.SetForm(form.get());
    loader.SetOriginalXML("<Root><Last>1</Last></Root>");
    EXPECT_EQ(loader.GetXML(), "<Root><Last></Last><Inner></Inner><Outer></Outer></Root>\r\n");
    form.reset();
    EXPECT_EQ(loader.Form(), nullptr);
    EXPECT_EQ(loader.GetXML(), "<Root><Last>1</Last></Root>\r\n");
}

}  // namespace
}  // namespace tw
