// The readers of the audit's sources: firmware tables, mounts, service listings,
// desktop settings, and what is kept out of the document.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "reporter/hardware/drive_facts.h"
#include "reporter/hardware/os_facts.h"
#include "reporter/hardware/secret_text.h"
#include "reporter/hardware/service_facts.h"
#include "reporter/hardware/smbios.h"
#include "reporter/hardware/tests/smbios_table_builder.h"

namespace tw::hardware {
namespace {

using ::testing::ElementsAre;
using testing::SmbiosTableBuilder;

TEST(SecretText, EnvironmentValuesThatLookSecretAreMasked) {
    const std::pair<std::string, std::string> cases[] = {
        {"GITHUB_TOKEN=ghp_abc==", "GITHUB_TOKEN=(MASKED)"},
        {"client_secret=s3cr3t", "client_secret=(MASKED)"},
        {"DB_PASSWORD=hunter2", "DB_PASSWORD=(MASKED)"},
        {"MYSQL_PWD_PASSWD=x", "MYSQL_PWD_PASSWD=(MASKED)"},
        {"SSH_AUTH_SOCK=/run/user/1000/keyring/ssh", "SSH_AUTH_SOCK=(MASKED)"},
        {"AWS_ACCESS_KEY_ID=AKIA", "AWS_ACCESS_KEY_ID=(MASKED)"},
        {"GOOGLE_APPLICATION_CREDENTIALS=/home/ann/key.json", "GOOGLE_APPLICATION_CREDENTIALS=(MASKED)"},
        {"XAUTHORITY=/home/ann/.Xauthority", "XAUTHORITY=(MASKED)"},
        // The value's own "=" signs do not move the name's end.
        {"API_TOKEN=a=b=c", "API_TOKEN=(MASKED)"},
        {"PATH=/usr/bin:/bin", "PATH=/usr/bin:/bin"},
        {"EMAIL=ann@example.org", "EMAIL=ann@example.org"},
        {"DATABASE_URL=postgres://ann:pw@db.example.lan/prod", "DATABASE_URL=postgres://db.example.lan/prod"},
        {"http_proxy=http://ann:pw@proxy:3128/", "http_proxy=http://proxy:3128/"},
        {"HTTPS_PROXY=ann:pw@proxy:3128", "HTTPS_PROXY=proxy:3128"},
        {"no_proxy=localhost,127.0.0.1", "no_proxy=localhost,127.0.0.1"},
        {"NOVALUE", "NOVALUE"},
    };
    for (const auto& [line, kept] : cases)
        EXPECT_EQ(SafeEnvironmentLine(line), kept) << line;
}

TEST(SecretText, AddressesLoseTheirCredentials) {
    const std::pair<std::string, std::string> cases[] = {
        {"smb://ann:secret@fileserver/laser", "smb://fileserver/laser"},
        {"ipp://printer.example.lan:631/ipp/print", "ipp://printer.example.lan:631/ipp/print"},
        {"socket://ann@10.0.0.5:9100", "socket://10.0.0.5:9100"},
        {"http://a:b@one/ and ftp://c:d@two/x", "http://one/ and ftp://two/x"},
        {"http://host/path@not-userinfo", "http://host/path@not-userinfo"},
        {"usb://Maker/Model?serial=1", "usb://Maker/Model?serial=1"},
        {"", ""},
    };
    for (const auto& [address, stripped] : cases)
        EXPECT_EQ(StripUrlCredentials(address), stripped) << address;
    EXPECT_EQ(StripProxyCredentials("ann:pw@proxy:8080"), "proxy:8080");
    EXPECT_EQ(StripProxyCredentials("proxy:8080"), "proxy:8080");
}

TEST(SmbiosTables, RecordsAreReadWithTheirStrings) {
    SmbiosTableBuilder builder;
    builder.add(0, {1, 2, 0, 0xE0, 3, 0, 0x80, 0, 0, 0, 0, 0, 0, 0}, {"Vendor", "1.0"})
        .add(4, SmbiosTableBuilder::processor(0x8C, 100, 3600, 0x31),
             {"CPU 1 ", "Harbour", "Quay 9", "AT-1", "PN-1"})
        .add(17, SmbiosTableBuilder::memoryDevice(0x7FFF, 65536, 0x09, 0x1A, 0xFFFF, 4800),
             {"DIMM A", "BANK 0", "Maker", "S1", "AT", "PN"})
        .add(17, SmbiosTableBuilder::memoryDevice(0x8000 | 512, 0, 0x40, 0x22, 2666, 0), {"DIMM B", "BANK 1"})
        .add(8, SmbiosTableBuilder::port(0x00, 0x12, 0x10), {"J1", "USB 1"})
        .end();
    const SmbiosTables tables = ParseSmbiosTables(builder.table());
    ASSERT_EQ(tables.processors.size(), 1u);
    const SmbiosProcessor& processor = tables.processors[0];
    EXPECT_EQ(processor.socket, "CPU 1");
    EXPECT_EQ(processor.manufacturer, "Harbour");
    EXPECT_EQ(processor.version, "Quay 9");
    EXPECT_EQ(processor.voltage, 1.2);
    EXPECT_EQ(processor.externalClock, 100);
    EXPECT_EQ(processor.currentSpeed, 3600);
    EXPECT_EQ(processor.upgrade, 0x31);
    EXPECT_EQ(processor.assetTag, "AT-1");
    EXPECT_EQ(processor.partNumber, "PN-1");

    ASSERT_EQ(tables.memoryDevices.size(), 2u);
    EXPECT_EQ(tables.memoryDevices[0].sizeInMegabytes, "65536");
    EXPECT_EQ(tables.memoryDevices[0].speed, 4800u);
    EXPECT_EQ(tables.memoryDevices[0].deviceLocator, "DIMM A");
    EXPECT_EQ(tables.memoryDevices[0].partNumber, "PN");
    EXPECT_EQ(tables.memoryDevices[0].totalWidth, 64);
    EXPECT_EQ(tables.memoryDevices[1].sizeInMegabytes, "0.5");
    EXPECT_EQ(tables.memoryDevices[1].speed, 2666u);
    EXPECT_EQ(tables.memoryDevices[1].formFactor, 0x40);
    // A string number past the record's strings gives no text.
    EXPECT_EQ(tables.memoryDevices[1].manufacturer, "");

    ASSERT_EQ(tables.ports.size(), 1u);
    EXPECT_EQ(tables.ports[0].internalDesignator, "J1");
    EXPECT_EQ(tables.ports[0].externalDesignator, "USB 1");
    EXPECT_EQ(tables.ports[0].externalConnector, 0x12);
    EXPECT_EQ(tables.ports[0].portType, 0x10);
}

TEST(SmbiosTables, BrokenTablesAreReadAsFarAsTheyHold) {
    SmbiosTableBuilder whole;
    whole.add(4, SmbiosTableBuilder::processor(0x02, 0, 0, 1), {"A", "B", "C"})
        .add(8, SmbiosTableBuilder::port(1, 2, 3), {"J1", "J2"});
    const std::string table = whole.table();
    struct Case {
        std::string table;
        size_t processors;
        size_t ports;
    };
    const Case cases[] = {
        {table, 1, 1},
        {table.substr(0, table.size() - 1), 1, 0},           // the last record's strings never end
        {table.substr(0, 10), 0, 0},                         // a record cut short
        {std::string("\x04\x02\x00\x00\x00\x00", 6), 0, 0},  // a length below the header's
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        const SmbiosTables tables = ParseSmbiosTables(c.table);
        EXPECT_EQ(tables.processors.size(), c.processors) << c.table.size();
        EXPECT_EQ(tables.ports.size(), c.ports) << c.table.size();
    }
    // A short processor record (SMBIOS 2.0) has no upgrade, asset tag or part number.
    SmbiosTableBuilder old;
    std::vector<uint8_t> formatted = SmbiosTableBuilder::processor(0x02, 66, 233, 4);
    formatted.resize(0x1A - 4 - 1);
    old.add(4, formatted, {"Socket 7", "Old", "P5"});
    const SmbiosTables tables = ParseSmbiosTables(old.table());
    ASSERT_EQ(tables.processors.size(), 1u);
    EXPECT_EQ(tables.processors[0].voltage, 3.3);
    EXPECT_EQ(tables.processors[0].upgrade, 0);
    EXPECT_EQ(tables.processors[0].currentSpeed, 233);
}

TEST(Mounts, MountInfoLinesAndTheDrivesAmongThem) {
    const std::string text =
        "21 27 0:20 / /proc rw,relatime - proc proc rw\n"
        "27 1 8:2 / / rw,relatime - ext4 /dev/sda2 rw,errors=remount-ro\n"
        "28 27 8:17 / /media/ann/My\\040Disk rw shared:5 - exfat /dev/sdb1 rw\n"
        "29 27 7:0 / /snap/core/1 ro - squashfs /dev/loop0 ro\n"
        "30 27 0:40 / /mnt/share rw - cifs //server/team rw\n"
        "31 27 8:3 / /mnt/share rw - ext4 /dev/sda3 rw\n"
        "32 27 8:2 /home /srv/home rw - ext4 /dev/sda2 rw\n"
        "broken line\n";
    const std::vector<MountEntry> mounts = ParseMountInfo(text);
    ASSERT_EQ(mounts.size(), 7u);
    EXPECT_EQ(mounts[2].mountPoint, "/media/ann/My Disk");
    EXPECT_EQ(mounts[2].fileSystem, "exfat");
    EXPECT_EQ(mounts[2].source, "/dev/sdb1");
    EXPECT_EQ(mounts[1].major, 8u);
    EXPECT_EQ(mounts[1].minor, 2u);
    std::vector<std::string> points;
    for (const MountEntry& mount : DriveMounts(mounts))
        points.push_back(mount.mountPoint + " " + mount.fileSystem);
    // The second mount over /mnt/share hides the first; /srv/home shows a folder of /.
    EXPECT_THAT(points, ElementsAre("/ ext4", "/media/ann/My Disk exfat", "/mnt/share ext4"));

    // Subvolumes of one btrfs volume are drives of their own.
    const std::vector<MountEntry> subvolumes = ParseMountInfo(
        "27 1 0:32 /@ / rw - btrfs /dev/nvme0n1p2 rw,subvol=/@\n"
        "28 27 0:32 /@home /home rw - btrfs /dev/nvme0n1p2 rw,subvol=/@home\n"
        "29 27 0:32 /@home/ann/shared /srv/shared rw - btrfs /dev/nvme0n1p2 rw,subvol=/@home\n");
    points.clear();
    for (const MountEntry& mount : DriveMounts(subvolumes))
        points.push_back(mount.mountPoint);
    EXPECT_THAT(points, ElementsAre("/", "/home"));
}

TEST(Mounts, FileSystemFlagsFollowTheFileSystemAndItsOptions) {
    const auto flagsOf = [](std::string fileSystem, std::string options, std::string superOptions) {
        MountEntry mount;
        mount.fileSystem = std::move(fileSystem);
        mount.options = std::move(options);
        mount.superOptions = std::move(superOptions);
        return FileFlagsToInt(FileSystemFlags(mount));
    };
    EXPECT_EQ(flagsOf("ext4", "rw", "rw"), 2 + 4 + 128 + 2048);
    EXPECT_EQ(flagsOf("ext4", "rw", "rw,acl,usrquota"), 2 + 4 + 16 + 128 + 2048 + 4096);
    EXPECT_EQ(flagsOf("btrfs", "rw", "rw,compress=zstd:3"), 2 + 4 + 16 + 32 + 128 + 2048);
    EXPECT_EQ(flagsOf("vfat", "rw", "rw"), 2 + 8 + 128);
    EXPECT_EQ(flagsOf("proc", "rw", "rw"), 0);
    // An option that merely begins like one is not it.
    EXPECT_EQ(flagsOf("ext4", "rw", "rw,quotaless"), 2 + 4 + 128 + 2048);
}

TEST(Services, StateAndStartCodes) {
    const std::pair<std::string, int> states[] = {{"active", 16},
                                                  {"reloading", 16},
                                                  {"activating", 4},
                                                  {"deactivating", 8},
                                                  {"inactive", 2},
                                                  {"failed", 2},
                                                  {"", 2}};
    for (const auto& [state, code] : states)
        EXPECT_EQ(ServiceStatusCode(state), code) << state;
    const std::pair<std::string, int> starts[] = {{"enabled", 8},   {"enabled-runtime", 8}, {"static", 16},
                                                  {"disabled", 16}, {"indirect", 16},       {"masked", 32},
                                                  {"", 16}};
    for (const auto& [state, code] : starts)
        EXPECT_EQ(ServiceStartCode(state), code) << state;
}

TEST(Services, ListingsOfSystemctlMakeOneEntryPerUnit) {
    const std::string units =
        "cups.service                 loaded active   running CUPS Scheduler\n"
        "\xE2\x97\x8F nfs.service     loaded failed   failed  NFS server and services\n"
        "getty@tty1.service           loaded active   running Getty on tty1\n"
        "cups.socket                  loaded active   running CUPS Scheduler\n"
        "dbus.service loaded activating start D-Bus\n";
    const std::string files =
        "cups.service      enabled  enabled\n"
        "getty@.service    enabled  enabled\n"
        "nfs.service       disabled enabled\n"
        "rescue.service    static   -\n"
        "bluetooth.service masked   enabled\n";
    const std::vector<ServiceFacts> services = ServiceFactsOf(ParseServiceUnits(units, files));
    std::vector<std::string> rows;
    for (const ServiceFacts& service : services)
        rows.push_back(service.displayName + "|" + std::to_string(service.status) + "|" +
                       std::to_string(service.startUp));
    EXPECT_THAT(rows, ElementsAre("bluetooth|2|32", "CUPS Scheduler|16|8", "D-Bus|4|16",
                                  "Getty on tty1|16|16", "NFS server and services|2|16", "rescue|2|16"));
}

TEST(DesktopSettings, DefaultApplicationsFoldersProxiesAndLocales) {
    const std::string mimeApps =
        "[Added Associations]\nx-scheme-handler/http=chromium.desktop;\n"
        "[Default Applications]\nx-scheme-handler/http=firefox-esr.desktop;chromium.desktop;\n"
        "x-scheme-handler/mailto = thunderbird.desktop\n";
    EXPECT_EQ(DefaultApplication(mimeApps, "http"), "firefox-esr");
    EXPECT_EQ(DefaultApplication(mimeApps, "mailto"), "thunderbird");
    EXPECT_EQ(DefaultApplication(mimeApps, "ftp"), "");

    const std::string userDirs =
        "# "
        "comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PUBLICSHARE_DIR=\"/srv/"
        "public\"\nXDG_MUSIC_DIR=\"$HOME/\"\n";
    EXPECT_THAT(UserDirectoryLines(userDirs, "/home/ann"),
                ElementsAre("Desktop=/home/ann/Desktop", "Music=/home/ann/", "Public=/srv/public"));

    const std::vector<std::string> environment{"HTTP_PROXY=http://ann:pw@proxy:3128",
                                               "http_proxy=http://other:1", "all_proxy=socks5://proxy:1080",
                                               "no_proxy=localhost", "ftp_proxy="};
    EXPECT_THAT(ProxyServers(environment), ElementsAre("http=http://other:1", "all=socks5://proxy:1080"));

    const std::pair<std::string, std::pair<std::string, std::string>> locales[] = {
        {"de_DE.UTF-8", {"DE", "de"}},
        {"en_GB@euro", {"GB", "en"}},
        {"nl", {"", "nl"}},
        {"C.UTF-8", {"", ""}},
        {"", {"", ""}}};
    for (const auto& [name, parts] : locales) {
        const HardwareSources::LocaleNames names = LocaleNamesFromName(name);
        EXPECT_EQ(names.countryAbbreviation, parts.first) << name;
        EXPECT_EQ(names.languageAbbreviation, parts.second) << name;
    }
}

}  // namespace
}  // namespace tw::hardware
