#pragma once

#include <optional>
#include <string>
#include <string_view>

// Addresses the content pages use to talk to the page that shows them: a link to
// "browserevent:" followed by a word is an event for the page, never a place to go.
namespace tw {

inline constexpr std::string_view kBrowserEventPrefix = "browserevent:";
// The welcome page's event that opens the stress questionnaire.
inline constexpr std::string_view kOpenQuestionnaireEvent = "1";

// The word after "browserevent:" (matched in any case) when Address is an event.
std::optional<std::string> BrowserEvent(std::string_view address);

}  // namespace tw
