#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lib/logger.h"
#include "lib/registry.h"
#include "lib/variant.h"

// The suite settings store: the per-user key SOFTWARE\Halvern Systems\HLVN, its
// machine-wide twin that only the installer writes, and the per-user data folders.
// Every program makes one, calls Load(false) at once and reads its fields; single
// values of the user key are read and written through ReadValue and WriteValue.
namespace tw {

// Values of the user key that more than one program reads or writes.
inline constexpr const char* kSuspendRemindersValue = "SuspendReminders";  // Boolean, the agent's
// The end of a suspension: a date-time number as text ("0.0#######", the locale's
// decimal separator).
inline constexpr const char* kResumeDateTimeValue = "ResumeDateTime";
inline constexpr const char* kRozeZorDoneValue = "RozeZorDone";  // Boolean: the wizard has run once
// The administration server of a managed installation: host and port.
inline constexpr const char* kAdminServerValue = "ADMINSVR";
inline constexpr const char* kAdminReportPortValue = "ADMINRPTPORT";
inline constexpr int32_t kDefaultAdminReportPort = 8888;

class TCustomQRSettings {
  public:
    TCustomQRSettings() { BuildRegistryKey(); }
    virtual ~TCustomQRSettings() = default;

    // <local application data>/HLVN/data/, or the program folder when it cannot be made.
    std::string DataPath;
    TDebugLevel DebugLevel = dlUnknown;
    int32_t FilePort = 0;
    std::string RegistryKey;
    TRootKey RootKey = hkCurrentUser;
    std::string Server;
    std::string TempPath;
    bool UseCompress = false;
    std::string CheckPointPath;
    bool FileCrypt = false;
    bool UseHttp = false;
    bool AdminCrypt = false;
    int32_t UdpMax = 0;
    int32_t UdpMin = 0;
    int32_t HttpPort = 0;
    // True for a standalone installation, false for one managed by a server.
    bool PersonalEdition = false;

    void BuildRegistryKey();

    // Makes the three folders (emptied first with ResetData) and reads the fields.
    // On a user's first start the server values of the machine key are copied into
    // the user key. A value that is missing or cannot be converted gives that
    // field's default; Load never fails.
    virtual void Load(bool ResetData);
    // Deletes the user key and the per-user folders, then loads afresh.
    virtual void Reset();

    // One value of the user key, typed by what is stored; Default when it is missing.
    Variant ReadValue(std::string_view name, const Variant& defaultValue) const;
    // One value into the user key, created when missing; false when it could not be written.
    bool WriteValue(std::string_view name, const Variant& value) const;
    // Writes Server, FILEPORT, USECOMPRESS, UseHTTP, FILECRYPT and ADMINCRYPT from the fields.
    void SaveServerSettings() const;

  private:
    void makeFolders(bool resetData);
    void readServerValues(const TVettRegEdit& registry, const std::string& serverDefault);
};

class TQRClientSettings : public TCustomQRSettings {};

}  // namespace tw
