/*
 * Tests three helpers of the health content: spotting browser event addresses, choosing a
 * language's content folder with English as the fallback, and the notes topic table with the tree
 * it fills. The tree test uses a recording subclass of TTreeUtils whose node handles are addresses
 * into its own array. A parent handle therefore maps back to the position of the node added
 * earlier.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "console/health/core/browser_event.h"
#include "console/health/core/content_folder.h"
#include "console/health/core/notes_topics.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

TEST(BrowserEvent, OnlyTheEventPrefixInAnyCaseIsAnEvent) {
    struct Case {
        const char* address;
        std::optional<std::string> event;
    };
    // The prefix matches in any case, and the text after the colon is the event, which may be
    // empty. An address that lacks the colon, lengthens the word, or holds the prefix only later
    // on is no event.
    const std::vector<Case> cases = {
        {"browserevent:1", "1"},
        {"BROWSEREVENT:1", "1"},
        {"BrowserEvent:1", "1"},
        {"browserevent:2", "2"},
        {"browserevent:", ""},
        {"browserevent:10", "10"},
        {"browserevent", std::nullopt},
        {"browserevents:1", std::nullopt},
        {"file:///opt/Addins/Language/1033/Stress/Welcome.htm", std::nullopt},
        {"https://example.org/browserevent:1", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BrowserEvent(c.address), c.event) << c.address;
}

TEST(LanguageContentFolder, TheUsersLanguageElseEnglish) {
    const fs::path program = fs::path(testing::TempDir()) / "program";
    // Only the 1031 Stress folder exists, so every other language or folder falls back to 1033.
    fs::create_directories(program / "Addins/Language/1031/Stress");
    const std::string folder = program.string() + "/";
    EXPECT_EQ(LanguageContentFolder(folder, 1031, "Stress"), folder + "Addins/Language/1031/Stress/");
    EXPECT_EQ(LanguageContentFolder(folder, 1031, "Customiser"), folder + "Addins/Language/1033/Customiser/");
    EXPECT_EQ(LanguageContentFolder(folder, 1036, "Stress"), folder + "Addins/Language/1033/Stress/");
    EXPECT_EQ(LanguageContentFolder(program.string(), 1031, "Stress"),
              folder + "Addins/Language/1031/Stress/")
        << "a program folder given without its trailing '/'";
}

// Indices 0..9 map to the table, while -1 and 10 lie outside it and give none.
TEST(NotesTopics, DocumentsByTreeIndex) {
    EXPECT_EQ(NotesTopicDocument(0), "Welcome.htm");
    EXPECT_EQ(NotesTopicDocument(2), "Chair.htm");
    EXPECT_EQ(NotesTopicDocument(9), "Armsupport.htm");
    EXPECT_EQ(NotesTopicDocument(-1), std::nullopt);
    EXPECT_EQ(NotesTopicDocument(10), std::nullopt);
}

// A tree that records what it is asked to add.
class RecordingTree : public TTreeUtils {
  public:
    struct Added {
        int parent;  // -1 for a root
        std::string text;
        int image;
        int selectedImage;
    };
    std::vector<Added> nodes;
    int rootsAdded = 0;

  protected:
    void RootAdded() override { ++rootsAdded; }
    Node AddNode(Node parent, const std::string& text, int imageIndex, int selectedIndex) override {
        nodes.push_back({parent == nullptr ? -1 : indexOf(parent), text, imageIndex, selectedIndex});
        // The handle is the address of the slot at this node's position, so up to 32 nodes can be
        // told apart.
        return &handles_[nodes.size() - 1];
    }

  private:
    // The pointer difference gives back the slot index, which is the node's position in nodes.
    int indexOf(Node node) const { return static_cast<int*>(node) - handles_; }
    int handles_[32] = {};
};

TEST(NotesTopics, TreeHasTheRootWithTheNineTopicsUnderIt) {
    RecordingTree tree;
    // Only two keys are translated. The others must come back as their English caption, which
    // shows the callback is asked once per topic.
    const std::map<std::string_view, std::string> translated = {{"Customiser_Root", "Themen"},
                                                                {"Customiser_Chair", "Stuhl"}};
    FillNotesTree(tree, [&](std::string_view key, std::string_view caption) {
        const auto found = translated.find(key);
        return found != translated.end() ? found->second : std::string(caption);
    });
    ASSERT_EQ(tree.nodes.size(), 10u);
    // Only the topic root is added as a root, so RootAdded runs once.
    EXPECT_EQ(tree.rootsAdded, 1);
    EXPECT_EQ(tree.nodes[0].parent, -1);
    EXPECT_EQ(tree.nodes[0].text, "Themen");
    EXPECT_EQ(tree.nodes[0].image, 0);
    EXPECT_EQ(tree.nodes[0].selectedImage, 1);
    // The nine topics in table order, with the translated chair caption in second place.
    const std::vector<std::string> children = {"Environment", "Stuhl",     "Monitor",
                                               "Desk",        "Mouse",     "Foot Rest",
                                               "Copy Holder", "Wrist Pad", "Arm Support"};
    for (std::size_t i = 0; i < children.size(); ++i) {
        const RecordingTree::Added& node = tree.nodes[i + 1];
        EXPECT_EQ(node.parent, 0);
        EXPECT_EQ(node.text, children[i]);
        EXPECT_EQ(node.image, 0);
        EXPECT_EQ(node.selectedImage, 1);
    }
}

}  // namespace
}  // namespace tw
