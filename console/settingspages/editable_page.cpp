/*
 * Implements the base settings page. FormShow copies the console context's settings text and fault
 * into settingsXml_ and documentFault_. It then either leaves the unreadable-document notice over
 * the page, or loads the text into every bound control and into documentView_ and applies
 * permissions. SaveSettings runs the other way: it merges the controls' values into settingsXml_
 * and stores the result. It depends on the state the last FormShow left, and it refuses to save
 * while documentFault_ is set. Actions the user starts, saving from the page's button or setting
 * the file aside, are run through RunUserAction, which receives the exceptions they throw.
 */
#include "console/settingspages/editable_page.h"

#include <QApplication>
#include <QPushButton>
#include <QShowEvent>

#include "console/settingsdoc/default_document.h"
#include "console/settingsdoc/settings_save.h"
#include "console/settingsdoc/widgets/break_set.h"
#include "console/settingsdoc/widgets/load_xml_to_form.h"
#include "console/settingspages/page_parts.h"
#include "console/settingspages/unreadable_notice.h"
#include "lib/action_errors.h"
#include "lib/widgets/qt_convert.h"
#include "lib/widgets/user_action.h"

namespace tw {
namespace {

// The hourglass for as long as it lives.
class WaitCursor {
  public:
    // Qt keeps override cursors on a stack, so each set here is undone by exactly one restore.
    // Copying is deleted so that no second restore can pop a cursor this object never pushed.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

TFrmEditable::TFrmEditable(const PageContext& context, QWidget* parent)
    : TConsolePage(context, parent), unreadable_(new UnreadableDocumentNotice(this)) {
    PaintWhite(*this);
    unreadable_->OnSetAside = [this] { RunUserAction(this, [this] { setDocumentAside(); }); };
}

void TFrmEditable::showEvent(QShowEvent* event) {
    TConsolePage::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Only shows that the application triggers reload the document, so restoring the
    // window keeps unsaved edits.
    if (!event->spontaneous()) FormShow();
}

bool TFrmEditable::Standalone() const {
    return Context().role == PageRole::Settings && Context().console.Standalone();
}

void TFrmEditable::FormShow() {
    settingsXml_ = Context().console.SettingsXML();
    documentFault_ = Context().console.SettingsFault();
    unreadable_->ShowFault(documentFault_);
    // With a fault, loading stops here. The controls keep what they last showed, and documentView_
    // is not rebuilt.
    if (!documentFault_.empty()) return;
    TVettLoadXML2Form loader;
    loader.SetForm(this);
    loader.SetXML(settingsXml_);
    documentView_.LoadFromXml(settingsXml_);
    ApplyPermissions();
}

void TFrmEditable::setDocumentAside() {
    std::string error;
    if (!Context().console.SetSettingsDocumentAside(&error)) throw EActionFailed(error);
    // On success the console context now holds the replacement, so showing again loads it into the
    // controls.
    FormShow();
}

void TFrmEditable::SaveSettings() {
    if (!documentFault_.empty()) {
        throw EActionFailed("Nothing was saved, because the settings file could not be read (" +
                            documentFault_ +
                            "). Set the file aside on this page to go on from the default settings.");
    }
    // The hourglass stays up for the rest of the save and is removed even when a step below
    // throws.
    const WaitCursor hourglass;
    // The toolbar's Save leaves the focus where it is: a value still being typed
    // is finished first, so that only values within the limits are stored.
    for (TQRBreakSet* breakSet : findChildren<TQRBreakSet*>())
        breakSet->FinishEdits();
    TVettLoadXML2Form merge;
    merge.SetForm(this);
    merge.SetOriginalXML(settingsXml_);
    merge.SetOriginalName(SettingsDocumentPath(Context().console.DataPath()));
    std::string error;
    const std::optional<std::string> merged = merge.GetXML(&error);
    if (!merged) throw EActionFailed(error);
    // settingsXml_ takes the merged text before the store. A failed store therefore still leaves
    // the merge in place.
    settingsXml_ = *merged;
    if (!SaveBreakReminderSettings(settingsXml_, &error)) throw EActionFailed(error);
}

QPushButton* TFrmEditable::AddSaveButton() {
    QPushButton* button = MakeSaveButton(this);
    connect(button, &QPushButton::clicked, this, [this] { RunUserAction(this, [this] { SaveSettings(); }); });
    return button;
}

void TFrmEditable::ApplyLocks(std::span<const PermissionLock> locks) {
    if (Standalone()) return;
    for (const PermissionLock& lock : locks) {
        QWidget* control = findChild<QWidget*>(toQString(lock.control));
        // A lock that names a control not on this page is skipped.
        if (control == nullptr) continue;
        const bool permitted = Permitted(documentView_, lock);
        // Only a break set under a read-only lock is made read-only. Every other case, including a
        // break set under a lock that is not read-only, enables or disables the whole control.
        if (auto* breakSet = qobject_cast<TQRBreakSet*>(control); breakSet != nullptr && lock.readOnly) {
            breakSet->SetRead_Only(!permitted);
        } else {
            control->setEnabled(permitted);
        }
    }
}

}  // namespace tw
