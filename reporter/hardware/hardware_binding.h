#pragma once

#include <cstddef>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "reporter/hardware/hardware_elements.h"

// The typed binding of the hardware audit document: one class per element type,
// each a thin view over a pugixml node that holds no data of its own. Members are
// reached by their names in the element table, checked at compile time, so
//     cpu.Set("CPUName", name);
// compiles only because CPUName is a text member of TXMLCPUType. Reading or writing
// a missing element appends it, empty, at the end of its parent, so elements stand
// in the order they were first reached. Text is UTF-8; what cannot stand in an XML
// document (control characters, broken UTF-8) is replaced as it is written.
namespace tw::hardware {

// A member name of Type whose kind is one of Kinds; other names do not compile.
template <const ElementType& Type, MemberKind... Kinds>
struct MemberName {
    template <size_t N>
    consteval MemberName(const char (&text)[N]) : name(checked(std::string_view(text, N - 1))) {}
    consteval MemberName(std::string_view text) : name(checked(text)) {}
    std::string_view name;

  private:
    static consteval std::string_view checked(std::string_view text) {
        for (const Member& member : Type.members) {
            if (member.name == text && ((member.kind == Kinds) || ...)) return text;
        }
        throw "not a member of this kind";
    }
};

// The name of a member of Type bound by the class Bound (a child, a collection or a
// repeated member); another name or class does not compile.
template <const ElementType& Type, class Bound>
struct BoundMemberName {
    template <size_t N>
    consteval BoundMemberName(const char (&text)[N]) : name(checked(std::string_view(text, N - 1))) {}
    std::string_view name;

  private:
    static consteval std::string_view checked(std::string_view text) {
        for (const Member& member : Type.members) {
            if (member.name == text && member.type == &Bound::kType) return text;
        }
        throw "not a member bound by this class";
    }
};

// Text as it may stand in an XML document: control characters other than tab, line
// feed and carriage return become "_", bytes that are not UTF-8 become U+FFFD.
std::string XmlSafeText(std::string_view text);

// The untyped operations every element view shares.
class BoundNode {
  public:
    BoundNode() = default;
    explicit BoundNode(pugi::xml_node node) : node_(node) {}
    pugi::xml_node Node() const { return node_; }

  protected:
    // The first child element of that name, appended empty when missing.
    pugi::xml_node element(std::string_view name);
    std::string text(std::string_view name);
    void setText(std::string_view name, std::string_view value);
    // Nothing, with Error naming the element, when its text is not a 32-bit integer.
    std::optional<int> integer(std::string_view name, std::string* error);
    std::string attribute(std::string_view name) const;
    void setAttribute(std::string_view name, std::string_view value);

    pugi::xml_node node_;
};

// The elements named Tag among the children of Parent: the items of a collection.
class ItemSequence {
  public:
    ItemSequence(pugi::xml_node parent, std::string_view tag) : parent_(parent), tag_(tag) {}
    int count() const;
    // A null node for an index outside 0 .. count - 1.
    pugi::xml_node at(int index) const;
    // After the last item, or at the end of the parent when there is none.
    pugi::xml_node append();
    // Before the item at Index; Index = count appends. A null node outside 0 .. count.
    pugi::xml_node insert(int index);
    bool remove(int index);
    void clear();

  private:
    pugi::xml_node parent_;
    std::string tag_;
};

// A node type: its text, integer and attribute members, and its typed children
// for the classes below.
template <const ElementType& Type>
class TypedNode : public BoundNode {
  public:
    static constexpr const ElementType& kType = Type;
    using BoundNode::BoundNode;

    std::string Get(MemberName<Type, MemberKind::Text> member) { return text(member.name); }
    void Set(MemberName<Type, MemberKind::Text> member, std::string_view value) {
        setText(member.name, value);
    }

    std::optional<int> GetInteger(MemberName<Type, MemberKind::Integer> member,
                                  std::string* error = nullptr) {
        return integer(member.name, error);
    }
    void SetInteger(MemberName<Type, MemberKind::Integer> member, int value) {
        setText(member.name, std::to_string(value));
    }

    std::string GetAttribute(MemberName<Type, MemberKind::Attribute> member) const {
        return attribute(member.name);
    }
    void SetAttribute(MemberName<Type, MemberKind::Attribute> member, std::string_view value) {
        setAttribute(member.name, value);
    }

  protected:
    template <class Bound>
    Bound member(BoundMemberName<Type, Bound> name) {
        if constexpr (Bound::kType.kind == TypeKind::Node || Bound::kType.kind == TypeKind::Wrapper) {
            return Bound(element(name.name));
        } else {
            return Bound(node_, name.name);
        }
    }
};

// Items of Item type named Tag inside a parent element.
template <class Item>
class TypedItems {
  public:
    int Count() const { return items_.count(); }
    // Nothing for an index outside 0 .. Count - 1.
    std::optional<Item> Items(int index) const { return wrapped(items_.at(index)); }
    Item Add() { return Item(items_.append()); }
    // Nothing for an index outside 0 .. Count.
    std::optional<Item> Insert(int index) { return wrapped(items_.insert(index)); }
    bool Delete(int index) { return items_.remove(index); }
    void Clear() { items_.clear(); }

  protected:
    TypedItems(pugi::xml_node parent, std::string_view tag) : items_(parent, tag) {}

  private:
    static std::optional<Item> wrapped(pugi::xml_node node) {
        return node ? std::optional<Item>(Item(node)) : std::nullopt;
    }
    ItemSequence items_;
};

// A wrapper element that holds only its items.
template <class Item, const ElementType& Type>
class WrapperCollection : public TypedItems<Item> {
    static_assert(Type.kind == TypeKind::Wrapper && Type.itemType == &Item::kType);

  public:
    static constexpr const ElementType& kType = Type;
    explicit WrapperCollection(pugi::xml_node node) : TypedItems<Item>(node, Type.itemTag), node_(node) {}
    pugi::xml_node Node() const { return node_; }

  private:
    pugi::xml_node node_;
};

// Repeated item elements standing directly in their owner, after its other elements.
template <class Item, const ElementType& Type>
class RepeatedList : public TypedItems<Item> {
    static_assert(Type.kind == TypeKind::List && Type.itemType == &Item::kType);

  public:
    static constexpr const ElementType& kType = Type;
    RepeatedList(pugi::xml_node owner, std::string_view tag) : TypedItems<Item>(owner, tag) {}
};

// Repeated text elements standing directly in their owner.
class TXMLString_List {
  public:
    static constexpr const ElementType& kType = elements::kStringList;
    TXMLString_List(pugi::xml_node owner, std::string_view tag) : items_(owner, tag) {}

    int Count() const { return items_.count(); }
    void Add(std::string_view value);
    // False for an index outside 0 .. Count.
    bool Insert(int index, std::string_view value);
    // Nothing for an index outside 0 .. Count - 1.
    std::optional<std::string> Items(int index) const;

  private:
    ItemSequence items_;
};

// The leaf node types: text members only.
using TXMLDisplayType = TypedNode<elements::kDisplay>;
using TXMLCPUType = TypedNode<elements::kCPU>;
using TXMLEnvironmentType = TypedNode<elements::kEnvironment>;
using TXMLFolderType = TypedNode<elements::kFolder>;
using TXMLHotFixType = TypedNode<elements::kHotFix>;
using TXMLIPAddressType = TypedNode<elements::kIPAddress>;
using TXMLMACAdressType = TypedNode<elements::kMACAdress>;
using TXMLMemoryDeviceType = TypedNode<elements::kMemoryDevice>;
using TXMLUSBDeviceType = TypedNode<elements::kUSBDevice>;
using TXMLNetworkType = TypedNode<elements::kNetwork>;
using TXMLPrinterType = TypedNode<elements::kPrinter>;
using TXMLDirectXDriverType = TypedNode<elements::kDirectXDriver>;
using TXMLASPIAdaptorType = TypedNode<elements::kASPIAdaptor>;
using TXMLPortSlotType = TypedNode<elements::kPortSlot>;
using TXMLDiskType = TypedNode<elements::kDisk>;
using TXMLCDRWPropertiesType = TypedNode<elements::kCDRWProperties>;
using TXMLPartitionType = TypedNode<elements::kPartition>;
using TXMLServiceType = TypedNode<elements::kService>;

using TXMLDirectXDriverTypeList = RepeatedList<TXMLDirectXDriverType, elements::kDirectXDriverList>;
using TXMLASPIAdaptorTypeList = RepeatedList<TXMLASPIAdaptorType, elements::kASPIAdaptorList>;
using TXMLPartitionTypeList = RepeatedList<TXMLPartitionType, elements::kPartitionList>;

class TXMLWindowsDeviceType : public TypedNode<elements::kWindowsDevice> {
  public:
    using TypedNode::TypedNode;
    TXMLString_List HardwareID() { return member<TXMLString_List>("HardwareID"); }
};

class TXMLDirectXType : public TypedNode<elements::kDirectX> {
  public:
    using TypedNode::TypedNode;
    TXMLDirectXDriverTypeList DirectXDriver() { return member<TXMLDirectXDriverTypeList>("DirectXDriver"); }
};

class TXMLASPI32Type : public TypedNode<elements::kASPI32> {
  public:
    using TypedNode::TypedNode;
    TXMLASPIAdaptorTypeList ASPIAdaptor() { return member<TXMLASPIAdaptorTypeList>("ASPIAdaptor"); }
};

class TXMLInternetType : public TypedNode<elements::kInternet> {
  public:
    using TypedNode::TypedNode;
    TXMLString_List ProxyServer() { return member<TXMLString_List>("ProxyServer"); }
};

class TXMLStorageType : public TypedNode<elements::kStorage> {
  public:
    using TypedNode::TypedNode;
    TXMLCDRWPropertiesType CDRWProperties() { return member<TXMLCDRWPropertiesType>("CDRWProperties"); }
    TXMLPartitionTypeList Partition() { return member<TXMLPartitionTypeList>("Partition"); }
};

class TXMLEnginesType : public TypedNode<elements::kEngines> {
  public:
    using TypedNode::TypedNode;
    TXMLDirectXType DirectX() { return member<TXMLDirectXType>("DirectX"); }
    TXMLASPI32Type ASPI32() { return member<TXMLASPI32Type>("ASPI32"); }
};

using TXMLCPUsType = WrapperCollection<TXMLCPUType, elements::kCPUs>;
using TXMLEnvironmentVarsType = WrapperCollection<TXMLEnvironmentType, elements::kEnvironmentVars>;
using TXMLFoldersType = WrapperCollection<TXMLFolderType, elements::kFolders>;
using TXMLHotFixesType = WrapperCollection<TXMLHotFixType, elements::kHotFixes>;
using TXMLIPAddressesType = WrapperCollection<TXMLIPAddressType, elements::kIPAddresses>;
using TXMLMACAdressesType = WrapperCollection<TXMLMACAdressType, elements::kMACAdresses>;
using TXMLMemoryDevicesType = WrapperCollection<TXMLMemoryDeviceType, elements::kMemoryDevices>;
using TXMLUSBDevicesType = WrapperCollection<TXMLUSBDeviceType, elements::kUSBDevices>;
using TXMLWindowsDevicesType = WrapperCollection<TXMLWindowsDeviceType, elements::kWindowsDevices>;
using TXMLNetworksType = WrapperCollection<TXMLNetworkType, elements::kNetworks>;
using TXMLPrintersType = WrapperCollection<TXMLPrinterType, elements::kPrinters>;
using TXMLPortSlotsType = WrapperCollection<TXMLPortSlotType, elements::kPortSlots>;
using TXMLDisksType = WrapperCollection<TXMLDiskType, elements::kDisks>;
using TXMLStoragesType = WrapperCollection<TXMLStorageType, elements::kStorages>;
using TXMLServicesType = WrapperCollection<TXMLServiceType, elements::kServices>;

class TXMLComputersHardwareType : public TypedNode<elements::kComputersHardware> {
  public:
    using TypedNode::TypedNode;
    TXMLDisplayType Display() { return member<TXMLDisplayType>("Display"); }
};

class TXMLOperatingSystemType : public TypedNode<elements::kOperatingSystem> {
  public:
    using TypedNode::TypedNode;
    TXMLPrintersType Printers() { return member<TXMLPrintersType>("Printers"); }
    TXMLEnginesType Engines() { return member<TXMLEnginesType>("Engines"); }
    TXMLInternetType Internet() { return member<TXMLInternetType>("Internet"); }
};

// The root element hardware.
class TXMLHardwareType : public TypedNode<elements::kHardware> {
  public:
    using TypedNode::TypedNode;
    TXMLComputersHardwareType ComputersHardware() {
        return member<TXMLComputersHardwareType>("ComputersHardware");
    }
    TXMLCPUsType CPUs() { return member<TXMLCPUsType>("CPUs"); }
    TXMLEnvironmentVarsType EnvironmentVars() { return member<TXMLEnvironmentVarsType>("EnvironmentVars"); }
    TXMLFoldersType Folders() { return member<TXMLFoldersType>("Folders"); }
    TXMLHotFixesType HotFixes() { return member<TXMLHotFixesType>("HotFixes"); }
    TXMLIPAddressesType IPAddresses() { return member<TXMLIPAddressesType>("IPAddresses"); }
    TXMLMACAdressesType MACAdresses() { return member<TXMLMACAdressesType>("MACAdresses"); }
    TXMLMemoryDevicesType MemoryDevices() { return member<TXMLMemoryDevicesType>("MemoryDevices"); }
    TXMLUSBDevicesType USBDevices() { return member<TXMLUSBDevicesType>("USBDevices"); }
    TXMLWindowsDevicesType WindowsDevices() { return member<TXMLWindowsDevicesType>("WindowsDevices"); }
    TXMLNetworksType Networks() { return member<TXMLNetworksType>("Networks"); }
    TXMLOperatingSystemType OperatingSystem() { return member<TXMLOperatingSystemType>("OperatingSystem"); }
    TXMLPortSlotsType PortSlots() { return member<TXMLPortSlotsType>("PortSlots"); }
    TXMLDisksType Disks() { return member<TXMLDisksType>("Disks"); }
    TXMLStoragesType Storages() { return member<TXMLStoragesType>("Storages"); }
    TXMLServicesType Services() { return member<TXMLServicesType>("Services"); }
};

}  // namespace tw::hardware
