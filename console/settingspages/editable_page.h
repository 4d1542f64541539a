#pragma once

#include <span>
#include <string>

#include "console/settingspages/core/page_permissions.h"
#include "console/shell/page_registry.h"
#include "lib/addin_settings.h"

class QPushButton;

namespace tw {

class UnreadableDocumentNotice;

// The base of the console's settings pages: the page's copy of the settings
// document, shown in its bound controls each time the page is shown, and the save
// that gathers the controls' values, merges them into that copy and stores it
// (with the upload record of a managed installation and the notice to the other
// programs). A page that locks controls in a managed installation overrides
// ApplyPermissions.
class TFrmEditable : public TConsolePage {
    Q_OBJECT

  public:
    TFrmEditable(const PageContext& context, QWidget* parent);

    // The page's copy of the settings document: the console context's, as the page
    // was last shown, or what the last save merged.
    const std::string& SettingsXML() const { return settingsXml_; }
    // True for a page of the role Settings in a standalone installation: then no
    // permission is applied.
    bool Standalone() const;

    // Gathers, merges into SettingsXML and stores, with the hourglass meanwhile.
    // Throws EActionFailed with the reason when SettingsXML could not be read when
    // the page was shown (nothing is stored), the merge fails (SettingsXML is then
    // unchanged) or the store fails (SettingsXML then holds the merged text).
    void SaveSettings() override;
    virtual void ApplyPermissions() {}

  protected:
    void showEvent(QShowEvent* event) override;
    // SettingsXML becomes the console context's text (the main window has just
    // read the document again); every bound control reads its element of it,
    // DocumentView is made from it and the permissions are applied. A text that
    // does not parse is read by none: a notice covers the page, says so and offers
    // to set the file aside. Pages that do more on showing call this first.
    virtual void FormShow();
    // The add-in view of SettingsXML as the page was last shown.
    const TClientAddInSettings& DocumentView() const { return documentView_; }

    // The page's own Save button, bottom right; it saves as the toolbar's does.
    QPushButton* AddSaveButton();
    // In a managed installation, each control of Locks is enabled (a break set made
    // editable) only as DocumentView's permissions allow.
    void ApplyLocks(std::span<const PermissionLock> locks);

  private:
    // Sets the file that could not be read aside and shows the defaults in its place.
    void setDocumentAside();

    std::string settingsXml_;
    std::string documentFault_;
    UnreadableDocumentNotice* unreadable_;
    TClientAddInSettings documentView_;
};

}  // namespace tw
