/*
 * Wraps a module's exported page function as a PageFactory: each call resolves Maker in File under
 * the context's program folder and makes the page with it.
 */
#include "console/shell/module_page.h"

#include "lib/action_errors.h"
#include "platform/shared_module.h"

namespace tw {

PageFactory PageFromModule(std::string file, std::string maker) {
    return [file = std::move(file), maker = std::move(maker)](const PageContext& context,
                                                              QWidget* parent) -> TConsolePage* {
        std::string problem;
        const auto make = reinterpret_cast<ModulePageMaker>(
            platform::moduleSymbol(context.console.ProgramFolder() + file, maker.c_str(), &problem));
        // A failed lookup fails the action that asked for the page, carrying the loader's reason.
        if (make == nullptr) throw EActionFailed("The page cannot be opened: " + problem);
        return make(context, parent);
    };
}

}  // namespace tw
