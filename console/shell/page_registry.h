#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/core/break_messages.h"
#include "console/core/console_context.h"
#include "console/core/console_pages.h"

// The console's page registry: the pages the main window shows in its page area,
// one at a time, each created on first use and kept until the console closes.
//
// Adding a page to the console
//   1. Derive the page from TConsolePage (a page over the settings document from
//      TFrmEditable, console/settingspages/editable_page.h); give it the constructor
//        TFrmMPSettings(const PageContext& context, QWidget* parent)
//      passing both on to its base. The page is borderless; it fills the page area.
//   2. Give it its entry in the page table (console/core/console_pages.h): its
//      class name, id, role, heading and sub-heading.
//   3. Add one line to InstalledConsoleParts (console/installed_parts.cpp):
//        parts.pages.add<TFrmMPSettings>(pages::MicroPauseSettings);
//      and link the page's library into tidewell_console_parts (console/CMakeLists.txt).
//      Until its line is there, the menus that lead to the page show the warning
//      "Form Class not registered.".
//
// What a page is given (PageContext, at creation, for its whole life): the console
// context (console/core/console_context.h: language, suite settings, the settings
// document's add-in view, file name and text, standalone or managed, program and
// data folders), the registered break messages, the main window, and its role
// from the page table.
//
// What the main window does with a page (its role decides):
//   - before showing a page of a settings role it reads the settings document
//     again; the page shows the context's text (TFrmEditable does so);
//   - the toolbar's Save calls SaveSettings of the page shown (a page that saves
//     nothing keeps the default, which does nothing);
//   - RozeZor first shows the monitor page in place of a page of a settings role.
// Each call runs as a user action: throw EActionFailed (lib/action_errors.h) to
// have its message shown, or end with ShowWarningAndAbort (console/shell/dialogs.h).
namespace tw {

class TFrmOrvConsole;

struct PageContext {
    ConsoleContext& console;
    const BreakMessages& messages;
    TFrmOrvConsole* mainWindow;  // the console's; a page tested alone may have none
    PageRole role = PageRole::Plain;
};

class TConsolePage : public QWidget {
    Q_OBJECT

  public:
    TConsolePage(const PageContext& context, QWidget* parent);

    const PageContext& Context() const { return context_; }

    virtual void SaveSettings() {}

  private:
    PageContext context_;
};

// Makes a page of one class.
using PageFactory = std::function<TConsolePage*(const PageContext& context, QWidget* parent)>;

// The page classes the console can create, by class name.
class PageClasses {
  public:
    template <class Page>
    void add(std::string_view className) {
        add(className, [](const PageContext& context, QWidget* parent) -> TConsolePage* {
            return new Page(context, parent);
        });
    }
    void add(std::string_view className, PageFactory factory);
    // Nothing when no class of that name is known.
    const PageFactory* find(std::string_view className) const;

  private:
    std::map<std::string, PageFactory, std::less<>> factories_;
};

// One registered page.
class TFormDefination {
  public:
    TFormDefination(int id, std::string formClass, PageFactory factory, std::string heading,
                    std::string subHeading);
    ~TFormDefination();
    TFormDefination(const TFormDefination&) = delete;
    TFormDefination& operator=(const TFormDefination&) = delete;

    TConsolePage* Form = nullptr;  // created on first request, owned
    int Id;
    std::string FormClass;
    PageRole Role;  // the page table's for the class, Plain for one it does not hold
    PageFactory Factory;
    std::string SubHeading;  // empty hides the sub-heading bar
    std::string Heading;
};

class TFormList {
  public:
    // Pages are made with Context and placed in Parent (added to its layout when
    // it has one).
    TFormList(PageContext context, QWidget* parent);
    // Frees every page it created.
    ~TFormList();
    TFormList(const TFormList&) = delete;
    TFormList& operator=(const TFormList&) = delete;

    // Appends a page. False, with "Cannot add duplicate class: " + the class name
    // in Error, when the class is registered already; the registry stays as it was.
    bool AddForm(int id, std::string_view formClass, PageFactory factory, std::string heading,
                 std::string subHeading, std::string* error = nullptr);
    // The page of that class, created (hidden) on the first request; nothing when
    // the class is not registered. A page that fails to be created is tried again
    // at the next request.
    TConsolePage* GetForm(std::string_view formClass);
    TFormDefination* FindDefinition(std::string_view formClass) const;
    // The index of the first definition at or after StartIndex whose class is
    // FormClass, else -1.
    int IndexOfClass(std::string_view formClass, int startIndex) const;
    int Count() const { return static_cast<int>(definitions_.size()); }

  private:
    PageContext context_;
    QWidget* parent_;
    std::vector<std::unique_ptr<TFormDefination>> definitions_;
};

}  // namespace tw
