/*
 * Tests EncodeSoapText and DecodeSoapText, alone and inside BuildSoapRequest and
 * ParseSoapEnvelope. Every byte string must encode to well-formed UTF-8 an XML 1.0 document may
 * hold and decode back byte for byte. That covers control bytes, NUL, Windows-1252 and broken
 * UTF-8, text already holding the encoder's own escape characters, and 2000 random strings. Valid
 * text must pass unchanged, and a carriage return must be written as a character reference.
 */
#include "reporter/core/soap_text.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <random>

#include "reporter/core/soap_envelope.h"

namespace tw {
namespace {

// True when Text is UTF-8 of characters an XML 1.0 document may hold.
bool xmlSafe(const std::string& text) {
    // First a byte scan rejects C0 controls other than tab, LF and CR, and the UTF-8 forms of
    // U+FFFE and U+FFFF. Then the text, wrapped in an element, must parse with pugixml.
    pugi::xml_document document;
    const std::string xml = "<a>" + text + "</a>";
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
        if (c == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
            static_cast<unsigned char>(text[i + 2]) >= 0xBE)
            return false;  // U+FFFE, U+FFFF
    }
    return document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8) &&
           document.child("a").text().get() != nullptr;
}

bool validUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Sequence length from the lead byte: below 0x80 is 1, 0xC2–0xDF is 2, 0xE0–0xEF is 3 and
        // 0xF0 and above is 4. Continuation bytes and the overlong leads 0xC0 and 0xC1 give 0, so
        // "\xC0\xAF" fails here.
        const size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        // A cut sequence such as "\xE2\x82" needs 3 bytes but has 2 and fails.
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            // Each byte after the lead must be of the form 10xxxxxx.
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

// The trip a text makes: into a request envelope, out of it at the other end.
std::string throughAnEnvelope(const std::string& bytes) {
    // BuildSoapRequest encodes the field and ParseSoapEnvelope decodes it, so this is the full
    // path a report takes.
    const std::string xml = BuildSoapRequest("urn:t", "ReportDiagnostics", {{"Report", bytes}});
    std::string error;
    const auto message = ParseSoapEnvelope(xml, &error);
    // A parse failure or a field count other than one yields a marker holding the parser's error,
    // which the failing comparison then prints.
    if (!message || message->fields.size() != 1) return "<lost: " + error + ">";
    return message->fields[0].value;
}

TEST(SoapText, EveryKindOfLogTextSurvivesTheTrip) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string allControls;
    for (int c = 0; c < 0x20; ++c)
        allControls.push_back(static_cast<char>(c));
    // The NUL case uses the length constructor, since the literal would otherwise end at the NUL.
    const Case cases[] = {
        {"plain text", "Report Date=01/02/24"},
        {"CR LF line ends", "first\r\nsecond\r\n\r\nthird\r"},
        {"lone CR and LF", "a\rb\nc"},
        {"every control byte", allControls},
        {"a NUL inside", std::string("before\0after", 12)},
        {"markup characters", "<tag attr=\"x\">&amp; ' ]]> </tag>"},
        {"UTF-8 text", "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"a Windows-1252 log line", "Caf\xE9 \x80 \x93quoted\x94"},
        {"a cut multi-byte character", "\xE2\x82"},
        {"an overlong slash", "\xC0\xAF"},
        {"an encoded surrogate", "\xED\xA0\x80"},
        {"bytes that never start UTF-8", "\xF5\xF8\xFE\xFF"},
        {"U+FFFE and U+FFFF", "\xEF\xBF\xBE\xEF\xBF\xBF"},
        {"the escape range itself", "\xEF\x9C\x80 \xEF\x9F\xBF \xEF\x9C\xA9"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        const std::string encoded = EncodeSoapText(c.bytes);
        // All four checks run for every case: valid UTF-8, fit for XML, a direct round trip and a
        // round trip through an envelope.
        EXPECT_TRUE(validUtf8(encoded)) << c.what;
        EXPECT_TRUE(xmlSafe(encoded)) << c.what;
        EXPECT_EQ(DecodeSoapText(encoded), c.bytes) << c.what;
        EXPECT_EQ(throughAnEnvelope(c.bytes), c.bytes) << c.what;
    }
}

TEST(SoapText, ValidTextTravelsUnchanged) {
    // The service reads readable reports as they are; only what XML cannot hold changes.
    const std::string text = "Notes=line\ttab \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    // Tab and well-formed multi-byte characters need no escaping, so the encoder returns the input
    // as it is.
    EXPECT_EQ(EncodeSoapText(text), text);
}

TEST(SoapText, CarriageReturnsAreWrittenAsReferences) {
    // An XML reader turns a raw CR LF into LF; a reference keeps the CR.
    const std::string xml = BuildSoapRequest("urn:t", "Op", {{"Text", "a\r\nb"}});
    // The CR before the LF is written as &#13; while the LF stays raw, and no raw CR is left
    // anywhere in the request.
    EXPECT_NE(xml.find("<Text>a&#13;\nb</Text>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find('\r'), std::string::npos);
}

TEST(SoapText, RandomBytesSurviveTheTrip) {
    // A fixed seed makes every run test the same 2000 strings of 0 to 64 bytes, so a failing round
    // can be reproduced.
    std::mt19937 random(1321);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 64);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        for (int n = length(random); n > 0; --n)
            bytes.push_back(static_cast<char>(byte(random)));
        // ASSERT stops at the first failing round and names it.
        ASSERT_EQ(throughAnEnvelope(bytes), bytes) << "round " << round;
    }
}

}  // namespace
}  // namespace tw
