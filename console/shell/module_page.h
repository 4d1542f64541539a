#pragma once

#include <string>

#include "console/shell/page_registry.h"

namespace tw {

// What a page's module exports: a new page of its class, as PageFactory makes one.
using ModulePageMaker = TConsolePage* (*)(const PageContext& context, QWidget* parent);

// Makes pages with the function Maker of the module File (relative to the program
// folder), loaded when the first page is made: a page whose libraries are large
// costs the console's start nothing. A module that cannot be loaded fails the
// action that asked for the page, naming the module and the loader's reason.
PageFactory PageFromModule(std::string file, std::string maker);

}  // namespace tw
