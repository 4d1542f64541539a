/*
 * Mails a report by starting xdg-email with attachment arguments, waiting a bounded time for it,
 * and turning its exit status into a mail error code and then a TErrorOK. A missing viewer
 * installer only notes code 33 in a result that still succeeds; any failure of the mail opener
 * replaces that result.
 */
#include "print/desktop/core/report_mail.h"

#include <filesystem>
#include <map>

#include "platform/process.h"

namespace tw {
namespace {

// The result codes this file sets itself; 2, 6 and 11 also have texts in the table.
constexpr int kViewerNotFound = 33;
constexpr int kUnknownError = 34;
constexpr int kFailedToSend = 2;
constexpr int kAttachmentNotFound = 11;
constexpr int kAccessDenied = 6;

// Built once, on the first call; code 7 has no entry and ends as the unknown error.
const std::map<int, const char*>& mailErrorTexts() {
    static const std::map<int, const char*> texts = {
        {1, "User aborted."},
        {2, "Failed to send message."},
        {3, "Login failed."},
        {4, "There is insufficient disk space."},
        {5, "There is insufficient memory."},
        {6, "Access denied."},
        {8, "There are currently too many mail sessions open."},
        {9, "Too many files to send."},
        {10, "To many recipients to send to."},
        {11, "The file attachment could not be found."},
        {12, "The file attachment is currently in use."},
        {13, "Failed to write the file attachment."},
        {14, "Unknown recipient."},
        {15, "Bad recipient type."},
        {16, "No messages."},
        {17, "Invalid message."},
        {18, "Message text too large."},
        {19, "Invalid session."},
        {20, "Type not supported."},
        {21, "Ambiguous recipient."},
        {22, "Message is currently open / in use."},
        {23, "A network error has occurred."},
        {24, "Invalid edit fields."},
        {25, "Invalid recipients."},
        {26, "Option not supported."},
    };
    return texts;
}

std::string absolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // When the path cannot be made absolute it is passed on unchanged; lexically_normal folds
    // "/a/../b" into "/b".
    return error ? path : absolute.lexically_normal().string();
}

}  // namespace

std::vector<std::string> ReportMailArguments(const std::vector<std::string>& attachments) {
    std::vector<std::string> arguments;
    for (const std::string& attachment : attachments) {
        // Dropping empty names keeps a missing installer out of the command line.
        if (attachment.empty()) continue;
        // An absolute path cannot be taken for one of xdg-email's options.
        arguments.push_back("--attach");
        arguments.push_back(absolutePath(attachment));
    }
    return arguments;
}

// Exit statuses 1, 3 and 4 all become 2, so a caller cannot tell them apart.
int MailErrorCode(std::optional<int> exitStatus) {
    if (!exitStatus) return kFailedToSend;  // no mail opener to start
    switch (*exitStatus) {
        case 0:
            return 0;
        case 1:  // a command line it did not understand
        case 3:  // no mail program or tool to open one
        case 4:  // the mail program failed
            return kFailedToSend;
        case 2:
            return kAttachmentNotFound;
        case 5:
            return kAccessDenied;
        default:  // ended by a signal, or a status it does not document
            return kUnknownError;
    }
}

TErrorOK MailResult(int code) {
    TErrorOK result;
    // A result left as constructed stands for success.
    if (code <= 0) return result;
    result.Succeeded = false;
    const auto text = mailErrorTexts().find(code);
    if (text != mailErrorTexts().end()) {
        result.ErrorCode = code;
        result.ErrorText = text->second;
    } else {
        result.ErrorCode = kUnknownError;
        result.ErrorText = "An unknown Error has occurred";
    }
    return result;
}

TErrorOK SendReportMail(const std::string& fileName, bool withViewer) {
    TErrorOK result;
    std::vector<std::string> attachments{fileName};
    if (withViewer) {
        const std::string installer = GetViewerInstaller();
        // Only a note: Succeeded is left untouched and the document is still sent.
        if (installer.empty()) {
            result.ErrorCode = kViewerNotFound;
            result.ErrorText = "Leafview installation file not found.";
        }
        // Pushed even when empty; ReportMailArguments drops it.
        attachments.push_back(installer);
    }

    const std::shared_ptr<platform::ChildProcess> opener =
        platform::startProcess("xdg-email", ReportMailArguments(attachments));
    // Left empty when the opener cannot start, which MailErrorCode maps to 2.
    std::optional<int> status;
    if (opener) {
        status = opener->waitForExit(kMailOpenerWait);
        // Still running: the mail program has the message open.
        if (!status) return result;
    }
    const TErrorOK sent = MailResult(MailErrorCode(status));
    // Success returns the earlier result with any installer note; a failure replaces it.
    return sent.Succeeded ? result : sent;
}

}  // namespace tw
