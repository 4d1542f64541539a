#pragma once

#include <string_view>

class QWidget;

namespace tw {

// Opens Url in the desktop's web browser (UrlOpening, lib/shell.h) and, when it
// cannot be opened, tells the person in a warning over Parent that names the page
// and what is missing. Nothing waits: the opener is looked at while the event loop
// runs, for as long as Parent lives.
void OpenURL(QWidget* parent, std::string_view url);

// Opens File in the program the desktop has for its kind, and tells the person in
// the same way, naming the file, when it cannot be opened.
void OpenInDefaultProgram(QWidget* parent, std::string_view file);

}  // namespace tw
