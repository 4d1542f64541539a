/*
 * Writes text into the audit's XML document through pugixml, replacing what XML cannot hold, and
 * implements the node and item operations that the typed views build on. BoundNode finds or
 * appends named child elements and reads and writes their text, integers and attributes.
 * ItemSequence treats the same-tagged children of a parent as an indexed list, and TXMLString_List
 * keeps plain strings in one. Every value written passes through XmlSafeText first.
 */
#include "reporter/hardware/hardware_binding.h"

#include <charconv>

#include "lib/strings.h"
#include "lib/xml_text.h"

namespace tw::hardware {
namespace {

// The length of the well-formed UTF-8 sequence at the start of Text that XML
// allows, or 0 when the first byte does not begin one.
size_t xmlCharLength(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    // ASCII control characters other than tab, line feed and carriage return are rejected.
    if (lead < 0x80) return (lead >= 0x20 || lead == '\t' || lead == '\n' || lead == '\r') ? 1 : 0;
    size_t length = 0;
    char32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the text is rejected.
    if (text.size() < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // The smallest code point for each length rejects overlong forms: C0 80 decodes to 0, which is
    // below 0x80. Surrogates, values above U+10FFFF, U+FFFE and U+FFFF are rejected as well.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool allowed = code >= kSmallest[length] && code <= 0x10FFFF &&
                         !(code >= 0xD800 && code <= 0xDFFF) && code != 0xFFFE && code != 0xFFFF;
    return allowed ? length : 0;
}

}  // namespace

std::string XmlSafeText(std::string_view text) {
    std::string safe;
    safe.reserve(text.size());
    while (!text.empty()) {
        const size_t length = xmlCharLength(text);
        if (length > 0) {
            safe.append(text.substr(0, length));
            text.remove_prefix(length);
            continue;
        }
        // Only one byte is replaced before scanning resumes. For E2 82 followed by 'a', each of
        // the two bytes becomes U+FFFD and 'a' is kept, so the output can be longer than the
        // input.
        safe += static_cast<unsigned char>(text[0]) < 0x80 ? "_" : "\xEF\xBF\xBD";
        text.remove_prefix(1);
    }
    return safe;
}

pugi::xml_node BoundNode::element(std::string_view name) {
    const std::string key(name);
    // Reading through element appends a missing child, so even a read changes the document.
    const pugi::xml_node existing = node_.child(key.c_str());
    return existing ? existing : node_.append_child(key.c_str());
}

std::string BoundNode::text(std::string_view name) {
    return ElementText(element(name));
}

void BoundNode::setText(std::string_view name, std::string_view value) {
    SetElementText(element(name), XmlSafeText(value));
}

std::optional<int> BoundNode::integer(std::string_view name, std::string* error) {
    const std::string value = Trim(text(name));
    int number = 0;
    // The whole trimmed text must be consumed. " 42 " gives 42, while "", "12a", "+5" and values
    // outside int range fail and set Error.
    const auto [end, status] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (status == std::errc() && end == value.data() + value.size() && !value.empty()) return number;
    if (error != nullptr)
        *error = "the element " + std::string(name) + " holds \"" + value + "\", which is not an integer";
    return std::nullopt;
}

std::string BoundNode::attribute(std::string_view name) const {
    return node_.attribute(std::string(name).c_str()).value();
}

void BoundNode::setAttribute(std::string_view name, std::string_view value) {
    const std::string key(name);
    pugi::xml_attribute existing = node_.attribute(key.c_str());
    // A missing attribute is appended, so attributes stand in the order they were first set.
    if (!existing) existing = node_.append_attribute(key.c_str());
    existing.set_value(XmlSafeText(value).c_str());
}

int ItemSequence::count() const {
    int count = 0;
    for (pugi::xml_node item = parent_.child(tag_.c_str()); item; item = item.next_sibling(tag_.c_str()))
        ++count;
    return count;
}

pugi::xml_node ItemSequence::at(int index) const {
    if (index < 0) return {};
    pugi::xml_node item = parent_.child(tag_.c_str());
    // A walk past the last item ends on the null node, so an index of count or more returns null.
    for (; item && index > 0; --index)
        item = item.next_sibling(tag_.c_str());
    return item;
}

pugi::xml_node ItemSequence::append() {
    // Items of a list stand after their owner's other elements, so the end of the
    // parent is also after the last item.
    return parent_.append_child(tag_.c_str());
}

pugi::xml_node ItemSequence::insert(int index) {
    const int items = count();
    if (index < 0 || index > items) return {};
    // Index = count goes through append, because insert_child_before needs an existing item to
    // stand before.
    if (index == items) return append();
    return parent_.insert_child_before(tag_.c_str(), at(index));
}

bool ItemSequence::remove(int index) {
    const pugi::xml_node item = at(index);
    // Returns false when no item exists at Index.
    return item && parent_.remove_child(item);
}

void ItemSequence::clear() {
    // Removes the first matching child until none is left.
    while (const pugi::xml_node item = parent_.child(tag_.c_str()))
        parent_.remove_child(item);
}

void TXMLString_List::Add(std::string_view value) {
    SetElementText(items_.append(), XmlSafeText(value));
}

bool TXMLString_List::Insert(int index, std::string_view value) {
    // A null node for an index outside 0 .. Count leaves the document unchanged and makes the
    // result false.
    const pugi::xml_node item = items_.insert(index);
    if (item) SetElementText(item, XmlSafeText(value));
    return bool(item);
}

std::optional<std::string> TXMLString_List::Items(int index) const {
    const pugi::xml_node item = items_.at(index);
    return item ? std::optional<std::string>(ElementText(item)) : std::nullopt;
}

}  // namespace tw::hardware
