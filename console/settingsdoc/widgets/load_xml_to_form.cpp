/*
 * Walks a form's widget tree to move a settings document in and out of its bound controls.
 * Distributing hands the whole text to each bound control, and each control reads its own element
 * from it. Gathering collects each control's fragment and merges them into the stored document
 * through MergeSettings. Both walks visit a control's children before the control itself, so
 * fragments come out children-first, depth-first.
 */
#include "console/settingsdoc/widgets/load_xml_to_form.h"

#include "console/settingsdoc/settings_merge.h"
#include "console/settingsdoc/widgets/bound_controls.h"

namespace tw {
namespace {

// Only direct children that are widgets are kept, in the order Qt holds them; other QObject
// children are skipped.
std::vector<QWidget*> childWidgets(const QWidget* control) {
    std::vector<QWidget*> widgets;
    for (QObject* child : control->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child)) widgets.push_back(widget);
    }
    return widgets;
}

// Visits the widgets at or below Control, children (in order) before their parent.
template <class Visit>
void forEachWidget(QWidget* control, const Visit& visit) {
    for (QWidget* child : childWidgets(control))
        forEachWidget(child, visit);
    visit(control);
}

}  // namespace

void CollectAsXML(QWidget* control, std::vector<std::string>& list) {
    forEachWidget(control, [&list](QWidget* widget) {
        if (const auto* bound = dynamic_cast<const IXmlBoundControl*>(widget))
            list.push_back(bound->GetAsXML());
    });
}

void DistributeAsXML(QWidget* control, std::string_view xmlText) {
    forEachWidget(control, [xmlText](QWidget* widget) {
        if (auto* bound = dynamic_cast<IXmlBoundControl*>(widget)) bound->SetAsXML(xmlText);
    });
}

// Only the form's child widgets and what lies below them are visited, not the form itself. When
// the form is gone the QPointer reads null and nothing is gathered, so MergeSettings receives an
// empty gathered document.
std::optional<std::string> TVettLoadXML2Form::GetXML(std::string* error) const {
    std::vector<std::string> fragments;
    if (form_ != nullptr) {
        for (QWidget* control : childWidgets(form_))
            CollectAsXML(control, fragments);
    }
    return MergeSettings(GatheredDocument(fragments), originalXml_, originalName_, error);
}

// The text is kept even without a form, so AssignedXML still reports it. Every control receives
// the same stored string.
void TVettLoadXML2Form::SetXML(std::string text) {
    assignedXml_ = std::move(text);
    if (form_ == nullptr) return;
    for (QWidget* control : childWidgets(form_))
        DistributeAsXML(control, assignedXml_);
}

}  // namespace tw
