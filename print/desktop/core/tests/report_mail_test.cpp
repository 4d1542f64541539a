// Sending a report document by e-mail through a stand-in xdg-email that records
// its arguments and answers with a chosen exit status; the result codes.
#include "print/desktop/core/report_mail.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "lib/files.h"
#include "lib/registry.h"
#include "print/desktop/core/tests/mail_opener_stand_in.h"

namespace tw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using MailOpener = testing::MailOpenerStandIn;

// Each test writes its files into the shared temp folder; a second call with the same name
// overwrites the file.
std::string makeFile(const std::string& name) {
    const std::string path = GetTempFolder() + name;
    std::ofstream(path) << "content";
    return path;
}

// The fatal assertion returns from this helper only, so the test goes on after a failed write.
void registerInstaller(const std::string& path) {
    TVettRegEdit registry;
    registry.SetKey("SOFTWARE\\Leafview\\Install");
    ASSERT_TRUE(registry.WriteValue("InstallProgram", path));
}

TEST(ReportMailTest, TheDocumentIsTheOneAttachment) {
    const MailOpener opener;
    opener.install(0);
    const std::string document = makeFile("breaks.rdf");
    const TErrorOK result = SendReportMail(document, false);
    EXPECT_TRUE(result.Succeeded);
    // -1 with an empty text is how a result untouched by any error looks.
    EXPECT_EQ(result.ErrorCode, -1);
    EXPECT_THAT(result.ErrorText, IsEmpty());
    EXPECT_THAT(opener.arguments(), ElementsAre("--attach", document));
}

TEST(ReportMailTest, TheViewersInstallerGoesWithTheDocument) {
    const MailOpener opener;
    opener.install(0);
    const std::string document = makeFile("breaks.rdf");
    const std::string installer = makeFile("leafview-setup.run");
    registerInstaller(installer);
    // A registered file that exists is returned as the installer.
    EXPECT_EQ(GetViewerInstaller(), installer);
    const TErrorOK result = SendReportMail(document, true);
    EXPECT_EQ(result.ErrorCode, -1);
    // Attachments keep their order: the document's pair comes first.
    EXPECT_THAT(opener.arguments(), ElementsAre("--attach", document, "--attach", installer));
}

TEST(ReportMailTest, AMissingInstallerIsReportedWhileTheDocumentStillGoes) {
    const MailOpener opener;
    opener.install(0);
    const std::string document = makeFile("breaks.rdf");
    // The installer is missing both when nothing is registered and when the registered file was
    // never made; either way the expected result is success with note 33.
    for (bool registered : {false, true}) {
        SCOPED_TRACE(registered);
        if (registered) registerInstaller(GetTempFolder() + "deleted-setup.run");
        EXPECT_EQ(GetViewerInstaller(), "");
        const TErrorOK result = SendReportMail(document, true);
        EXPECT_TRUE(result.Succeeded);
        EXPECT_EQ(result.ErrorCode, 33);
        EXPECT_EQ(result.ErrorText, "Leafview installation file not found.");
        // No empty second attachment.
        EXPECT_THAT(opener.arguments(), ElementsAre("--attach", document));
    }
}

TEST(ReportMailTest, TheMailOpenersRefusalBecomesTheResult) {
    struct Case {
        int status;
        int code;
        const char* text;
    };
    // Exit statuses map through MailErrorCode and then MailResult: 3 and 4 to 2, 2 to 11, 5 to 6,
    // and 9 to 34.
    const Case cases[] = {
        {3, 2, "Failed to send message."},  // no mail program
        {4, 2, "Failed to send message."}, {2, 11, "The file attachment could not be found."},
        {5, 6, "Access denied."},          {9, 34, "An unknown Error has occurred"},
    };
    const MailOpener opener;
    const std::string document = makeFile("breaks.rdf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        opener.install(c.status);
        // A refusal replaces the missing installer's note.
        const TErrorOK result = SendReportMail(document, true);
        EXPECT_FALSE(result.Succeeded);
        EXPECT_EQ(result.ErrorCode, c.code);
        EXPECT_EQ(result.ErrorText, c.text);
    }
}

TEST(ReportMailTest, WithoutAMailOpenerNothingIsSent) {
    // install is never called, and the expected code 2 is what MailErrorCode gives when no status
    // comes back.
    const MailOpener nothingInstalled;
    const TErrorOK result = SendReportMail(makeFile("breaks.rdf"), false);
    EXPECT_FALSE(result.Succeeded);
    EXPECT_EQ(result.ErrorCode, 2);
    EXPECT_EQ(result.ErrorText, "Failed to send message.");
}

TEST(ReportMailTest, AttachmentsAreAbsoluteAndNeverEmpty) {
    // Relative names resolve against the temp folder from here on, which the first expectation
    // relies on.
    std::filesystem::current_path(GetTempFolder());
    // A name starting with "-" comes out absolute, so it cannot be read as an option, and the
    // empty name is dropped.
    EXPECT_THAT(ReportMailArguments({"-rf.rdf", ""}), ElementsAre("--attach", GetTempFolder() + "-rf.rdf"));
    EXPECT_THAT(ReportMailArguments({"/a/../b/c.rdf"}), ElementsAre("--attach", "/b/c.rdf"));
    EXPECT_THAT(ReportMailArguments({""}), IsEmpty());
}

TEST(ReportMailTest, EveryMailErrorCodeHasItsText) {
    struct Case {
        int code;
        int errorCode;
        const char* text;
    };
    // Codes 7, 27 and 1000 have no table entry and all become 34 with the generic text; every
    // listed code keeps its own number.
    const Case cases[] = {
        {1, 1, "User aborted."},
        {2, 2, "Failed to send message."},
        {3, 3, "Login failed."},
        {4, 4, "There is insufficient disk space."},
        {5, 5, "There is insufficient memory."},
        {6, 6, "Access denied."},
        {7, 34, "An unknown Error has occurred"},
        {8, 8, "There are currently too many mail sessions open."},
        {9, 9, "Too many files to send."},
        {10, 10, "To many recipients to send to."},
        {11, 11, "The file attachment could not be found."},
        {12, 12, "The file attachment is currently in use."},
        {13, 13, "Failed to write the file attachment."},
        {14, 14, "Unknown recipient."},
        {15, 15, "Bad recipient type."},
        {16, 16, "No messages."},
        {17, 17, "Invalid message."},
        {18, 18, "Message text too large."},
        {19, 19, "Invalid session."},
        {20, 20, "Type not supported."},
        {21, 21, "Ambiguous recipient."},
        {22, 22, "Message is currently open / in use."},
        {23, 23, "A network error has occurred."},
        {24, 24, "Invalid edit fields."},
        {25, 25, "Invalid recipients."},
        {26, 26, "Option not supported."},
        {27, 34, "An unknown Error has occurred"},
        {1000, 34, "An unknown Error has occurred"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const TErrorOK result = MailResult(c.code);
        EXPECT_FALSE(result.Succeeded);
        EXPECT_EQ(result.ErrorCode, c.errorCode);
        EXPECT_EQ(result.ErrorText, c.text);
    }
    // Zero and negative codes are success, with ErrorCode -1.
    for (int success : {0, -5}) {
        EXPECT_TRUE(MailResult(success).Succeeded);
        EXPECT_EQ(MailResult(success).ErrorCode, -1);
    }
}

TEST(ReportMailTest, TheOpenersExitStatusMapsOntoTheMailCodes) {
    // Both a missing opener and statuses 1, 3 and 4 give 2; any status outside 0..5, here 128 + 9,
    // gives 34.
    EXPECT_EQ(MailErrorCode(std::nullopt), 2);
    EXPECT_EQ(MailErrorCode(0), 0);
    EXPECT_EQ(MailErrorCode(1), 2);
    EXPECT_EQ(MailErrorCode(2), 11);
    EXPECT_EQ(MailErrorCode(3), 2);
    EXPECT_EQ(MailErrorCode(4), 2);
    EXPECT_EQ(MailErrorCode(5), 6);
    EXPECT_EQ(MailErrorCode(128 + 9), 34);
}

}  // namespace
}  // namespace tw
