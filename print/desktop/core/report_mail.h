#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "print/engine/print_misc.h"

namespace tw {

// Hands a report document file to the user's mail program as the attachment of a
// new message, through xdg-email; WithViewer attaches the report viewer's
// installer too. Returns when the mail program has taken the message, refused it,
// or kept it open for longer than the wait (it then has it). Every problem ends in
// the result: a missing installer gives 33 while the message still goes out with
// the document; a refusal gives the mail error of the table below.
TErrorOK SendReportMail(const std::string& fileName, bool withViewer);

// ----- The parts of sending, for the tests.

// How long SendReportMail waits for the mail opener: it reports its errors at
// once, but may then stay until the mail program it started is closed.
inline constexpr std::chrono::seconds kMailOpenerWait{5};

// xdg-email's arguments for the attachments, each given as an absolute path; an
// empty one is left out.
std::vector<std::string> ReportMailArguments(const std::vector<std::string>& attachments);

// The mail error code of xdg-email's outcome: its exit status, or nothing when it
// could not be started at all. 0 is success.
int MailErrorCode(std::optional<int> exitStatus);

// The result for a mail error code: success for 0 or less, the table's text for a
// known code, 34 "An unknown Error has occurred" for any other.
TErrorOK MailResult(int code);

}  // namespace tw
