#pragma once

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "console/settingsdoc/default_document.h"
#include "console/shell/tests/page_host.h"
#include "lib/addin_settings.h"

// A settings page in a test: the console's context over a program folder of its
// own (standalone unless told), the message boxes recorded rather than shown, and
// the page shown in a page area as the main window shows it.
namespace tw::testing {

// The default document with Old replaced by New (which must be there).
inline std::string DefaultWith(const std::string& old, const std::string& replacement) {
    std::string text = DefaultSettingsText();
    const size_t at = text.find(old);
    EXPECT_NE(at, std::string::npos) << old;
    if (at != std::string::npos) text.replace(at, old.size(), replacement);
    return text;
}

// Text with the first element Name (a root element comes before a group's member
// of the same name) holding Value.
inline std::string WithElement(std::string text, const std::string& name, const std::string& value) {
    const std::string open = "<" + name + ">";
    const size_t start = text.find(open);
    const size_t end = text.find("</" + name + ">", start);
    EXPECT_NE(end, std::string::npos) << name;
    if (start != std::string::npos && end != std::string::npos)
        text.replace(start + open.size(), end - start - open.size(), value);
    return text;
}

// The default document with these elements holding these values.
inline std::string DefaultWithValues(std::initializer_list<std::pair<std::string, std::string>> values) {
    std::string text = DefaultSettingsText();
    for (const auto& [name, value] : values)
        text = WithElement(text, name, value);
    return text;
}

// The value of Name (a root element, or "Group.Member") in the document.
inline std::string ValueIn(const std::string& xml, const std::string& name) {
    TClientAddInSettings view;
    view.LoadFromXml(xml);
    return view.GetValue(name);
}

class SettingsPageTest : public ::testing::Test, protected ConsolePageHost {
  protected:
    SettingsPageTest() : ConsolePageHost({}, PageRole::Settings) {}
    void SetUp() override { area.resize(700, 560); }

    void useManagedInstallation() {
        program.setStandalone(false);
        context.Settings().Load(false);
    }
    std::string settingsFile() const { return SettingsDocumentPath(context.DataPath()); }
    std::string storedDocument() const { return FileText(settingsFile()); }

    // Stores Text as the settings document and shows Page with it: the document
    // is read again, as the main window does before each showing.
    void show(TConsolePage& page, const std::string& text) {
        std::filesystem::create_directories(context.DataPath());
        std::ofstream(settingsFile(), std::ios::trunc | std::ios::binary) << text;
        context.LoadSettingsDocument();
        page.hide();
        area.show();
        page.show();
    }

    template <class Page>
    std::unique_ptr<Page> make() {
        auto page = std::make_unique<Page>(pageContext, &area);
        page->resize(area.size());
        return page;
    }

    QWidget area;
};

}  // namespace tw::testing
