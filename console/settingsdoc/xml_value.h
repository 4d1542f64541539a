#pragma once

#include <string>
#include <string_view>

// How a settings-bound control finds its own value in a whole settings document.
namespace tw {

// The value of the element named FieldName in XmlText, else of the one named
// ComponentName; empty when neither is there or the text does not parse. A text
// without a "<root>" tag (any case) is a fragment and is read inside one.
// The shallowest element of the name wins, then the first in document order, so a
// setting of Root is never read from a permission group holding a member of the
// same name. Names are compared without regard to case. An element with child
// elements gives its whole markup (compact), any other its text (entities decoded).
std::string ExtractXMLValue(std::string_view componentName, std::string_view fieldName,
                            std::string_view xmlText);

// The value, by the same rules, of the element named Member inside the element
// whose markup is GroupXml (below its own level); empty when there is none.
std::string ExtractMemberValue(std::string_view groupXml, std::string_view member);

}  // namespace tw
