/*
 * Keeps page factories by class name, and the registered pages in the order they were added.
 * TFormList makes a page through its definition's factory on the first GetForm, hides it, puts it
 * in the parent's layout and keeps it in the definition, whose destructor frees it. Every lookup
 * by class is a linear scan that takes the first match.
 */
#include "console/shell/page_registry.h"

#include <QLayout>

namespace tw {

TConsolePage::TConsolePage(const PageContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {}

void PageClasses::add(std::string_view className, PageFactory factory) {
    // insert_or_assign: adding a class name a second time replaces its factory instead of failing,
    // unlike AddForm.
    factories_.insert_or_assign(std::string(className), std::move(factory));
}

const PageFactory* PageClasses::find(std::string_view className) const {
    const auto found = factories_.find(className);
    return found == factories_.end() ? nullptr : &found->second;
}

// Role reads the member FormClass, which is already filled because it is declared before Role; the
// parameter has been moved from by then.
TFormDefination::TFormDefination(int id, std::string formClass, PageFactory factory, std::string heading,
                                 std::string subHeading)
    : Id(id),
      FormClass(std::move(formClass)),
      Role(RoleOfPage(FormClass)),
      Factory(std::move(factory)),
      SubHeading(std::move(subHeading)),
      Heading(std::move(heading)) {}

TFormDefination::~TFormDefination() {
    delete Form;
}

TFormList::TFormList(PageContext context, QWidget* parent) : context_(context), parent_(parent) {}

TFormList::~TFormList() = default;

bool TFormList::AddForm(int id, std::string_view formClass, PageFactory factory, std::string heading,
                        std::string subHeading, std::string* error) {
    if (IndexOfClass(formClass, 0) >= 0) {
        if (error != nullptr) *error = "Cannot add duplicate class: " + std::string(formClass);
        return false;
    }
    definitions_.push_back(std::make_unique<TFormDefination>(id, std::string(formClass), std::move(factory),
                                                             std::move(heading), std::move(subHeading)));
    return true;
}

TConsolePage* TFormList::GetForm(std::string_view formClass) {
    const int index = IndexOfClass(formClass, 0);
    if (index < 0) return nullptr;
    TFormDefination& definition = *definitions_[static_cast<std::size_t>(index)];
    if (definition.Form == nullptr) {
        PageContext context = context_;
        // A copy of the shared context, given the page's own role from its definition.
        context.role = definition.Role;
        TConsolePage* page = definition.Factory(context, parent_);
        // Hidden before it joins the layout, so a new page stays out of sight until the window
        // shows it.
        page->hide();
        if (QLayout* layout = parent_->layout()) layout->addWidget(page);
        definition.Form = page;
    }
    return definition.Form;
}

TFormDefination* TFormList::FindDefinition(std::string_view formClass) const {
    const int index = IndexOfClass(formClass, 0);
    return index < 0 ? nullptr : definitions_[static_cast<std::size_t>(index)].get();
}

int TFormList::IndexOfClass(std::string_view formClass, int startIndex) const {
    for (int index = std::max(startIndex, 0); index < Count(); ++index) {
        if (definitions_[static_cast<std::size_t>(index)]->FormClass == formClass) return index;
    }
    return -1;
}

}  // namespace tw
