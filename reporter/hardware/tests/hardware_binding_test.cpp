// The hardware document's binding: elements created on first access in that
// order, collections and lists, the format's names, and a document read back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "reporter/hardware/hardware_document.h"

namespace tw::hardware {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Text, comment and declaration nodes are skipped, and document order is kept, so tests can
// compare element order directly.
std::vector<std::string> childNames(const pugi::xml_node& node) {
    std::vector<std::string> names;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_element) names.emplace_back(child.name());
    }
    return names;
}

TEST(HardwareDocument, NewDocumentHoldsTheDeclarationAndAnEmptyRoot) {
    HardwareDocument document = Newhardware();
    // Text writes CRLF line ends and writes an empty root as a start and end tag, not a
    // self-closing one.
    EXPECT_EQ(document.Text(), "<?xml version=\"1.0\"?>\r\n<hardware></hardware>\r\n");
    document.AddFormatComment();
    // The format comment goes between the declaration and the root.
    EXPECT_EQ(document.Text(),
              "<?xml version=\"1.0\"?>\r\n<!--Orv hardware document format-->\r\n<hardware></hardware>\r\n");
}

TEST(HardwareDocument, AttributesStandInTheOrderTheyWereSet) {
    // A default-built document already has a hardware root, since Root is used here without
    // Newhardware.
    HardwareDocument document;
    TXMLHardwareType root = document.Root();
    root.SetAttribute("computername", "ann-laptop");
    root.SetAttribute("date", "3/5/2008");
    root.SetAttribute("User", "ann");
    // Setting an attribute that already exists replaces its value in place, so computername stays
    // first.
    root.SetAttribute("computername", "renamed");
    EXPECT_THAT(document.Text(),
                HasSubstr("<hardware computername=\"renamed\" date=\"3/5/2008\" User=\"ann\">"));
    EXPECT_EQ(root.GetAttribute("User"), "ann");
}

TEST(HardwareDocument, ReadingAMissingElementAppendsItEmptyAtTheEnd) {
    HardwareDocument document;
    TXMLHardwareType root = document.Root();
    root.ComputersHardware().Set("LastBoot", "x");
    // Reading has side effects: Count creates CPUs and Get creates BiosName, each appended after
    // what already exists.
    EXPECT_EQ(root.CPUs().Count(), 0);
    EXPECT_EQ(root.ComputersHardware().Get("BiosName"), "");
    EXPECT_THAT(childNames(root.Node()), ElementsAre("ComputersHardware", "CPUs"));
    EXPECT_THAT(childNames(root.ComputersHardware().Node()), ElementsAre("LastBoot", "BiosName"));
}

TEST(HardwareDocument, ElementsStandInTheOrderOfFirstAccessNotOfTheTable) {
    HardwareDocument document;
    TXMLCPUType cpu = document.Root().CPUs().Add();
    cpu.Set("CPUName", "a");
    cpu.Set("Socket", "b");
    // A second Set rewrites the existing element instead of adding another.
    cpu.Set("CPUName", "c");
    EXPECT_THAT(childNames(cpu.Node()), ElementsAre("CPUName", "Socket"));
    EXPECT_EQ(cpu.Get("CPUName"), "c");
}

TEST(HardwareDocument, WrapperCollectionsAddInsertAndIndex) {
    HardwareDocument document;
    TXMLCPUsType cpus = document.Root().CPUs();
    cpus.Add().Set("CPUName", "first");
    cpus.Add().Set("CPUName", "second");
    // Insert(0) puts a new CPU before "first"; Items returns something empty for an index out of
    // range.
    ASSERT_TRUE(cpus.Insert(0));
    cpus.Items(0)->Set("CPUName", "inserted");
    EXPECT_EQ(cpus.Count(), 3);
    EXPECT_THAT(childNames(cpus.Node()), ElementsAre("CPU", "CPU", "CPU"));
    EXPECT_EQ(cpus.Items(1)->Get("CPUName"), "first");
    EXPECT_EQ(cpus.Items(2)->Get("CPUName"), "second");
    EXPECT_FALSE(cpus.Items(3));
    EXPECT_FALSE(cpus.Items(-1));
    // With 3 items, Insert accepts 0 to 3 and 3 appends at the end, but 4 is refused.
    EXPECT_FALSE(cpus.Insert(4));
    ASSERT_TRUE(cpus.Insert(3));
    EXPECT_EQ(cpus.Count(), 4);
    EXPECT_TRUE(cpus.Delete(0));
    EXPECT_FALSE(cpus.Delete(9));
    // Deleting item 0 removes "inserted", so "first" moves back to index 0.
    EXPECT_EQ(cpus.Items(0)->Get("CPUName"), "first");
    cpus.Clear();
    EXPECT_EQ(cpus.Count(), 0);
}

TEST(HardwareDocument, RepeatedElementsStandDirectlyInTheirOwner) {
    HardwareDocument document;
    // A repeated member such as Partition has no wrapper element. Its items follow Storage's other
    // children directly.
    TXMLStorageType storage = document.Root().Storages().Add();
    storage.Set("Name", "disk");
    storage.CDRWProperties().Set("Read_CDR", "0");
    storage.Partition().Add().Set("Name", "sda1");
    storage.Partition().Add().Set("Name", "sda2");
    EXPECT_THAT(childNames(storage.Node()), ElementsAre("Name", "CDRWProperties", "Partition", "Partition"));
    EXPECT_EQ(storage.Partition().Count(), 2);
    EXPECT_EQ(storage.Partition().Items(1)->Get("Name"), "sda2");

    TXMLInternetType internet = document.Root().OperatingSystem().Internet();
    internet.Set("ConnectionType", "LAN");
    internet.ProxyServer().Add("http=proxy:3128");
    internet.ProxyServer().Add("ftp=proxy:21");
    // ProxyServer is a list of strings. With two entries, Insert(0) puts the new one in front, and
    // 5 is past the count of 3 that the list then has, so it is refused.
    ASSERT_TRUE(internet.ProxyServer().Insert(0, "https=proxy:3129"));
    EXPECT_FALSE(internet.ProxyServer().Insert(5, "x"));
    EXPECT_THAT(childNames(internet.Node()),
                ElementsAre("ConnectionType", "ProxyServer", "ProxyServer", "ProxyServer"));
    EXPECT_EQ(internet.ProxyServer().Items(0), "https=proxy:3129");
    EXPECT_EQ(internet.ProxyServer().Items(2), "ftp=proxy:21");
    // Three entries give valid indexes 0 to 2.
    EXPECT_FALSE(internet.ProxyServer().Items(3));

    TXMLASPI32Type aspi = document.Root().OperatingSystem().Engines().ASPI32();
    // Setting empty text still creates the element, which keeps ASPI ahead of ASPIAdaptor.
    aspi.Set("ASPI", "");
    aspi.ASPIAdaptor().Add().Set("LUN", "0");
    EXPECT_THAT(childNames(aspi.Node()), ElementsAre("ASPI", "ASPIAdaptor"));
    document.Root().OperatingSystem().Engines().DirectX().DirectXDriver().Add().Set("Typ", "display");
    document.Root().WindowsDevices().Add().HardwareID().Add("PCI\\VEN_8086");
    // The expected markup has no whitespace between nested elements, so Text adds no indentation
    // inside the root.
    EXPECT_THAT(document.Text(),
                HasSubstr("<DirectX><DirectXDriver><Typ>display</Typ></DirectXDriver></DirectX>"));
    EXPECT_THAT(document.Text(),
                HasSubstr("<WindowsDevice><HardwareID>PCI\\VEN_8086</HardwareID></WindowsDevice>"));
}

TEST(HardwareDocument, ReferenceElementsKeepTheFormatsSpellings) {
    HardwareDocument document;
    TXMLHardwareType root = document.Root();
    // Each spelling below is pinned exactly, so correcting a name in the element table would fail
    // this test.
    root.CPUs().Add().Set("HarwareID", "1");
    root.USBDevices().Add().Set("HardwareID", "2");
    root.PortSlots().Add().Set("typ", "USB");
    root.MACAdresses().Add().Set("Name", "eth0");
    root.OperatingSystem().Set("RegisteredOrganisation", "Harbour Clinic");
    root.OperatingSystem().Printers().Add().Set("Comments", "second floor");
    root.HotFixes().Add().Set("Comment", "none");
    TXMLPartitionType partition = root.Storages().Add().Partition().Add();
    // These are two distinct elements, and both are kept.
    partition.Set("PartitionNum", "Primary");
    partition.Set("PartitionNumber", "1");
    const std::string text = document.Text();
    for (const char* markup :
         {"<CPU><HarwareID>1</HarwareID></CPU>", "<USBDevice><HardwareID>2</HardwareID></USBDevice>",
          "<PortSlot><typ>USB</typ></PortSlot>",
          "<MACAdresses><MACAdress><Name>eth0</Name></MACAdress></MACAdresses>",
          "<RegisteredOrganisation>Harbour Clinic</RegisteredOrganisation>",
          "<Comments>second floor</Comments>", "<HotFix><Comment>none</Comment></HotFix>",
          "<PartitionNum>Primary</PartitionNum><PartitionNumber>1</PartitionNumber>"}) {
        EXPECT_THAT(text, HasSubstr(markup));
    }
}

TEST(HardwareDocument, IntegerElementsReadBackOrNameTheBadText) {
    HardwareDocument document;
    TXMLOperatingSystemType system = document.Root().OperatingSystem();
    system.SetInteger("NTBased", 0);
    EXPECT_EQ(system.GetInteger("NTBased"), 0);
    TXMLEnvironmentType environment = document.Root().EnvironmentVars().Add();
    // Negative values round-trip.
    environment.SetInteger("ENVID", -42);
    EXPECT_EQ(environment.GetInteger("ENVID"), -42);
    environment.Node().child("ENVID").text().set("4x");
    std::string error;
    // Text that is not a whole integer gives an empty result, and the error names both the element
    // and the offending text.
    EXPECT_FALSE(environment.GetInteger("ENVID", &error));
    EXPECT_THAT(error, HasSubstr("ENVID"));
    EXPECT_THAT(error, HasSubstr("4x"));
    // A missing ENVID is created empty, and empty text reads as no integer.
    EXPECT_FALSE(document.Root().EnvironmentVars().Add().GetInteger("ENVID"));
}

TEST(HardwareDocument, TextThatCannotStandInXmlIsReplacedAsItIsWritten) {
    struct Case {
        std::string written;
        std::string kept;
    };
    // Control characters other than tab and line ends become "_". Bytes outside a valid UTF-8
    // sequence each become one replacement character: two cut bytes give two, and three surrogate
    // bytes give three. Valid multi-byte sequences are kept as written.
    const Case cases[] = {
        {"plain", "plain"},
        // A reader takes every line end for a line feed, as XML asks.
        {"tab\there\r\nline", "tab\there\nline"},
        {std::string("nul\0bell\x07", 9), "nul_bell_"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"latin1 caf\xE9", "latin1 caf\xEF\xBF\xBD"},
        {"cut \xE2\x82", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"surrogate \xED\xA0\x80", "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        // A fresh document for each case keeps earlier cases from affecting later ones.
        HardwareDocument document;
        document.Root().CPUs().Add().Set("CPUName", c.written);
        // The attribute is written too, so a value that broke attribute markup would make Parse
        // fail at the assertion below.
        document.Root().SetAttribute("User", c.written);
        std::string error;
        std::optional<HardwareDocument> read = HardwareDocument::Parse(document.Text(), &error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(read->Root().CPUs().Items(0)->Get("CPUName"), c.kept);
    }
}

TEST(HardwareDocument, ASavedDocumentReadsBackThroughTheBinding) {
    HardwareDocument document;
    document.AddFormatComment();
    TXMLHardwareType root = document.Root();
    root.SetAttribute("computername", "ann-laptop");
    // Markup characters are escaped on writing and restored on reading.
    root.ComputersHardware().Display().Set("Adapter", "Intel <UHD> & co");
    root.CPUs().Add().Set("CPUName", "first");
    root.CPUs().Add().Set("CPUName", "second");
    TXMLStorageType storage = root.Storages().Add();
    // Text that already looks like an entity must come back as written, which shows it is escaped
    // once and decoded once.
    storage.Partition().Add().Set("Drive", "/media/a&amp;b");
    root.OperatingSystem().Internet().ProxyServer().Add("http=proxy:3128");
    root.OperatingSystem().SetInteger("NTBased", 0);

    const std::string file = std::filesystem::temp_directory_path() / "diag-hardware.drd";
    std::string error;
    ASSERT_TRUE(document.SaveToFile(file, &error)) << error;
    // The saved file must be readable and writable by its owner only, with no group or other bits.
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    std::optional<HardwareDocument> read = HardwareDocument::Load(file, &error);
    ASSERT_TRUE(read) << error;
    TXMLHardwareType readRoot = read->Root();
    EXPECT_EQ(readRoot.GetAttribute("computername"), "ann-laptop");
    EXPECT_EQ(readRoot.ComputersHardware().Display().Get("Adapter"), "Intel <UHD> & co");
    EXPECT_EQ(readRoot.CPUs().Count(), 2);
    EXPECT_EQ(readRoot.CPUs().Items(1)->Get("CPUName"), "second");
    EXPECT_EQ(readRoot.Storages().Items(0)->Partition().Items(0)->Get("Drive"), "/media/a&amp;b");
    EXPECT_EQ(readRoot.OperatingSystem().Internet().ProxyServer().Items(0), "http=proxy:3128");
    EXPECT_EQ(readRoot.OperatingSystem().GetInteger("NTBased"), 0);
    // Identical text shows that the format comment and the CRLF layout survive a round trip.
    EXPECT_EQ(read->Text(), document.Text());
}

TEST(HardwareDocument, ReadingRefusesWhatIsNotAHardwareDocument) {
    struct Case {
        std::string text;
        std::string reason;
    };
    const Case cases[] = {
        {"<?xml version=\"1.0\"?>\r\n<Root></Root>\r\n", "the root element is not hardware"},
        {"<hardware><CPUs></hardware>", "malformed"},
        {"", "no root element"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(HardwareDocument::Parse(c.text, &error));
        EXPECT_THAT(error, HasSubstr(c.reason)) << c.text;
    }
    std::string error;
    EXPECT_FALSE(HardwareDocument::Load("/nonexistent/diag-hardware.drd", &error));
    // The load error names the path that failed.
    EXPECT_THAT(error, HasSubstr("/nonexistent/diag-hardware.drd"));
}

TEST(HardwareDocument, AFailedSaveLeavesWhatWasThere) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "work";
    // A directory with content at the target path makes the save fail, and the check below shows
    // it is left untouched.
    std::filesystem::create_directories(folder / "diag-hardware.drd" / "inside");
    HardwareDocument document;
    std::string error;
    EXPECT_FALSE(document.SaveToFile(folder / "diag-hardware.drd", &error));
    EXPECT_THAT(error, HasSubstr("diag-hardware.drd"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "diag-hardware.drd" / "inside"));
    // No temporary file is left beside it.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    // A missing parent directory also makes the save fail.
    EXPECT_FALSE(document.SaveToFile((folder / "missing" / "diag-hardware.drd").string(), &error));
}

// The element table itself: 46 binding classes, the item types of the
// collections, and each type's members named once.
TEST(HardwareElements, TheTableDescribesEveryClassOnce) {
    std::set<std::string_view> classNames;
    int nodes = 0;
    for (const ElementType* type : elements::kAllTypes) {
        // Each class name may appear only once, and Node-kind types are counted for the total
        // checked at the end.
        EXPECT_TRUE(classNames.insert(type->className).second) << type->className;
        nodes += type->kind == TypeKind::Node;
        std::set<std::string_view> members;
        for (const Member& member : type->members) {
            EXPECT_TRUE(members.insert(member.name).second) << type->className << "." << member.name;
            // Text, Integer and Attribute members carry no type, and every other kind must have
            // one.
            const bool typed = member.kind != MemberKind::Text && member.kind != MemberKind::Integer &&
                               member.kind != MemberKind::Attribute;
            EXPECT_EQ(member.type != nullptr, typed) << type->className << "." << member.name;
            if (member.kind == MemberKind::Repeated) {
                // A repeated member's name must equal its item tag, because its items stand
                // directly in the owner under that name.
                EXPECT_EQ(member.type->itemTag, member.name);
            }
        }
        // Wrapper and List types hold items, so each needs an item type of Node kind.
        if (type->kind == TypeKind::Wrapper || type->kind == TypeKind::List) {
            ASSERT_NE(type->itemType, nullptr) << type->className;
            EXPECT_EQ(type->itemType->kind, TypeKind::Node);
        }
    }
    EXPECT_EQ(classNames.size(), 46u);
    // Of all the classes, 27 are of Node kind.
    EXPECT_EQ(nodes, 27);
}

}  // namespace
}  // namespace tw::hardware
