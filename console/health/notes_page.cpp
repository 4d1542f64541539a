/*
 * Builds the workstation notes page: a fixed-width topic tree on the left and a content view
 * filling the rest. Each real showing clears the tree and refills it through FillNotesTree, with
 * captions looked up in the console's language, while the tree's signals are blocked; the last
 * root is then made current and TVChange is called once by hand. TVChange turns the selected
 * node's position in the whole tree into a topic document and navigates the view to it inside the
 * language's Customiser content folder. TTreeViewUtils adds the nodes, taking their icons from the
 * page's two-picture list.
 */
#include "console/health/notes_page.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QTreeWidgetItemIterator>

#include "console/health/core/content_folder.h"
#include "console/health/customiser_pictures.h"
#include "lib/language.h"
#include "lib/widgets/qt_convert.h"

namespace tw {
namespace {

constexpr int kTreeWidth = 193;

// Both pixel ratios go into one icon so the 16x16 node picture stays sharp on high-density
// screens.
QIcon nodePicture(const QString& name) {
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0})
        icon.addPixmap(CustomiserPicture(name, QSize(16, 16), ratio));
    return icon;
}

// The node's position counting every node above it, the root first.
int absoluteIndex(QTreeWidget* tree, const QTreeWidgetItem* node) {
    // The iterator visits each node before its children, so the first root is 0 and, for a root
    // with two children, the second child is 2; a node not found in the tree gives -1.
    int index = 0;
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it, ++index) {
        if (*it == node) return index;
    }
    return -1;
}

}  // namespace

TTreeUtils::Node TTreeViewUtils::AddNode(Node parent, const std::string& text, int imageIndex,
                                         int selectedIndex) {
    // A null parent makes a top-level item of the tree; otherwise the item becomes the last child
    // of Parent.
    auto* item = parent == nullptr ? new QTreeWidgetItem(TreeView)
                                   : new QTreeWidgetItem(static_cast<QTreeWidgetItem*>(parent));
    item->setText(0, toQString(text));
    QIcon icon;
    // The normal and selected pictures are merged into one icon; an index outside the list is
    // skipped, so -1 leaves that mode without a picture.
    const auto addPictures = [&](int index, QIcon::Mode mode) {
        if (index < 0 || index >= static_cast<int>(images_->size())) return;
        // Copying every size the list's icon holds keeps both the 1x and 2x pixmaps that
        // nodePicture put in it.
        for (const QSize size : (*images_)[index].availableSizes()) {
            icon.addPixmap((*images_)[index].pixmap(size), mode);
        }
    };
    addPictures(imageIndex, QIcon::Normal);
    addPictures(selectedIndex, QIcon::Selected);
    item->setIcon(0, icon);
    return item;
}

TFrmNotes::TFrmNotes(const PageContext& context, QWidget* parent) : TConsolePage(context, parent) {
    setObjectName("FrmNotes");
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    tv_ = new QTreeWidget;
    tv_->setObjectName("TV");
    tv_->setFixedWidth(kTreeWidth);
    tv_->setHeaderHidden(true);
    tv_->setRootIsDecorated(true);
    tv_->setIndentation(16);
    tv_->setIconSize(QSize(16, 16));
    tv_->setStyleSheet(
        "QTreeWidget { border: none; border-right: 1px solid #d5e1e4; background: #f6f9fa; "
        "padding-top: 6px; } QTreeWidget::item { padding: 3px 2px; }");
    webBrowser1_ = new TContentView;
    webBrowser1_->setObjectName("WebBrowser1");

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tv_);
    layout->addWidget(webBrowser1_, 1);

    IL = {nodePicture("NodeClosed"), nodePicture("NodeOpen")};
    // The helper keeps a pointer to IL, so IL is filled first; being declared before treeUtils_,
    // it is also destroyed after it.
    treeUtils_ = std::make_unique<TTreeViewUtils>(tv_, &IL);
    connect(tv_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { TVChange(current); });
}

TFrmNotes::~TFrmNotes() = default;

void TFrmNotes::showEvent(QShowEvent* event) {
    TConsolePage::showEvent(event);
    // A window restored from the task bar shows its pages again: only a real
    // showing starts afresh.
    if (event->spontaneous()) return;
    TVettLanguage& language = Context().console.Language();
    {
        // Blocking stops currentItemChanged from firing for each half-built state of the tree;
        // TVChange is therefore called by hand below once the tree is complete.
        const QSignalBlocker quiet(tv_);
        tv_->clear();
        FillNotesTree(*treeUtils_, [&language](std::string_view key, std::string_view caption) {
            return language.GetMessage(key, caption);
        });
        tv_->expandAll();
        tv_->setCurrentItem(static_cast<QTreeWidgetItem*>(treeUtils_->LastRoot()));
    }
    TVChange(tv_->currentItem());
}

void TFrmNotes::TVChange(QTreeWidgetItem* node) {
    if (node == nullptr) return;
    // A position with no topic document leaves the view on whatever page it last showed.
    const std::optional<std::string_view> document = NotesTopicDocument(absoluteIndex(tv_, node));
    if (!document) return;
    ConsoleContext& console = Context().console;
    const std::string folder =
        LanguageContentFolder(console.ProgramFolder(), console.Language().LanguageId(), "Customiser");
    // The document name is appended to the folder string as it stands, so the folder comes back
    // ending in a separator.
    webBrowser1_->Navigate(toQString(folder + std::string(*document)));
}

}  // namespace tw
