/*
 * Tests TLoadFormLang::TranslateForm against a language file that SetUp writes to the temp folder
 * and loads first. The form's object name picks the file section. Each "name.Caption" entry there
 * replaces the text of the child with that object name, or the window title for the form's own
 * name. The tests fix which kinds of control are translated and which keep their designed text,
 * and show that texts which pass through the formatting lose %1 and turn %% into %.
 */
#include "lib/widgets/form_translation.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>

#include "lib/files.h"
#include "lib/language.h"
#include "lib/widgets/hyper_label.h"

namespace tw {
namespace {

// Parents the control to the form and appends it to the form's layout, so SetUp must create that
// layout before any test calls this.
template <class Control>
Control* place(QWidget& form, const char* name, const char* text) {
    auto* control = new Control(QString::fromUtf8(text), &form);
    control->setObjectName(QString::fromUtf8(name));
    form.layout()->addWidget(control);
    return control;
}

// A form laid out as a designer would: named controls of every kind, one of them
// inside a group box, a menu bar with a menu and an action, and one unnamed label.
class TranslateFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string folder = GetTempFolder() + "language/";
        std::filesystem::create_directories(folder);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before LoadLanguage reads the file. lblSave appears only under [Other], to show that
        // another section's entries are not applied.
        std::ofstream(folder + "1031.lng") << "[FrmTest]\n"
                                              "FrmTest.Caption=Testformular\n"
                                              "btnOk.Caption=Gut\n"
                                              "chkRemind.Caption=Erinnern %1\n"
                                              "lblGrouped.Caption=Gruppiert\n"
                                              "mnuFile.Caption=&Datei\n"
                                              "actExit.Caption=&Beenden\n"
                                              "lnkHelp.Caption=Hilfe\n"
                                              "rbOne.Caption=Eins\n"
                                              "grpBox.Caption=Rahmen\n"
                                              "[Other]\nlblSave.Caption=Wrong section\n";
        language_.SetLanguageFolder(folder);
        language_.LoadLanguage("1031");

        form_.setObjectName("FrmTest");
        form_.setWindowTitle("Test form");
        new QVBoxLayout(&form_);
        auto* menuBar = new QMenuBar(&form_);
        file_ = menuBar->addMenu("&File");
        file_->setObjectName("mnuFile");
        exit_ = file_->addAction("E&xit");
        exit_->setObjectName("actExit");
    }

    TVettLanguage language_;
    QWidget form_;
    QMenu* file_ = nullptr;
    QAction* exit_ = nullptr;
};

TEST_F(TranslateFormTest, TranslatesLabelsButtonsCheckBoxesMenusAndTheTitle) {
    auto* save = place<QLabel>(form_, "lblSave", "Save %1");
    auto* ok = place<QPushButton>(form_, "btnOk", "OK");
    auto* remind = place<QCheckBox>(form_, "chkRemind", "Remind");
    auto* group = place<QGroupBox>(form_, "grpBox", "Frame");
    auto* grouped = new QLabel("Grouped", group);
    grouped->setObjectName("lblGrouped");

    TLoadFormLang::TranslateForm(language_, form_);

    EXPECT_EQ(form_.windowTitle(), "Testformular");
    EXPECT_EQ(ok->text(), "Gut");
    // The translation passes the formatting with no arguments, so "Erinnern %1" loses its
    // placeholder.
    EXPECT_EQ(remind->text(), "Erinnern ");
    EXPECT_EQ(grouped->text(), "Gruppiert");
    EXPECT_EQ(file_->title(), "&Datei");
    EXPECT_EQ(exit_->text(), "&Beenden");
    EXPECT_EQ(save->text(), "Save ") << "the designed text passes the formatting too";
    // grpBox has an entry, yet the box keeps its designed title while the label inside it is
    // translated.
    EXPECT_EQ(group->title(), "Frame");
}

TEST_F(TranslateFormTest, LeavesOtherControlsAndUnnamedPartsAsDesigned) {
    auto* help = place<TVettHyperLabel>(form_, "lnkHelp", "Help %1");
    auto* one = place<QRadioButton>(form_, "rbOne", "One");
    auto* plain = new QLabel("Plain %1", &form_);

    TLoadFormLang::TranslateForm(language_, form_);

    // lnkHelp and rbOne have entries too, but both keep their text and even their %1, so these
    // kinds are not formatted either.
    EXPECT_EQ(help->text(), "Help %1");
    EXPECT_EQ(one->text(), "One");
    // A label without an object name is neither looked up nor formatted.
    EXPECT_EQ(plain->text(), "Plain %1");
}

TEST_F(TranslateFormTest, AFormWithoutEntriesOnlyLosesItsPlaceholders) {
    form_.setObjectName("FrmUnknown");
    // The formatting turns "100%% done %1" into "100% done ": the doubled % collapses and %1 drops
    // out with no argument.
    form_.setWindowTitle("100%% done %1");
    auto* ok = place<QPushButton>(form_, "btnOk", "OK");

    TLoadFormLang::TranslateForm(language_, form_);

    EXPECT_EQ(form_.windowTitle(), "100% done ");
    EXPECT_EQ(ok->text(), "OK");
}

}  // namespace
}  // namespace tw
