/*
 * Owns a pugixml tree that holds the hardware document. A new document gets a version 1.0
 * declaration and an empty root. Load reads a file under a size cap and hands its text to Parse,
 * which accepts only a tree whose root has the expected name. Root exposes that element through
 * its binding, and Text and SaveToFile serialise the tree.
 */
#include "reporter/hardware/hardware_document.h"

#include <cstring>

#include "lib/file_text.h"
#include "lib/xml_text.h"

namespace tw::hardware {
namespace {

// A saved document is a few hundred kilobytes; anything far larger is not one.
constexpr std::uintmax_t kMaxDocumentSize = 64 * 1024 * 1024;

}  // namespace

HardwareDocument::HardwareDocument() : document_(std::make_unique<pugi::xml_document>()) {
    // The declaration is appended before the root element, so AddFormatComment can insert its
    // comment between the two.
    document_->append_child(pugi::node_declaration).append_attribute("version").set_value("1.0");
    document_->append_child(std::string(kRootElement).c_str());
}

HardwareDocument::HardwareDocument(std::unique_ptr<pugi::xml_document> document)
    : document_(std::move(document)) {}
HardwareDocument::HardwareDocument(HardwareDocument&&) noexcept = default;
HardwareDocument& HardwareDocument::operator=(HardwareDocument&&) noexcept = default;
HardwareDocument::~HardwareDocument() = default;

std::optional<HardwareDocument> HardwareDocument::Parse(std::string_view text, std::string* error) {
    auto document = std::make_unique<pugi::xml_document>();
    if (!ParseXmlText(*document, text, "the hardware document", error)) return std::nullopt;
    // A well-formed tree with any other root name is rejected here, before a HardwareDocument is
    // built around it.
    if (std::string_view(document->document_element().name()) != kRootElement) {
        if (error != nullptr)
            *error = "the hardware document: the root element is not " + std::string(kRootElement);
        return std::nullopt;
    }
    return HardwareDocument(std::move(document));
}

std::optional<HardwareDocument> HardwareDocument::Load(const std::string& fileName, std::string* error) {
    int code = 0;
    const std::optional<std::string> text = ReadFileText(fileName, kMaxDocumentSize, &code);
    if (!text) {
        // code is passed to strerror, so it is read as an errno value.
        if (error != nullptr) *error = fileName + ": " + std::strerror(code);
        return std::nullopt;
    }
    std::string reason;
    std::optional<HardwareDocument> document = Parse(*text, &reason);
    // Parse's messages already name the document, so the file name is put in front of them rather
    // than replacing them.
    if (!document && error != nullptr) *error = fileName + ": " + reason;
    return document;
}

TXMLHardwareType HardwareDocument::Root() {
    return TXMLHardwareType(document_->document_element());
}

void HardwareDocument::AddFormatComment() {
    document_->insert_child_before(pugi::node_comment, document_->document_element())
        .set_value(std::string(kDocumentComment).c_str());
}

std::string HardwareDocument::Text() const {
    return CompactDocumentText(*document_);
}

bool HardwareDocument::SaveToFile(const std::string& fileName, std::string* error) const {
    std::string reason;
    if (WriteFileText(fileName, Text(), 0600, &reason)) return true;
    if (error != nullptr) *error = fileName + ": " + reason;
    return false;
}

HardwareDocument Newhardware() {
    return HardwareDocument();
}

}  // namespace tw::hardware
