/*
 * Checks GetRegisteredOrganization, which reads the organisation and owner values from the local
 * machine hive. machineHive writes a hive file holding the given values and points the
 * LocalMachine root at it. Each test clears that override at its end, so later tests see the
 * normal hive.
 */
#include "lib/registered_organization.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/hive_document.h"
#include "platform/hive_store.h"
#include "platform/special_folders.h"

namespace tw {
namespace {

// The machine hive holding these values under the installation's Windows NT key.
void machineHive(const std::string& values) {
    const std::string machine = platform::tempFolder() + "/machine.reg";
    std::ofstream(machine) << platform::HiveDocument::kHeader
                           << "\n[SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion]\n"
                           << values;
    // The override must be in place before the lookup. Passing an empty path later removes it.
    platform::overrideHiveFile(platform::HiveRoot::LocalMachine, machine);
}

TEST(GetRegisteredOrganization, TakesTheOrganisationThenTheOwnerThenTheDefault) {
    struct Case {
        const char* values;
        const char* expected;
    };
    // An empty organisation counts as missing, so the owner is taken. With neither value present,
    // the caller's default is returned.
    const Case cases[] = {
        {"\"RegisteredOrganization\"=\"Harbour Clinic\"\n\"RegisteredOwner\"=\"Ann\"\n", "Harbour Clinic"},
        {"\"RegisteredOrganization\"=\"\"\n\"RegisteredOwner\"=\"Ann\"\n", "Ann"},
        {"\"RegisteredOwner\"=\"Ann\"\n", "Ann"},
        {"", "fallback"},
    };
    for (const Case& c : cases) {
        machineHive(c.values);
        EXPECT_EQ(GetRegisteredOrganization("fallback"), c.expected) << c.values;
    }
    platform::overrideHiveFile(platform::HiveRoot::LocalMachine, {});
}

TEST(GetRegisteredOrganization, WithoutAMachineHiveGivesTheDefault) {
    platform::overrideHiveFile(platform::HiveRoot::LocalMachine, platform::tempFolder() + "/missing.reg");
    // With no argument, the default is an empty string.
    EXPECT_EQ(GetRegisteredOrganization(), "");
    EXPECT_EQ(GetRegisteredOrganization("Tidewell user"), "Tidewell user");
    platform::overrideHiveFile(platform::HiveRoot::LocalMachine, {});
}

}  // namespace
}  // namespace tw
