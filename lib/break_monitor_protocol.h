#pragma once

#include <chrono>
#include <cstdint>

#include "platform/message_bus.h"

// The break-monitor protocol: the window messages the console, the reminder pop-up,
// the exercise coach and the monitoring agent exchange. Every program takes the
// names, codes and windows from here.
namespace tw {

// Registered messages, by the exact names each program registers.
inline constexpr const char* kMsgBreakControlName = "6A830A96-5F1D-4023-9D3D-C9D94D36F204";
inline constexpr const char* kMsgBreakStatusName = "113B8922-CEAB-4123-8CE3-44263B1A2E0A";
inline constexpr const char* kMsgReminderStatusName = "8843C85F-539E-44AF-873C-42D9D69B1E19";
inline constexpr const char* kMsgSettingsChangedName = "ChangedSettingsID";  // wParam 0, lParam 0
inline constexpr const char* kStretchPadMsgIDName = "StretchPadMsgID";       // wParam 0, lParam 0

// The console's command to the agent window; wParam is the command.
inline constexpr std::uint32_t WM_AGENTCOMMAND = platform::WM_APP + 110;

// MsgBreakControl codes (wParam); lParam as noted.
inline constexpr platform::WParam kControlAnnouncePage = 201;     // the monitor page's window
inline constexpr platform::WParam kControlConsoleClosing = 202;   // the console main window
inline constexpr platform::WParam kControlWhoIsThere = 203;       // the monitor page's window
inline constexpr platform::WParam kControlShowConsole = 204;      // the agent's window
inline constexpr platform::WParam kControlForceMicroPause = 104;  // a cycle state
inline constexpr platform::WParam kControlForceExerciseBreak = 105;
inline constexpr platform::WParam kControlRegisterPopup = 301;  // the pop-up's window
inline constexpr platform::WParam kControlForgetPopup = 302;    // the pop-up's window
// 204 goes from the agent to the console main window when the person asks the agent
// to open a console that runs already: the window comes to the front.

// The cycle states 104 and 105 force.
inline constexpr platform::LParam kCycleInitial = 0;
inline constexpr platform::LParam kCycleSoon = 1;
inline constexpr platform::LParam kCycleWarning = 2;
inline constexpr platform::LParam kCycleComplete = 3;

// MsgBreakStatus codes (wParam), from the agent to the console main window.
inline constexpr platform::WParam kStatusReloadSettings = 1;
inline constexpr platform::WParam kStatusMonitorStarted = 101;  // lParam: the agent's window
inline constexpr platform::WParam kStatusMonitorStopped = 102;
inline constexpr platform::WParam kStatusQuery = 103;
inline constexpr platform::WParam kStatusMicroPauseBreak = 210;  // lParam: progress 0..99
inline constexpr platform::WParam kStatusMicroPauseCycle = 211;
inline constexpr platform::WParam kStatusExerciseBreakBreak = 220;
inline constexpr platform::WParam kStatusExerciseBreakCycle = 221;

// MsgReminderStatus codes (wParam), from the agent to the reminder pop-up.
inline constexpr platform::WParam kReminderMonitorStopped = 102;
// 310, lParam: the seconds of rest taken in the current break, 0 up to the break's
// length (the full length once the break is taken). The pop-up's bar runs over the
// break's length and the pop-up hands the seconds to the exercise coach as the
// break's elapsed time.
inline constexpr platform::WParam kReminderInactivity = 310;

// WM_AGENTCOMMAND commands (wParam, with their lParam) and the reply's meaning.
inline constexpr platform::WParam kAgentStatusQuery = 10201;  // lParam 1
inline constexpr platform::WParam kAgentStarted = 10207;      // lParam 0
inline constexpr platform::LResult kAgentMonitoringBit = 0x10;

// WM_COPYDATA tags (dwData) of the agent's texts to the console main window.
inline constexpr std::uint64_t kCopyDataMicroPauseText = 212;
inline constexpr std::uint64_t kCopyDataExerciseBreakText = 222;

// How long a sender waits.
inline constexpr std::chrono::milliseconds kAgentCommandTimeout{5000};
inline constexpr std::chrono::milliseconds kPopupCloseTimeout{2000};

// The windows the programs look for, and the agent's program file.
inline constexpr const char* kAgentWindowClass = "TMonTLM";
inline constexpr const char* kAgentWindowCaption = "Tapline Monitor";
inline constexpr const char* kReminderWindowClass = "TOmon";
inline constexpr const char* kReminderWindowCaption = "Orvane Reminder";
inline constexpr const char* kAgentFileName = "mon_tlm.dll";
// The console main window, to which the agent sends its status and texts.
inline constexpr const char* kConsoleWindowClass = "TFrmOrvConsole";

}  // namespace tw
