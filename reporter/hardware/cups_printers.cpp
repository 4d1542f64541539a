#include <cups/cups.h>

#include <memory>

#include "reporter/hardware/system_queries.h"

namespace tw::hardware {
namespace {

// The local server answers at once or not at all.
constexpr int kConnectTimeoutMs = 3000;

struct HttpClose {
    void operator()(http_t* http) const { httpClose(http); }
};
struct IppDelete {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};

std::string text(ipp_attribute_t* attribute) {
    const char* value = ippGetString(attribute, 0, nullptr);
    return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

std::optional<PrinterList> QueryCupsPrinters() {
    // A plain request rather than cupsGetDests, which would also browse the
    // network for printers and take its time doing so.
    const std::unique_ptr<http_t, HttpClose> http(httpConnect2(
        cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectTimeoutMs, nullptr));
    if (!http) return std::nullopt;
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    static const char* const kAttributes[] = {"printer-name", "printer-make-and-model",
                                              "device-uri",   "printer-location",
                                              "printer-info", "printer-is-shared"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(kAttributes)), nullptr, kAttributes);
    const std::unique_ptr<ipp_t, IppDelete> response(cupsDoRequest(http.get(), request, "/"));
    if (!response) return std::nullopt;

    PrinterList list;
    PrinterRecord printer;
    const auto finish = [&] {
        if (!printer.name.empty()) list.printers.push_back(printer);
        printer = {};
    };
    for (ipp_attribute_t* attribute = ippFirstAttribute(response.get()); attribute != nullptr;
         attribute = ippNextAttribute(response.get())) {
        const char* name = ippGetName(attribute);
        // A nameless attribute separates one printer's group from the next.
        if (name == nullptr) {
            finish();
            continue;
        }
        const std::string_view key = name;
        if (key == "printer-name") printer.name = text(attribute);
        if (key == "printer-make-and-model") printer.driver = text(attribute);
        if (key == "device-uri") printer.deviceUri = text(attribute);
        if (key == "printer-location") printer.location = text(attribute);
        if (key == "printer-info") printer.comment = text(attribute);
        if (key == "printer-is-shared") printer.shared = ippGetBoolean(attribute, 0) != 0;
    }
    finish();

    // The user's own default (lpoptions, $PRINTER) before the server's.
    if (cups_dest_t* destination = cupsGetNamedDest(http.get(), nullptr, nullptr)) {
        list.defaultPrinter = destination->name;
        cupsFreeDests(1, destination);
    }
    return list;
}

}  // namespace tw::hardware
