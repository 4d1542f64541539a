/*
 * A fixed table of note topics, each with a key, a default caption and an HTML document, and an
 * index lookup of the document. FillNotesTree builds a one-level tree from the table. The first
 * topic becomes the root and every later topic a child of it. Each caption comes from the caller's
 * TTopicCaption, given the topic's key and default caption.
 */
#include "console/health/core/notes_topics.h"

namespace tw {

const std::array<TNotesTopic, kNotesTopicCount> kNotesTopics = {{
    {"Customiser_Root", "Topics", "Welcome.htm"},
    {"Customiser_Environment", "Environment", "Environment.htm"},
    {"Customiser_Chair", "Chair", "Chair.htm"},
    {"Customiser_Monitor", "Monitor", "Monitor.htm"},
    {"Customiser_Desk", "Desk", "Desk.htm"},
    {"Customiser_Mouse", "Mouse", "Mouse.htm"},
    {"Customiser_FootRest", "Foot Rest", "Footrest.htm"},
    {"Customiser_CopyHolder", "Copy Holder", "CopyHolder.htm"},
    {"Customiser_WristPad", "Wrist Pad", "Wristpad.htm"},
    {"Customiser_ArmSupport", "Arm Support", "Armsupport.htm"},
}};

std::optional<std::string_view> NotesTopicDocument(int index) {
    // An index outside the table, such as -1 or kNotesTopicCount, gives nullopt.
    if (index < 0 || index >= kNotesTopicCount) return std::nullopt;
    return kNotesTopics[index].document;
}

TTreeUtils::Node TTreeUtils::AddRoot(const std::string& text, int imageIndex) {
    // The root's selected picture is the next index after its normal one. lastRoot_ is set before
    // RootAdded runs, so the hook can see the new root.
    lastRoot_ = AddNode(nullptr, text, imageIndex, imageIndex + 1);
    RootAdded();
    return lastRoot_;
}

TTreeUtils::Node TTreeUtils::AddChild(Node parent, const std::string& text, int imageIndex,
                                      int selectedIndex) {
    return AddNode(parent, text, imageIndex, selectedIndex);
}

void FillNotesTree(TTreeUtils& tree, const TTopicCaption& caption) {
    constexpr int kClosedPicture = 0;
    constexpr int kOpenPicture = 1;
    const TNotesTopic& rootTopic = kNotesTopics[0];
    // The root gets picture 0 and, through AddRoot, picture 1 when selected, like its children.
    const TTreeUtils::Node root = tree.AddRoot(caption(rootTopic.key, rootTopic.caption), kClosedPicture);
    // The loop starts at 1 because entry 0 is the root.
    for (int index = 1; index < kNotesTopicCount; ++index) {
        const TNotesTopic& topic = kNotesTopics[index];
        tree.AddChild(root, caption(topic.key, topic.caption), kClosedPicture, kOpenPicture);
    }
}

}  // namespace tw
