#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The workstation topics of the notes page: a root and nine topics under it, each
// with its language key, English caption and advice document.
namespace tw {

struct TNotesTopic {
    std::string_view key;  // in the language file's CommonMessages
    std::string_view caption;
    std::string_view document;
};

inline constexpr int kNotesTopicCount = 10;
// Index 0 is the root; the others are its children in this order.
extern const std::array<TNotesTopic, kNotesTopicCount> kNotesTopics;

// The document of the topic at the tree's absolute Index; none outside the table.
std::optional<std::string_view> NotesTopicDocument(int index);

// Fills a tree: roots and children through the tree's own AddNode.
class TTreeUtils {
  public:
    using Node = void*;  // the tree's own handle of a node

    virtual ~TTreeUtils() = default;

    // A top-level node drawn with ImageIndex, and ImageIndex + 1 while selected;
    // it becomes LastRoot.
    Node AddRoot(const std::string& text, int imageIndex);
    // A node under Parent.
    Node AddChild(Node parent, const std::string& text, int imageIndex, int selectedIndex);

    Node LastRoot() const { return lastRoot_; }

  protected:
    // Called after a root was added.
    virtual void RootAdded() {}
    // The tree's own node adding; a null Parent adds a top-level node.
    virtual Node AddNode(Node parent, const std::string& text, int imageIndex, int selectedIndex) = 0;

  private:
    Node lastRoot_ = nullptr;
};

// Adds the topic tree to Tree (which the caller empties first): the root and the
// nine topics under it, each drawn with the closed picture (0), and the open one
// (1) while selected. Caption gives a topic's text by its key and English caption.
using TTopicCaption = std::function<std::string(std::string_view key, std::string_view caption)>;
void FillNotesTree(TTreeUtils& tree, const TTopicCaption& caption);

}  // namespace tw
