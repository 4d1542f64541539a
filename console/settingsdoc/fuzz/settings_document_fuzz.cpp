// Feeds arbitrary bytes as a stored settings document through what a page's save
// does with it: every control's lookup, the merge and the upload record. Whatever
// the merge gives back must parse again: that is the text the save writes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <pugixml.hpp>
#include <string_view>

#include "console/settingsdoc/settings_merge.h"
#include "console/settingsdoc/settings_save.h"
#include "console/settingsdoc/xml_value.h"
#include "lib/xml_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view stored(reinterpret_cast<const char*>(data), size);
    for (const char* name : {"MPCycleLength", "DescExAudibly", "MPPermissions", "root", ""})
        (void)tw::ExtractXMLValue(name, name, stored);
    (void)tw::ExtractMemberValue(stored, "Wrist");

    const std::vector<std::string> fragments{
        tw::XmlElementText("MPQuotesFile", "a & <b> " + std::string(stored.substr(0, 16))),
        "<Exercises><Wrist>-1</Wrist></Exercises>"};
    const std::optional<std::string> merged =
        tw::MergeSettings(tw::GatheredDocument(fragments), stored, "fuzz");
    if (!merged) return 0;
    pugi::xml_document reread;
    if (!tw::ParseXmlText(reread, *merged, "merged", nullptr)) std::abort();
    if (!tw::UploadRecordText({"user", "host", "20240101_000000", ""}, *merged)) std::abort();
    return 0;
}
