#include "lib/client_settings.h"

#include "lib/files.h"
#include "lib/suite_folders.h"

namespace tw {
namespace {

constexpr std::string_view kCompanyName = "Halvern Systems";
constexpr std::string_view kProductKey = "HLVN";

std::string readText(const TVettRegEdit& registry, std::string_view name, const std::string& defaultValue) {
    return VarToStr(registry.ReadValue(name, defaultValue));
}

int32_t readInteger(const TVettRegEdit& registry, std::string_view name, int32_t defaultValue) {
    return VarToInt(registry.ReadValue(name, defaultValue)).value_or(defaultValue);
}

bool readBoolean(const TVettRegEdit& registry, std::string_view name, bool defaultValue) {
    return VarToBool(registry.ReadValue(name, defaultValue)).value_or(defaultValue);
}

TDebugLevel readDebugLevel(const TVettRegEdit& registry) {
    const int32_t level = readInteger(registry, "DebugLev", dlStandard);
    return level >= dlUnknown && level <= dlFull ? static_cast<TDebugLevel>(level) : dlStandard;
}

// The folder when it exists or can be made, else the program folder.
std::string usableFolder(const std::string& folder) {
    if (!folder.empty() && (DirExists(folder) || ForceDirs(folder))) return folder;
    return GetAppPath();
}

}  // namespace

void TCustomQRSettings::BuildRegistryKey() {
    RootKey = hkCurrentUser;
    RegistryKey = "SOFTWARE\\" + std::string(kCompanyName) + "\\" + std::string(kProductKey);
}

void TCustomQRSettings::makeFolders(bool resetData) {
    // Without a local application data folder every path falls back to the program
    // folder: nothing is ever made or deleted relative to the current folder.
    const std::string suite = SuiteFolder();
    if (resetData && !suite.empty()) DeleteTree(suite, true);
    DataPath = usableFolder(SuiteFolder(kDataFolderWord));
    CheckPointPath = usableFolder(SuiteFolder("CheckPoint"));
    TempPath = usableFolder(SuiteFolder("temp"));
}

void TCustomQRSettings::readServerValues(const TVettRegEdit& registry, const std::string& serverDefault) {
    Server = readText(registry, "Server", serverDefault);
    FilePort = readInteger(registry, "FILEPORT", 8277);
    HttpPort = readInteger(registry, "HTTPPORT", 8888);
    UseCompress = readBoolean(registry, "USECOMPRESS", true);
    UseHttp = readBoolean(registry, "UseHTTP", false);
    FileCrypt = readBoolean(registry, "FILECRYPT", false);
    AdminCrypt = readBoolean(registry, "ADMINCRYPT", false);
    UdpMin = readInteger(registry, "UDPMIN", 8890);
    UdpMax = readInteger(registry, "UDPMAX", 8895);
}

void TCustomQRSettings::Load(bool ResetData) {
    makeFolders(ResetData);

    TVettRegEdit registry;
    auto useUserKey = [&] {
        registry.RootKey = RootKey;
        registry.Access = kAllAccess;
    };
    auto useMachineKey = [&] {
        registry.RootKey = hkLocalMachine;
        registry.Access = kRead;
    };
    useUserKey();
    registry.SetKey(RegistryKey);

    // A user key without Server has never been set up: take the installer's server
    // values, and keep them in the user key when the machine names a server.
    bool machineServer = false;
    if (!registry.ValueExists("Server")) {
        useMachineKey();
        readServerValues(registry, "");
        if (!Server.empty()) {
            machineServer = true;
            useUserKey();
            SaveServerSettings();
        }
    }
    // From the user key, or from the machine key when it is still selected.
    DebugLevel = readDebugLevel(registry);
    useMachineKey();
    PersonalEdition = readBoolean(registry, "PE", false);
    useUserKey();
    if (machineServer) return;

    readServerValues(registry, "<AUTODETECT>");
}

void TCustomQRSettings::Reset() {
    BuildRegistryKey();
    TVettRegEdit registry;
    registry.RootKey = hkCurrentUser;
    registry.SetKey(TVettRegEdit::KeyParentPart(RegistryKey));
    registry.DeleteKey(kProductKey);
    Load(true);
}

Variant TCustomQRSettings::ReadValue(std::string_view name, const Variant& defaultValue) const {
    TVettRegEdit registry;
    registry.RootKey = RootKey;
    registry.SetKey(RegistryKey);
    return registry.ReadValue(name, defaultValue);
}

bool TCustomQRSettings::WriteValue(std::string_view name, const Variant& value) const {
    TVettRegEdit registry;
    registry.RootKey = RootKey;
    registry.SetKey(RegistryKey);
    return registry.WriteValue(name, value);
}

void TCustomQRSettings::SaveServerSettings() const {
    WriteValue("Server", Server);
    WriteValue("FILEPORT", FilePort);
    WriteValue("USECOMPRESS", UseCompress);
    WriteValue("UseHTTP", UseHttp);
    WriteValue("FILECRYPT", FileCrypt);
    WriteValue("ADMINCRYPT", AdminCrypt);
}

}  // namespace tw
