/*
 * Describes the hardware document's format as compile-time data. Each ElementType records its kind
 * and either its ordered members or, for collections, the tag and type of its items. Each Member
 * names a text value or an attribute, or points at a nested type. The types form a tree rooted at
 * kHardware and linked through Child, Collection, Repeated and TextList members, so following
 * members from kHardware reaches the whole format. kAllTypes lists the same objects flat for code
 * that needs every type at once, and the two string constants fix the root tag and the comment the
 * document code writes.
 */
#pragma once

#include <span>
#include <string_view>

// The hardware audit document element by element: for every element type its
// binding class, what kind of node it is and its members in their declared order.
// This one description drives the binding (hardware_binding.h): accessors take
// member names checked against it at compile time, and every element is created on
// first access. The names are the format's own, misspellings included (HarwareID
// beside HardwareID, MACAdresses, typ, RegisteredOrganisation, PartitionNum).
namespace tw::hardware {

// HardwareDocument's constructor creates the root under this name, and Parse compares a loaded
// root's name with it exactly. A file whose root is spelled Hardware, with a capital H, is
// refused.
inline constexpr std::string_view kRootElement = "hardware";
// AddFormatComment writes this text as an XML comment between the declaration and the root. Parse
// does not look for it, so documents without the comment still load.
inline constexpr std::string_view kDocumentComment = "Orv hardware document format";

// Sets how a type's element appears in XML and which ElementType fields matter. In the tables
// below, each Child member points at a Node type, each Collection member at a Wrapper, each
// Repeated member at a List and each TextList member at the TextList type.
enum class TypeKind {
    // For example TXMLCPUType: one <CPU> element whose members appear as child elements such as
    // <Socket> and <Voltage>.
    Node,      // an element with named members
    // For example TXMLCPUsType: a <CPUs> element, named by the owning member, that holds <CPU>
    // items named by itemTag.
    Wrapper,   // an element holding only its repeated items
    // For example, the Partition items of a Storage sit beside its StorageID and Name children
    // with no enclosing element, so the List type has no element of its own.
    List,      // repeated item elements standing directly in their owner
    // For example, ProxyServer values repeat as <ProxyServer> elements inside <Internet>; the
    // shared type has no tag, so each owning member supplies one.
    TextList,  // repeated text elements standing directly in their owner
};

// Says how one member is stored in its owner's element. Only Child, Collection, Repeated and
// TextList members carry a type pointer; the other three kinds name a value directly.
enum class MemberKind {
    // The kind of nearly every member here, including numeric-looking ones such as Capacity or
    // CPUFrequency, which are still kept as text.
    Text,
    // Only ENVID and NTBased are of this kind. Sizes and counts such as Capacity or FreeSpace stay
    // Text, so their values are not limited to 32 bits.
    Integer,     // decimal text read and written as a 32-bit integer
    // Used only by the root's date, computername and User, which appear as <hardware date="..."
    // computername="..." User="...">.
    Attribute,   // an attribute of the element rather than a child element
    // The child is one element named after the member; for example, the Display member of
    // ComputersHardware is a single <Display> element of type TXMLDisplayType.
    Child,       // a child element of a node type
    // The member's element, such as <Printers> inside <OperatingSystem>, is the wrapper, and its
    // items take the wrapper type's itemTag, here Printer.
    Collection,  // a child element of a wrapper type
    // In each Repeated member in the tables, the member name equals the list type's itemTag; for
    // example, DirectXDriver matches "DirectXDriver".
    Repeated,    // repeated elements of a list type, in the owner itself
    // The two members of this kind, WindowsDevice's HardwareID and Internet's ProxyServer, share
    // kStringList.
    TextList,    // repeated text elements, in the owner itself
};

// Declared ahead because Member points at ElementType before it is defined, and the two types
// refer to each other.
struct ElementType;

// One named entry of a Node type. name is the exact XML tag or attribute name, and XML names are
// case-sensitive, so ComputerId and ComputerID are different members.
struct Member {
    std::string_view name;
    MemberKind kind;
    // Left null by the two-value initialisers used for Text, Integer and Attribute members.
    const ElementType* type = nullptr;  // Child, Collection, Repeated, TextList
};

// One element type. Node types fill members, Wrapper and List types fill itemTag and itemType, and
// the TextList type fills neither, so the unused fields keep their empty defaults.
struct ElementType {
    // Not an XML tag: in the tables, tags appear only as member names, item tags and kRootElement.
    std::string_view className;
    TypeKind kind;
    // A std::span viewing one of the static constexpr arrays below, so it does not own the
    // members, and it keeps their declared order.
    std::span<const Member> members = {};   // Node only
    std::string_view itemTag = {};          // Wrapper and List; a text list's tag is its member's name
    // Points at the type of each item, such as kCPU for kCPUs. A Wrapper's items sit inside the
    // member's element, while a List's items sit directly in the owner.
    const ElementType* itemType = nullptr;  // Wrapper and List
};

namespace elements {

using K = MemberKind;

// Leaf node types. Most items begin with their identifier and the two references
// the receiver fills in; the collector writes none of them.
inline constexpr Member kDisplayMembers[] = {{"Adapter", K::Text}};
// Adapter is the only member, so a display looks like <Display><Adapter>...</Adapter></Display>,
// reached through ComputersHardware.
inline constexpr ElementType kDisplay{"TXMLDisplayType", TypeKind::Node, kDisplayMembers};

// Uses HarwareID and ComputerId, like most leaf types. Socket through CPUSerialNumber are plain
// Text, including the frequency and voltage values.
inline constexpr Member kCPUMembers[] = {{"CPUID", K::Text},
                                         {"HarwareID", K::Text},
                                         {"ComputerId", K::Text},
                                         {"Socket", K::Text},
                                         {"UpgradeInterface", K::Text},
                                         {"Manufacturer", K::Text},
                                         {"Version", K::Text},
                                         {"Voltage", K::Text},
                                         {"BiosFrequency", K::Text},
                                         {"UnitFrequencyType", K::Text},
                                         {"ExternalFrequency", K::Text},
                                         {"SerialNumber", K::Text},
                                         {"AssetTag", K::Text},
                                         {"PartNumber", K::Text},
                                         {"CPUName", K::Text},
                                         {"GenericName", K::Text},
                                         {"MarketingName", K::Text},
                                         {"CPUFrequency", K::Text},
                                         {"UnitCPUFrequencyType", K::Text},
                                         {"CPUSerialNumber", K::Text}};
// Reached as hardware > CPUs > CPU. SerialNumber and CPUSerialNumber are distinct members with
// distinct tags.
inline constexpr ElementType kCPU{"TXMLCPUType", TypeKind::Node, kCPUMembers};

// ENVID is the only Integer member outside OperatingSystem; the identifiers of other leaf types,
// such as FldID or HFID, stay Text.
inline constexpr Member kEnvironmentMembers[] = {{"ENVID", K::Integer},
                                                 {"HarwareID", K::Text},
                                                 {"ComputerId", K::Text},
                                                 {"Name", K::Text},
                                                 {"Value", K::Text}};
// Items sit in <EnvironmentVars> under the tag Environment, which the wrapper's itemTag below
// sets.
inline constexpr ElementType kEnvironment{"TXMLEnvironmentType", TypeKind::Node, kEnvironmentMembers};

// Same member layout as IPAddress and MACAdress apart from the identifier's name: identifier,
// HarwareID, ComputerId, Name, Value.
inline constexpr Member kFolderMembers[] = {{"FldID", K::Text},
                                            {"HarwareID", K::Text},
                                            {"ComputerId", K::Text},
                                            {"Name", K::Text},
                                            {"Value", K::Text}};
// Reached as hardware > Folders > Folder.
inline constexpr ElementType kFolder{"TXMLFolderType", TypeKind::Node, kFolderMembers};

// Adds install details between Name and Value, on top of the identifier and the two references.
inline constexpr Member kHotFixMembers[] = {
    {"HFID", K::Text},       {"HarwareID", K::Text},   {"ComputerId", K::Text},
    {"Name", K::Text},       {"InstallDate", K::Text}, {"InstalledBy", K::Text},
    {"SPInEffect", K::Text}, {"Comment", K::Text},     {"Value", K::Text}};
// Reached as hardware > HotFixes > HotFix.
inline constexpr ElementType kHotFix{"TXMLHotFixType", TypeKind::Node, kHotFixMembers};

// Same five-member layout as Folder, with IPID as the identifier.
inline constexpr Member kIPAddressMembers[] = {{"IPID", K::Text},
                                               {"HarwareID", K::Text},
                                               {"ComputerId", K::Text},
                                               {"Name", K::Text},
                                               {"Value", K::Text}};
inline constexpr ElementType kIPAddress{"TXMLIPAddressType", TypeKind::Node, kIPAddressMembers};

// The item tag MACAdress and the root's MACAdresses member both keep the single-d spelling;
// renaming either changes tags that existing documents contain.
inline constexpr Member kMACAdressMembers[] = {{"MACID", K::Text},
                                               {"HarwareID", K::Text},
                                               {"ComputerId", K::Text},
                                               {"Name", K::Text},
                                               {"Value", K::Text}};
// Reached as hardware > MACAdresses > MACAdress.
inline constexpr ElementType kMACAdress{"TXMLMACAdressType", TypeKind::Node, kMACAdressMembers};

inline constexpr Member kMemoryDeviceMembers[] = {
    {"MemoryDeviceID", K::Text}, {"HarwareID", K::Text},        {"ComputerId", K::Text},
    {"DeviceLocator", K::Text},  {"BankLocator", K::Text},      {"Manufacturer", K::Text},
    {"SerialNumber", K::Text},   {"AssetTag", K::Text},         {"PartNumber", K::Text},
    {"Device", K::Text},         {"TypeDetails", K::Text},      {"FormFactor", K::Text},
    {"Size", K::Text},           {"UnitSizeType", K::Text},     {"Speed", K::Text},
    {"UnitSpeedType", K::Text},  {"TotalWidth", K::Text},       {"UnitTotalWidthType", K::Text},
    {"DataWidth", K::Text},      {"UnitDataWidthType", K::Text}};
// Reached as hardware > MemoryDevices > MemoryDevice.
inline constexpr ElementType kMemoryDevice{"TXMLMemoryDeviceType", TypeKind::Node, kMemoryDeviceMembers};

// Uses HardwareID and ComputerID, with a capital D, unlike CPU's HarwareID and ComputerId. These
// must stay exactly as listed to match existing documents.
inline constexpr Member kUSBDeviceMembers[] = {
    {"UDID", K::Text},         {"HardwareID", K::Text}, {"ComputerID", K::Text},
    {"Manufacturer", K::Text}, {"Product", K::Text},    {"MajorVersion", K::Text},
    {"MinorVersion", K::Text}, {"ClassName", K::Text},  {"Port", K::Text}};
// Items sit in <USBDevices> as <USBDevice>; MajorVersion and MinorVersion are Text, as in
// OperatingSystem.
inline constexpr ElementType kUSBDevice{"TXMLUSBDeviceType", TypeKind::Node, kUSBDeviceMembers};

// The first five members follow the Folder layout. The rest hold addresses and masks plus HasDHCP
// and HasWins, all as Text, and the type member is spelled Typ.
inline constexpr Member kNetworkMembers[] = {{"NETID", K::Text},
                                             {"HarwareID", K::Text},
                                             {"ComputerId", K::Text},
                                             {"Name", K::Text},
                                             {"Value", K::Text},
                                             {"PhysicalAddress", K::Text},
                                             {"Typ", K::Text},
                                             {"NicIPAddress", K::Text},
                                             {"IPMask", K::Text},
                                             {"Gateway_IPAddress", K::Text},
                                             {"Gateway_IPMask", K::Text},
                                             {"DHCP_IPAddress", K::Text},
                                             {"DHCP_IPMask", K::Text},
                                             {"PrimaryWINS_IPAddress", K::Text},
                                             {"PrimaryWINS_IPMask", K::Text},
                                             {"SecondaryWINS_IPAddress", K::Text},
                                             {"SecondaryWINS_IPMask", K::Text},
                                             {"HasDHCP", K::Text},
                                             {"HasWins", K::Text}};
// Reached as hardware > Networks > Network. The Gateway_, DHCP_ and WINS names keep their
// underscores, which XML tags allow.
inline constexpr ElementType kNetwork{"TXMLNetworkType", TypeKind::Node, kNetworkMembers};

// Mixes HardwareID with ComputerId, taking one spelling from each group.
inline constexpr Member kPrinterMembers[] = {
    {"PID", K::Text},    {"HardwareID", K::Text},    {"ComputerId", K::Text}, {"Name", K::Text},
    {"Driver", K::Text}, {"Port", K::Text},          {"Location", K::Text},   {"Comments", K::Text},
    {"Share", K::Text},  {"DefaultPrinter", K::Text}};
// Reached as hardware > OperatingSystem > Printers > Printer; Printers is the only wrapper that
// does not belong to the root.
inline constexpr ElementType kPrinter{"TXMLPrinterType", TypeKind::Node, kPrinterMembers};

// Uses HardwareID and ComputerID, like USBDevice.
inline constexpr Member kDirectXDriverMembers[] = {
    {"DDID", K::Text}, {"HardwareID", K::Text}, {"ComputerID", K::Text}, {"Typ", K::Text}, {"Name", K::Text}};
// Has no wrapper, so items are reached only through DirectX's repeated member, which stands beside
// Version in <DirectX>.
inline constexpr ElementType kDirectXDriver{"TXMLDirectXDriverType", TypeKind::Node, kDirectXDriverMembers};

// LUN, ID and Typ are all Text, and the identifier comes first, followed by HardwareID and
// ComputerId.
inline constexpr Member kASPIAdaptorMembers[] = {
    {"AAID", K::Text},   {"HardwareID", K::Text}, {"ComputerId", K::Text}, {"LUN", K::Text},
    {"ID", K::Text},     {"Vendor", K::Text},     {"Model", K::Text},      {"Typ", K::Text},
    {"Status", K::Text}, {"Extra", K::Text},      {"Revision", K::Text}};
// Items stand directly in <ASPI32>, which sits inside Engines.
inline constexpr ElementType kASPIAdaptor{"TXMLASPIAdaptorType", TypeKind::Node, kASPIAdaptorMembers};

// The only member spelled typ in lower case. Network, DirectXDriver, ASPIAdaptor and Disk use Typ,
// and the two spellings are different XML tags.
inline constexpr Member kPortSlotMembers[] = {{"PortSlotID", K::Text},
                                              {"HarwareID", K::Text},
                                              {"ComputerId", K::Text},
                                              {"typ", K::Text},
                                              {"InternalDesignator", K::Text},
                                              {"InternalConnector", K::Text},
                                              {"ExternalDesignator", K::Text},
                                              {"ExternalConnector", K::Text},
                                              {"Status", K::Text}};
// Reached as hardware > PortSlots > PortSlot.
inline constexpr ElementType kPortSlot{"TXMLPortSlotType", TypeKind::Node, kPortSlotMembers};

// Drive comes second, before HarwareID, unlike the identifier-then-references order of most items,
// so keep it there when editing.
inline constexpr Member kDiskMembers[] = {{"DiskID", K::Text},
                                          {"Drive", K::Text},
                                          {"HarwareID", K::Text},
                                          {"ComputerId", K::Text},
                                          {"VolumeLabel", K::Text},
                                          {"FileSystem", K::Text},
                                          {"Typ", K::Text},
                                          {"UNC", K::Text},
                                          {"SerialNumber", K::Text},
                                          {"Capacity", K::Text},
                                          {"FreeSpace", K::Text},
                                          {"BytesPerSector", K::Text},
                                          {"SectorsPerCluster", K::Text},
                                          {"FreeClusters", K::Text},
                                          {"TotalClusters", K::Text},
                                          {"Flags", K::Text}};
// Reached as hardware > Disks > Disk. Capacity, FreeSpace and the cluster counts are Text, so they
// are not bound to the Integer kind's 32 bits.
inline constexpr ElementType kDisk{"TXMLDiskType", TypeKind::Node, kDiskMembers};

// The only leaf type with no identifier and no references. It appears once per Storage as a Child,
// not as a repeated item.
inline constexpr Member kCDRWPropertiesMembers[] = {
    {"Read_CDR", K::Text},    {"Read_CDRW", K::Text},   {"Write_CDR", K::Text},
    {"Write_CDRW", K::Text},  {"Read_DVDROM", K::Text}, {"Read_DVDR", K::Text},
    {"Read_DVDRAM", K::Text}, {"Write_DVDR", K::Text},  {"Write_DVDRAM", K::Text}};
// Reached as hardware > Storages > Storage > CDRWProperties.
inline constexpr ElementType kCDRWProperties{"TXMLCDRWPropertiesType", TypeKind::Node,
                                             kCDRWPropertiesMembers};

// StorageID comes second, before the two references. PartitionNumber and PartitionNum are separate
// members with separate tags, and both are kept.
inline constexpr Member kPartitionMembers[] = {{"PartitionID", K::Text},
                                               {"StorageID", K::Text},
                                               {"HarwareID", K::Text},
                                               {"ComputerId", K::Text},
                                               {"Name", K::Text},
                                               {"Drive", K::Text},
                                               {"PartitionNumber", K::Text},
                                               {"StartingOffset", K::Text},
                                               {"PartitionLength", K::Text},
                                               {"HiddenSectors", K::Text},
                                               {"PartitionNum", K::Text},
                                               {"PartitionType", K::Text},
                                               {"BootIndicator", K::Text},
                                               {"RecognizedPartition", K::Text},
                                               {"RewritePartition", K::Text}};
// Reached as hardware > Storages > Storage > Partition, with items standing directly in <Storage>.
inline constexpr ElementType kPartition{"TXMLPartitionType", TypeKind::Node, kPartitionMembers};

// Six members: SID, the two references, then ServiceName, Status and StartUp.
inline constexpr Member kServiceMembers[] = {{"SID", K::Text},        {"HarwareID", K::Text},
                                             {"ComputerId", K::Text}, {"ServiceName", K::Text},
                                             {"Status", K::Text},     {"StartUp", K::Text}};
// Reached as hardware > Services > Service.
inline constexpr ElementType kService{"TXMLServiceType", TypeKind::Node, kServiceMembers};

// Repeated members standing directly in their owner.
inline constexpr ElementType kStringList{"TXMLString_List", TypeKind::TextList};
// A List leaves members empty, and its third and fourth values are itemTag and itemType, so here
// the items are <DirectXDriver> elements of kDirectXDriver. Lists come after their item types and
// before the node types that point at them, because an initialiser can take only the address of an
// object already declared. kStringList above fills only className and kind.
inline constexpr ElementType kDirectXDriverList{
    "TXMLDirectXDriverTypeList", TypeKind::List, {}, "DirectXDriver", &kDirectXDriver};
// The tag ASPIAdaptor equals the name of the member in kASPI32Members that uses this list.
inline constexpr ElementType kASPIAdaptorList{
    "TXMLASPIAdaptorTypeList", TypeKind::List, {}, "ASPIAdaptor", &kASPIAdaptor};
// Only Storage's Partition member refers to this list.
inline constexpr ElementType kPartitionList{
    "TXMLPartitionTypeList", TypeKind::List, {}, "Partition", &kPartition};

// Node types with repeated members.
inline constexpr Member kWindowsDeviceMembers[] = {{"WDID", K::Text},
                                                   {"HardwareID", K::TextList, &kStringList},
                                                   {"ComputerID", K::Text},
                                                   {"Name", K::Text},
                                                   {"ClassName", K::Text},
                                                   {"ClassDesc", K::Text},
                                                   {"ClassIcon", K::Text},
                                                   {"FriendlyName", K::Text},
                                                   {"Description", K::Text},
                                                   {"GUID", K::Text},
                                                   {"Manufacturer", K::Text},
                                                   {"Location", K::Text},
                                                   {"PCINumber", K::Text},
                                                   {"DeviceNumber", K::Text},
                                                   {"FunctionNumber", K::Text},
                                                   {"DeviceParam", K::Text},
                                                   {"Driver", K::Text},
                                                   {"DriverDate", K::Text},
                                                   {"DriverVersion", K::Text},
                                                   {"DriverProvider", K::Text},
                                                   {"InfPath", K::Text},
                                                   {"Service", K::Text},
                                                   {"ServiceName", K::Text},
                                                   {"ServiceGroup", K::Text},
                                                   {"ServiceType", K::Text},
                                                   {"RegKey", K::Text},
                                                   {"ResourceListKey", K::Text},
                                                   {"ResourceListValue", K::Text},
                                                   {"DeviceClass", K::Text},
                                                   {"VendorID", K::Text},
                                                   {"DeviceID", K::Text},
                                                   {"SubSysID", K::Text},
                                                   {"Revision", K::Text},
                                                   {"DeviceHardwareID", K::Text}};
// HardwareID here is a TextList, so a device can carry several <HardwareID> elements directly in
// <WindowsDevice>, while DeviceHardwareID at the end is a single Text member.
inline constexpr ElementType kWindowsDevice{"TXMLWindowsDeviceType", TypeKind::Node, kWindowsDeviceMembers};

// Version is Text, and DirectXDriver items stand in the same element, for example
// <DirectX><Version>...</Version><DirectXDriver>...</DirectXDriver></DirectX>.
inline constexpr Member kDirectXMembers[] = {{"Version", K::Text},
                                             {"DirectXDriver", K::Repeated, &kDirectXDriverList}};
// Reached as hardware > OperatingSystem > Engines > DirectX, which puts DirectXDriver items four
// levels below the root.
inline constexpr ElementType kDirectX{"TXMLDirectXType", TypeKind::Node, kDirectXMembers};

// Same shape as DirectX: one Text member, ASPI, with repeated ASPIAdaptor items in the same
// element.
inline constexpr Member kASPI32Members[] = {{"ASPI", K::Text},
                                            {"ASPIAdaptor", K::Repeated, &kASPIAdaptorList}};
// Reached as hardware > OperatingSystem > Engines > ASPI32.
inline constexpr ElementType kASPI32{"TXMLASPI32Type", TypeKind::Node, kASPI32Members};

// ProxyServer is the second user of kStringList; with two proxies, <Internet> holds two
// <ProxyServer> elements.
inline constexpr Member kInternetMembers[] = {{"DefaultBrowser", K::Text},
                                              {"DefaultMailClient", K::Text},
                                              {"ConnectionType", K::Text},
                                              {"ProxyServer", K::TextList, &kStringList}};
// Reached as hardware > OperatingSystem > Internet.
inline constexpr ElementType kInternet{"TXMLInternetType", TypeKind::Node, kInternetMembers};

// The only type that combines a Child and a Repeated member: one <CDRWProperties> and a run of
// <Partition> elements, all directly inside <Storage>.
inline constexpr Member kStorageMembers[] = {{"StorageID", K::Text},
                                             {"HarwareID", K::Text},
                                             {"ComputerId", K::Text},
                                             {"Name", K::Text},
                                             {"SerialNumber", K::Text},
                                             {"ModelNumber", K::Text},
                                             {"Vendor", K::Text},
                                             {"RevisionNumber", K::Text},
                                             {"DeviceType", K::Text},
                                             {"CylinderCount", K::Text},
                                             {"HeadCount", K::Text},
                                             {"SectorsPerTrack", K::Text},
                                             {"BytesPerSector", K::Text},
                                             {"ECCCode", K::Text},
                                             {"BufferSize", K::Text},
                                             {"Capacity", K::Text},
                                             {"ATAVersion", K::Text},
                                             {"SMARTSupport", K::Text},
                                             {"SMARTActive", K::Text},
                                             {"CDRWProperties", K::Child, &kCDRWProperties},
                                             {"Partition", K::Repeated, &kPartitionList}};
// Reached as hardware > Storages > Storage.
inline constexpr ElementType kStorage{"TXMLStorageType", TypeKind::Node, kStorageMembers};

// Seven Text members followed by the DirectX and ASPI32 child sections, each a Node type with its
// own repeated items.
inline constexpr Member kEnginesMembers[] = {{"ODBC", K::Text},
                                             {"BDE", K::Text},
                                             {"DAO", K::Text},
                                             {"ADO", K::Text},
                                             {"NET", K::Text},
                                             {"OpenGL", K::Text},
                                             {"IE", K::Text},
                                             {"DirectX", K::Child, &kDirectX},
                                             {"ASPI32", K::Child, &kASPI32}};
// Reached only through OperatingSystem's Engines member.
inline constexpr ElementType kEngines{"TXMLEnginesType", TypeKind::Node, kEnginesMembers};

// The wrapper collections.
inline constexpr ElementType kCPUs{"TXMLCPUsType", TypeKind::Wrapper, {}, "CPU", &kCPU};
// Wrapper types leave members empty and give the item tag and item type. The wrapping element
// takes the owning member's name, so EnvironmentVars holds Environment items.
inline constexpr ElementType kEnvironmentVars{
    "TXMLEnvironmentVarsType", TypeKind::Wrapper, {}, "Environment", &kEnvironment};
// Reached through the root's Folders member.
inline constexpr ElementType kFolders{"TXMLFoldersType", TypeKind::Wrapper, {}, "Folder", &kFolder};
// The plural HotFixes is not the item tag plus s, so each wrapper states its item tag instead of
// deriving it.
inline constexpr ElementType kHotFixes{"TXMLHotFixesType", TypeKind::Wrapper, {}, "HotFix", &kHotFix};
// Reached through the root's IPAddresses member.
inline constexpr ElementType kIPAddresses{
    "TXMLIPAddressesType", TypeKind::Wrapper, {}, "IPAddress", &kIPAddress};
// Single-d spelling in both tags: MACAdresses holds MACAdress.
inline constexpr ElementType kMACAdresses{
    "TXMLMACAdressesType", TypeKind::Wrapper, {}, "MACAdress", &kMACAdress};
// Reached through the root's MemoryDevices member.
inline constexpr ElementType kMemoryDevices{
    "TXMLMemoryDevicesType", TypeKind::Wrapper, {}, "MemoryDevice", &kMemoryDevice};
// Reached through the root's USBDevices member.
inline constexpr ElementType kUSBDevices{
    "TXMLUSBDevicesType", TypeKind::Wrapper, {}, "USBDevice", &kUSBDevice};
// Reached through the root's WindowsDevices member.
inline constexpr ElementType kWindowsDevices{
    "TXMLWindowsDevicesType", TypeKind::Wrapper, {}, "WindowsDevice", &kWindowsDevice};
// Reached through the root's Networks member.
inline constexpr ElementType kNetworks{"TXMLNetworksType", TypeKind::Wrapper, {}, "Network", &kNetwork};
// Owned by OperatingSystem's Printers member; the root's fourteen Collection members point at the
// other wrappers.
inline constexpr ElementType kPrinters{"TXMLPrintersType", TypeKind::Wrapper, {}, "Printer", &kPrinter};
// Reached through the root's PortSlots member.
inline constexpr ElementType kPortSlots{"TXMLPortSlotsType", TypeKind::Wrapper, {}, "PortSlot", &kPortSlot};
// Reached through the root's Disks member.
inline constexpr ElementType kDisks{"TXMLDisksType", TypeKind::Wrapper, {}, "Disk", &kDisk};
// Storages holds Storage items, each with its own Partition list and CDRWProperties child.
inline constexpr ElementType kStorages{"TXMLStoragesType", TypeKind::Wrapper, {}, "Storage", &kStorage};
// Defined before kHardwareMembers, which takes its address.
inline constexpr ElementType kServices{"TXMLServicesType", TypeKind::Wrapper, {}, "Service", &kService};

// The sections of the document.
inline constexpr Member kComputersHardwareMembers[] = {
    {"HarwareID", K::Text},          {"ComputerId", K::Text},
    {"LastBoot", K::Text},           {"SystemUpTime", K::Text},
    {"ComputerType", K::Text},       {"ComputerDescription", K::Text},
    {"BiosName", K::Text},           {"BiosCopyright", K::Text},
    {"BiosDate", K::Text},           {"MemoryPhysicalTotal", K::Text},
    {"MemoryPhysicalFree", K::Text}, {"MemoryPageFileTotal", K::Text},
    {"MemoryPageFileFree", K::Text}, {"MemoryVirtualTotal", K::Text},
    {"MemoryVirtualFree", K::Text},  {"MemoryPageSize", K::Text},
    {"Display", K::Child, &kDisplay}};
// One per document under the root. Display is its only nested element, and all its other members
// are Text.
inline constexpr ElementType kComputersHardware{"TXMLComputersHardwareType", TypeKind::Node,
                                                kComputersHardwareMembers};

// NTBased is one of the two Integer members. Printers is a Collection and Engines and Internet are
// Child sections; every other member is Text.
inline constexpr Member kOperatingSystemMembers[] = {{"OSID", K::Text},
                                                     {"HarwareID", K::Text},
                                                     {"ComputerId", K::Text},
                                                     {"Platform", K::Text},
                                                     {"VersionName", K::Text},
                                                     {"MajorVersion", K::Text},
                                                     {"MinorVersion", K::Text},
                                                     {"Build", K::Text},
                                                     {"CSD", K::Text},
                                                     {"ProductID", K::Text},
                                                     {"ProductKey", K::Text},
                                                     {"InstallDate", K::Text},
                                                     {"RegisteredUser", K::Text},
                                                     {"RegisteredOrganisation", K::Text},
                                                     {"DVDRegion", K::Text},
                                                     {"ProductType", K::Text},
                                                     {"MSSmallBusinessServer", K::Text},
                                                     {"Windows2000AdvancedServer", K::Text},
                                                     {"MSBackOfficeComponents", K::Text},
                                                     {"Communications", K::Text},
                                                     {"TerminalServices", K::Text},
                                                     {"MSSBSWithRestrictClientLicInForce", K::Text},
                                                     {"EmbeddedNT", K::Text},
                                                     {"Windows2000DatacenterServer", K::Text},
                                                     {"ServicePack_MajorVersion", K::Text},
                                                     {"ServicePack_MinorVersion", K::Text},
                                                     {"TimeZone", K::Text},
                                                     {"AbbreviateCountryCode", K::Text},
                                                     {"AbbreviateLanguageCode", K::Text},
                                                     {"CountryCode", K::Text},
                                                     {"FullCountryCode", K::Text},
                                                     {"FullLocalizeLanguageName", K::Text},
                                                     {"HostName", K::Text},
                                                     {"DomainName", K::Text},
                                                     {"NodeType", K::Text},
                                                     {"PrimaryDNSSuffix", K::Text},
                                                     {"DNSServers", K::Text},
                                                     {"NTBased", K::Integer},
                                                     {"OSString", K::Text},
                                                     {"Printers", K::Collection, &kPrinters},
                                                     {"Engines", K::Child, &kEngines},
                                                     {"Internet", K::Child, &kInternet}};
// Reached as hardware > OperatingSystem, a single Child of the root.
inline constexpr ElementType kOperatingSystem{"TXMLOperatingSystemType", TypeKind::Node,
                                              kOperatingSystemMembers};

// Three attributes on <hardware> itself, then one Child or Collection per section. No member here
// is Text, so the root holds no text values of its own.
inline constexpr Member kHardwareMembers[] = {{"date", K::Attribute},
                                              {"computername", K::Attribute},
                                              {"User", K::Attribute},
                                              {"ComputersHardware", K::Child, &kComputersHardware},
                                              {"CPUs", K::Collection, &kCPUs},
                                              {"EnvironmentVars", K::Collection, &kEnvironmentVars},
                                              {"Folders", K::Collection, &kFolders},
                                              {"HotFixes", K::Collection, &kHotFixes},
                                              {"IPAddresses", K::Collection, &kIPAddresses},
                                              {"MACAdresses", K::Collection, &kMACAdresses},
                                              {"MemoryDevices", K::Collection, &kMemoryDevices},
                                              {"USBDevices", K::Collection, &kUSBDevices},
                                              {"WindowsDevices", K::Collection, &kWindowsDevices},
                                              {"Networks", K::Collection, &kNetworks},
                                              {"OperatingSystem", K::Child, &kOperatingSystem},
                                              {"PortSlots", K::Collection, &kPortSlots},
                                              {"Disks", K::Collection, &kDisks},
                                              {"Storages", K::Collection, &kStorages},
                                              {"Services", K::Collection, &kServices}};
// Defined last because its members point at the sections. No member owns it, and the document
// constructor names its element with kRootElement. Any new type must also be added to kAllTypes
// below for that list to stay complete.
inline constexpr ElementType kHardware{"TXMLHardwareType", TypeKind::Node, kHardwareMembers};

// Every element type of the document, 27 node types and 19 collections.
inline constexpr const ElementType* kAllTypes[] = {&kHardware,
                                                   &kComputersHardware,
                                                   &kDisplay,
                                                   &kCPU,
                                                   &kEnvironment,
                                                   &kFolder,
                                                   &kHotFix,
                                                   &kIPAddress,
                                                   &kMACAdress,
                                                   &kMemoryDevice,
                                                   &kUSBDevice,
                                                   &kWindowsDevice,
                                                   &kNetwork,
                                                   &kOperatingSystem,
                                                   &kPrinter,
                                                   &kEngines,
                                                   &kDirectX,
                                                   &kDirectXDriver,
                                                   &kASPI32,
                                                   &kASPIAdaptor,
                                                   &kInternet,
                                                   &kPortSlot,
                                                   &kDisk,
                                                   &kStorage,
                                                   &kCDRWProperties,
                                                   &kPartition,
                                                   &kService,
                                                   &kCPUs,
                                                   &kEnvironmentVars,
                                                   &kFolders,
                                                   &kHotFixes,
                                                   &kIPAddresses,
                                                   &kMACAdresses,
                                                   &kMemoryDevices,
                                                   &kUSBDevices,
                                                   &kWindowsDevices,
                                                   &kNetworks,
                                                   &kPrinters,
                                                   &kPortSlots,
                                                   &kDisks,
                                                   &kStorages,
                                                   &kServices,
                                                   &kDirectXDriverList,
                                                   &kASPIAdaptorList,
                                                   &kPartitionList,
                                                   &kStringList};

}  // namespace elements

}  // namespace tw::hardware
