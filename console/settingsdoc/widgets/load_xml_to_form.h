#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/break_settings_elements.h"

// Moving a settings document between a form and text: distributing hands the
// document to every bound control of the form; gathering collects their fragments
// and merges them into the stored document.
namespace tw {

// Adds the fragment of every bound control at or below Control to List: a
// control's children (in order, recursively) come before the control itself.
void CollectAsXML(QWidget* control, std::vector<std::string>& list);
// Hands XmlText to every bound control at or below Control, in the same order.
void DistributeAsXML(QWidget* control, std::string_view xmlText);

class TVettLoadXML2Form {
  public:
    // The form whose controls are bound; forgotten when the form is destroyed.
    QWidget* Form() const { return form_; }
    void SetForm(QWidget* form) { form_ = form; }

    // The stored document a gather is merged into, and the name its errors give
    // (the settings file's name unless set).
    const std::string& OriginalXML() const { return originalXml_; }
    void SetOriginalXML(std::string text) { originalXml_ = std::move(text); }
    void SetOriginalName(std::string name) { originalName_ = std::move(name); }

    // Gathers the form's fragments and merges them into OriginalXML: the complete
    // merged document, or nothing with the reason in Error when the stored
    // document or a gathered value does not parse. Without a form the stored
    // document comes back in compact form.
    std::optional<std::string> GetXML(std::string* error = nullptr) const;
    // Keeps Text and shows it in every bound control of the form; nothing happens
    // without a form.
    void SetXML(std::string text);
    const std::string& AssignedXML() const { return assignedXml_; }

  private:
    QPointer<QWidget> form_;
    std::string originalXml_;
    std::string originalName_{kBreakSettingsFileName};
    std::string assignedXml_;
};

}  // namespace tw
