#pragma once

#include <array>
#include <string_view>

// Sysnote's own texts, in one place for the road, the forms and the tests.
namespace tw::sysnote {

inline constexpr std::string_view kStatusBuilding = "Building Report";
inline constexpr std::string_view kStatusReady = "Report Ready";
inline constexpr std::string_view kStatusSending = "Sending Report";
inline constexpr std::string_view kStatusSent = "Report Sent";
// Followed by what went wrong.
inline constexpr std::string_view kStatusNotSent = "Report Not Sent: ";
inline constexpr std::string_view kCloseCaption = "&Close";

inline constexpr std::string_view kUserDetailsFile = "qDRep.ini";
// The user's details kept in qDRep.ini, in the order the window shows them and the
// header holds them.
inline constexpr std::array<std::string_view, 4> kUserDetails = {"Name", "Company", "Email", "Phone"};
inline constexpr std::string_view kEcho = "Testing Testing";
inline constexpr int kReportWsid = 9996;

inline constexpr std::string_view kReporterNotCreated =
    "Failed to create TOrvDiagnosticReporter: Closing Application";
inline constexpr std::string_view kNoHeader = "TFrmMain.btnSendClick: Sysnote not assigned.";
inline constexpr std::string_view kProxyNotCreated = "TFrmMain.SendReport: OrvSoap creation failed";
inline constexpr std::string_view kConnectFailed = "TFrmMain.SendReport: Failed to connect to server";
inline constexpr std::string_view kReportFailed = "TFrmMain.SendReport: ReportDiagnostics failed";
inline constexpr std::string_view kCouldNotDelete = "Could not delete";

inline constexpr std::string_view kPrivacyAddress = "https://www.halvern.example/privacy";
inline constexpr std::string_view kPrintTitle = "Orvane Diagnostics Report";

}  // namespace tw::sysnote
