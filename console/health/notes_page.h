#pragma once

#include <QIcon>
#include <QTreeWidget>
#include <array>
#include <memory>
#include <string>

#include "console/health/content_view.h"
#include "console/health/core/notes_topics.h"
#include "console/shell/page_registry.h"

namespace tw {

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
class TFrmNotes : public TConsolePage {
    Q_OBJECT

  public:
    // The topics' captions come from the console's language, their documents from
    // the program folder's Addins/Language/<language id>/Customiser/.
    TFrmNotes(const PageContext& context, QWidget* parent);
    ~TFrmNotes() override;

    QTreeWidget* TV() const { return tv_; }
    TContentView* WebBrowser1() const { return webBrowser1_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void TVChange(QTreeWidgetItem* node);

    QTreeWidget* tv_;
    TContentView* webBrowser1_;
    std::array<QIcon, 2> IL;  // closed and open node
    std::unique_ptr<TTreeViewUtils> treeUtils_;
};

}  // namespace tw
