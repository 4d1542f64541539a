// How the audit writes values: durations in words, filters, escapes, flags and
// the names of codes.
#include "reporter/hardware/audit_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "reporter/core/filter_key_chars.h"
#include "reporter/hardware/machine_facts.h"
#include "reporter/hardware/smbios.h"
#include "reporter/hardware/storage_facts.h"
#include "reporter/hardware/usb_facts.h"

namespace tw::hardware {
namespace {

TEST(AuditText, DurationsInWords) {
    constexpr int64_t kDay = 86400;
    const std::pair<int64_t, std::string> cases[] = {
        {93784, "1 Day, 2 Hours, 3 Minutes, 4 Seconds."},
        {0, "0 Seconds."},
        {1, "1 Second."},
        {59, "59 Seconds."},
        {60, "1 Minute, 0 Seconds."},
        {3661, "1 Hour, 1 Minute, 1 Second."},
        {8 * kDay, "1 Week, 1 Day, 0 Hours, 0 Minutes, 0 Seconds."},
        {31 * kDay + 7, "1 Month, 0 Weeks, 0 Days, 0 Hours, 0 Minutes, 7 Seconds."},
        // A year of 365.5 days, so 365 days are still months.
        {365 * kDay, "11 Months, 3 Weeks, 3 Days, 0 Hours, 0 Minutes, 0 Seconds."},
        {365 * kDay + kDay / 2, "1 Year, 0 Months, 0 Weeks, 0 Days, 0 Hours, 0 Minutes, 0 Seconds."},
        {200 * (365 * kDay + kDay / 2) + 2,
         "2 Centuries, 0 Years, 0 Months, 0 Weeks, 0 Days, 0 Hours, 0 Minutes, 2 Seconds."},
        {-5, "0 Seconds."},
    };
    for (const auto& [seconds, words] : cases)
        EXPECT_EQ(DurationInWords(seconds), words) << seconds;
}

// The environment's filter is the key filter that keeps "=".
TEST(AuditText, FiltersKeepUpperCaseLettersDigitsAndAFewMarks) {
    struct Case {
        std::string text;
        std::string key;
        std::string env;
    };
    const Case cases[] = {
        {"Intel(R) Core_2", "INTEL(R) CORE2", "INTEL(R) CORE2"},
        {"Path=C:\\Windows", "PATHCWINDOWS", "PATH=CWINDOWS"},
        {"A=B=C", "ABC", "A=B=C"},
        {"", "", ""},
        {"a-b.c/d&e f", "A-B.C/D&E F", "A-B.C/D&E F"},
        {"caf\xC3\xA9 #1!", "CAF 1", "CAF 1"},
        {"=x==", "X", "=X=="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FilterKeyChars(c.text), c.key) << c.text;
        EXPECT_EQ(FilterEnvChars(c.text), c.env) << c.text;
    }
}

TEST(AuditText, XmlEscape) {
    const std::pair<std::string, std::string> cases[] = {
        {"a&b", "a&amp;b"},
        {"a\r\nb", "ab"},
        {"\xC3\xA9\xC3\xA9", "&#233;&#233;"},
        {"a\tb", "a_b"},
        {"  \t/media/x \n", "/media/x"},
        {"<\"it's\">", "&lt;&quot;it&apos;s&quot;&gt;"},
        {"\xE2\x82\xAC", "&#8364;"},
        {"\xE9t\xE9", "&#233;t&#233;"},
        {"", ""},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(XmlEscape(text), escaped) << text;
}

TEST(AuditText, FlagsCommaTextAndLines) {
    EXPECT_EQ(FlagText(true), "1");
    EXPECT_EQ(FlagText(false), "0");

    const std::pair<std::vector<std::string>, std::string> lists[] = {
        {{}, ""},
        {{"192.168.1.2"}, "192.168.1.2"},
        {{"10.0.0.1", "fe80::1"}, "10.0.0.1,fe80::1"},
        {{"a b", "c,d", "say \"hi\"", ""}, "\"a b\",\"c,d\",\"say \"\"hi\"\"\",\"\""},
    };
    for (const auto& [items, text] : lists)
        EXPECT_EQ(CommaText(items), text);

    const std::pair<std::string, std::pair<std::string, std::string>> lines[] = {
        {"PATH=CWINDOWS", {"PATH", "CWINDOWS"}},
        {"A=B=C", {"A=B", "C"}},
        {"no equals sign", {"no equals sign", ""}},
        {"EMPTY=", {"EMPTY", ""}},
    };
    for (const auto& [line, parts] : lines)
        EXPECT_EQ(NameAndValue(line), parts) << line;
}

TEST(AuditText, FileFlagsDoubleByTheirPosition) {
    using F = FileSystemFlag;
    const std::pair<std::vector<FileSystemFlag>, int> cases[] = {
        {{F::CasePreservedNames, F::CaseSensitiveSearch, F::UnicodeOnDisk, F::PersistentAcls}, 30},
        {{}, 0},
        {{F::VolumeQuotas}, 4096},
        {{F::LongFileNames, F::SparseFiles}, 128 + 2048},
    };
    for (const auto& [flags, sum] : cases)
        EXPECT_EQ(FileFlagsToInt(flags), sum);
}

TEST(AuditText, CodesWithoutANameAreWrittenAsUnknown) {
    EXPECT_EQ(ProcessorUpgradeName(0x31), "Socket AM4");
    EXPECT_EQ(ProcessorUpgradeName(0xF0), "Unknown(240)");
    EXPECT_EQ(MemoryTypeName(0x1A), "DDR4");
    EXPECT_EQ(MemoryTypeName(0x15), "Unknown(21)");
    EXPECT_EQ(MemoryFormFactorName(0x0D), "SODIMM");
    EXPECT_EQ(MemoryFormFactorName(0x40), "Unknown(64)");
    EXPECT_EQ(MemoryTypeDetailNames(0x0080 | 0x4000), "Synchronous, Unbuffered (Unregistered)");
    EXPECT_EQ(MemoryTypeDetailNames(0x0001), "");
    EXPECT_EQ(ConnectorTypeName(0x0B), "RJ-45");
    EXPECT_EQ(ConnectorTypeName(0xFF), "Other");
    EXPECT_EQ(ConnectorTypeName(0x60), "Unknown(96)");
    EXPECT_EQ(PortTypeName(0x10), "USB");
    EXPECT_EQ(PortTypeName(0xA1), "8251 FIFO Compatible");
    EXPECT_EQ(UsbClassName(0x08), "Mass Storage");
    EXPECT_EQ(UsbClassName(0x42), "Unknown(66)");
    EXPECT_EQ(PartitionTypeName("0x83"), "Linux");
    EXPECT_EQ(PartitionTypeName("0x07"), "HPFS/NTFS/exFAT");
    EXPECT_EQ(PartitionTypeName("C12A7328-F81F-11D2-BA4B-00A0C93EC93B"), "EFI System");
    EXPECT_EQ(PartitionTypeName("0x9a"), "");
}

TEST(AuditText, MemorySizesInMegabytes) {
    struct Case {
        uint16_t size;
        uint32_t extended;
        std::string megabytes;
    };
    const Case cases[] = {
        {0x2000, 0, "8192"},
        {0x7FFF, 65536, "65536"},
        // The top bit of the extended size is reserved.
        {0x7FFF, 0x80000000u | 32768, "32768"},
        {0x8000 | 512, 0, "0.5"},
        {0x8000 | 1024, 0, "1"},
        {0x8000 | 1536, 0, "1.5"},
        {0x8000 | 100, 0, "0.09765625"},
        {0xFFFF, 0, ""},
        {0, 0, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MemorySizeInMegabytes(c.size, c.extended), c.megabytes) << std::hex << c.size;
}

TEST(AuditText, FirmwareDatesAreMonthFirst) {
    const std::pair<std::string, std::optional<TDateTime>> cases[] = {
        {"03/04/2019", TryEncodeDate(2019, 3, 4)},
        {"12/31/99", TryEncodeDate(1999, 12, 31)},
        {"01/02/05", TryEncodeDate(2005, 1, 2)},
        {"13/01/2019", std::nullopt},
        {"02/30/2019", std::nullopt},
        {"2019-03-04", std::nullopt},
        {"03/04/2019/1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, date] : cases)
        EXPECT_EQ(ParseFirmwareDate(text), date) << text;
}

}  // namespace
}  // namespace tw::hardware
