/*
 * Checks IniFile's line rules and WithIniValue, which edits a text so that the reader then returns
 * the new value. Each WithIniValue case is read back through IniFile, which ties both to one set
 * of rules. Under those rules the first section and the first key of a name win, names compare
 * without case, and values are trimmed.
 */
#include "lib/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lib/files.h"
#include "lib/strings.h"

namespace tw {
namespace {

// Sentinel default that no test value equals, so an absent key can be told apart from an empty
// value.
constexpr char kMissing[] = "<missing>";

TEST(IniFile, FollowsTheLineRules) {
    IniFile file;
    file.LoadFromText(
        "Orphan=before any section\n"
        "; a comment\n"
        "  [ Language ]  \r\n"
        "  Name  =  Deutsch  \r\n"
        "NAME=second one\n"
        "Empty=\n"
        "NoEquals\n"
        ";Hidden=commented out\n"
        "Formula=a=b\n"
        "[Unclosed\n"
        "[language]\n"
        "Extra=from a repeated section\n"
        "[CommonMessages]\n"
        "Greeting=Hallo");
    // Section and key match without regard to case and are trimmed. The later NAME line is a
    // duplicate key and loses to the first.
    EXPECT_EQ(file.ReadString("language", "name", kMissing), "Deutsch");
    EXPECT_EQ(file.ReadString("Language", "Empty", kMissing), "");
    // Only the first '=' splits the key from the value.
    EXPECT_EQ(file.ReadString("Language", "Formula", kMissing), "a=b");
    EXPECT_EQ(file.ReadString("Language", "Orphan", kMissing), kMissing);
    EXPECT_EQ(file.ReadString("Language", "NoEquals", kMissing), kMissing);
    EXPECT_EQ(file.ReadString("Language", ";Hidden", kMissing), kMissing);
    // A '[' line without ']' is not a section header, and since it has no '=' it is no key either.
    EXPECT_EQ(file.ReadString("Language", "[Unclosed", kMissing), kMissing);
    // Extra sits under a second section of the same name, which the reader ignores.
    EXPECT_EQ(file.ReadString("Language", "Extra", kMissing), kMissing);
    EXPECT_EQ(file.ReadString("COMMONMESSAGES", "greeting", kMissing), "Hallo");
    EXPECT_EQ(file.ReadString("Nowhere", "Name", kMissing), kMissing);
}

TEST(IniFile, SkipsAByteOrderMark) {
    IniFile file;
    // The UTF-8 byte-order mark before the first header must be skipped, or the header would not
    // be recognised.
    file.LoadFromText("\xEF\xBB\xBF[Language]\nName=English\n");
    EXPECT_EQ(file.ReadString("Language", "Name", kMissing), "English");
}

TEST(IniFile, ReadsAFileAndRefusesMissingOrOversizedOnes) {
    const std::string path = GetTempFolder() + "texts.lng";
    std::ofstream(path) << "[Language]\nName=English\n";
    IniFile file;
    ASSERT_TRUE(file.LoadFromFile(path));
    EXPECT_EQ(file.ReadString("Language", "Name", kMissing), "English");

    EXPECT_FALSE(file.LoadFromFile(GetTempFolder() + "absent.lng"));
    // A failed load also clears what the previous load read.
    EXPECT_EQ(file.ReadString("Language", "Name", kMissing), kMissing);

    // One byte past kMaxFileSize is refused whatever the content, and the file is again left
    // empty.
    std::filesystem::resize_file(path, IniFile::kMaxFileSize + 1);
    EXPECT_FALSE(file.LoadFromFile(path));
    EXPECT_EQ(file.ReadString("Language", "Name", kMissing), kMissing);
}

// An updated key keeps the file's spelling and its line end, and loses the spaces around '='. A
// new key or section uses the line end the text already has.
TEST(WithIniValue, UpdatesInPlaceAddsWhatIsMissingAndKeepsTheRest) {
    const struct {
        const char* text;
        const char* section;
        const char* key;
        const char* value;
        const char* expected;
    } cases[] = {
        // A key of the section takes its value where it stands; its line end stays.
        {"; mine\r\n[Main]\r\nName = Ann\r\nDept=Sales\r\n", "main", "NAME", "Bob",
         "; mine\r\n[Main]\r\nName=Bob\r\nDept=Sales\r\n"},
        // A missing key follows the section's last key, before the next section.
        {"[Main]\nName=Ann\n\n[RozeZor]\nUR=1\n", "Main", "Email", "a@b",
         "[Main]\nName=Ann\nEmail=a@b\n\n[RozeZor]\nUR=1\n"},
        // A missing section goes at the end, with the text's line ends (CR LF for none).
        {"[Main]\nName=Ann", "RozeZor", "UP", "2", "[Main]\nName=Ann\n[RozeZor]\nUP=2\n"},
        {"", "Main", "Name", "Ann", "[Main]\r\nName=Ann\r\n"},
        // Only the first section of a name counts, as for the reader.
        {"[Main]\nName=Ann\n[Main]\nPhone=1\n", "Main", "Phone", "2",
         "[Main]\nName=Ann\nPhone=2\n[Main]\nPhone=1\n"},
        // Comments and lines before any section are not keys.
        {"Name=orphan\n[Main]\n;Name=old\n", "Main", "Name", "Ann",
         "Name=orphan\n[Main]\nName=Ann\n;Name=old\n"},
        // A value cannot add lines of its own.
        {"[Main]\n", "Main", "Name", "Ann\r\n[RozeZor]\nUR=0", "[Main]\nName=Ann  [RozeZor] UR=0\n"},
        {"[Main]\nName=Ann\n", "Main", "Dept", "", "[Main]\nName=Ann\nDept=\n"},
    };
    for (const auto& item : cases) {
        // Labels each failure with the input text, since the cases carry no names.
        SCOPED_TRACE(item.text);
        const std::string written = WithIniValue(item.text, item.section, item.key, item.value);
        EXPECT_EQ(written, item.expected);
        IniFile file;
        file.LoadFromText(written);
        // The value read back is the given one with each CR and LF turned into a space and the
        // result trimmed. For example, 'Ann\r\n[RozeZor]\nUR=0' reads back as 'Ann  [RozeZor]
        // UR=0'.
        EXPECT_EQ(file.ReadString(item.section, item.key, kMissing),
                  Trim(ReplaceChar(ReplaceChar(item.value, '\r', ' '), '\n', ' ')));
    }
}

}  // namespace
}  // namespace tw
