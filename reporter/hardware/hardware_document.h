#pragma once

#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "reporter/hardware/hardware_binding.h"

// The hardware audit document held in memory: an XML declaration of version 1.0
// with no encoding, optionally the format comment, and the root element hardware.
// Saved text has each top-level node on a line of its own, ended by CR LF.
namespace tw::hardware {

class HardwareDocument {
  public:
    // A new document with an empty root element.
    HardwareDocument();
    HardwareDocument(HardwareDocument&&) noexcept;
    HardwareDocument& operator=(HardwareDocument&&) noexcept;
    ~HardwareDocument();

    // Reads a saved document. Nothing, with the reason in Error, when Text does
    // not parse or its root element is not hardware.
    static std::optional<HardwareDocument> Parse(std::string_view text, std::string* error = nullptr);
    static std::optional<HardwareDocument> Load(const std::string& fileName, std::string* error = nullptr);

    // The binding of the root element; valid while this document lives.
    TXMLHardwareType Root();

    // Puts the format comment between the declaration and the root element.
    void AddFormatComment();

    std::string Text() const;
    // Writes Text to FileName atomically (a temporary file renamed over it), readable
    // by the user alone. False, with the reason in Error, when it cannot be written;
    // the file is then left as it was.
    bool SaveToFile(const std::string& fileName, std::string* error = nullptr) const;

  private:
    explicit HardwareDocument(std::unique_ptr<pugi::xml_document> document);
    std::unique_ptr<pugi::xml_document> document_;
};

// A new, empty hardware document.
HardwareDocument Newhardware();

}  // namespace tw::hardware
