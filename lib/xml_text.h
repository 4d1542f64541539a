#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>

// Small routines over pugixml shared by the readers and writers of the suite's XML
// settings documents. Text is UTF-8 and passes through byte for byte; element
// names are matched without regard to case (A to Z only) where a routine says so.
namespace tw {

// Comments, declarations and processing instructions are kept so that a document
// can be written back as it was; a value of blanks alone is kept too.
inline constexpr unsigned kSettingsParseOptions = pugi::parse_full | pugi::parse_ws_pcdata_single;

// Parses Text into Document. False when it is malformed or has no root element,
// with the reason in Error beginning with What ("10207.xml: ...").
bool ParseXmlText(pugi::xml_document& document, std::string_view text, std::string_view what,
                  std::string* error);

// An element's own text: its text and CDATA children joined, entities decoded.
std::string ElementText(const pugi::xml_node& element);
// Replaces the element's own text, keeping its child elements after it.
void SetElementText(pugi::xml_node element, std::string_view text);
bool HasChildElements(const pugi::xml_node& element);

// The first child element named like Name, compared without regard to case.
pugi::xml_node FindChildElementCaseBlind(const pugi::xml_node& parent, std::string_view name);

// The node as markup on one line: no indentation, no line breaks added.
std::string CompactXml(const pugi::xml_node& node);
// Each top-level node of the document on a line of its own, every line ended by
// CR LF; declarations and document types are left out when KeepDeclaration is false.
std::string CompactDocumentText(const pugi::xml_document& document, bool keepDeclaration = true);

// "&", "<" and ">" as entities, so the text reads back as it was.
std::string EscapeXmlText(std::string_view text);
// "<Name>Value</Name>" with the value escaped.
std::string XmlElementText(std::string_view name, std::string_view value);
// "<Name>Markup</Name>" with the markup as it is.
std::string XmlElementMarkup(std::string_view name, std::string_view markup);

// Text split at its line ends (CR LF, LF or CR) and each line ended by CR LF, as a
// list of lines is saved; an empty text stays empty.
std::string WithCrLfLineEnds(std::string_view text);

}  // namespace tw
