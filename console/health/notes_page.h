#pragma once

#include <QIcon>
#include <QTreeWidget>
#include <QWidget>
#include <array>
#include <memory>
#include <string>

#include "console/health/content_view.h"
#include "console/health/core/notes_topics.h"

namespace tw {

class TVettLanguage;

// The tree helper over a Qt tree: the node pictures come from the page's list.
class TTreeViewUtils : public TTreeUtils {
  public:
    TTreeViewUtils(QTreeWidget* treeView, const std::array<QIcon, 2>* images)
        : TreeView(treeView), images_(images) {}

    QTreeWidget* TreeView;

  protected:
    Node AddNode(Node parent, const std::string& text, int imageIndex, int selectedIndex) override;

  private:
    const std::array<QIcon, 2>* images_;
};

// The console's workstation notes: a tree of topics and, beside it, the advice
// document of the topic selected, in the user's language.
class TFrmNotes : public QWidget {
    Q_OBJECT

  public:
    // ProgramFolder holds Addins/Language/<language id>/Customiser/.
    explicit TFrmNotes(std::string programFolder, QWidget* parent = nullptr);
    ~TFrmNotes() override;

    // The console's language object: the topics' captions and the language id.
    // Without one the English captions and pages are shown.
    void SetLanguage(TVettLanguage* language) { FLanguage = language; }

    QTreeWidget* TV() const { return tv_; }
    TContentView* WebBrowser1() const { return webBrowser1_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void TVChange(QTreeWidgetItem* node);

    std::string programFolder_;
    TVettLanguage* FLanguage = nullptr;
    QTreeWidget* tv_;
    TContentView* webBrowser1_;
    std::array<QIcon, 2> IL;  // closed and open node
    std::unique_ptr<TTreeViewUtils> treeUtils_;
};

}  // namespace tw
