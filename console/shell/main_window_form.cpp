/*
 * Builds the console window's controls in code and returns pointers to them in a ConsoleControls,
 * which TFrmOrvConsole keeps as c_. Each action is made once and shared: the menus, the toolbar
 * and the side menu's buttons all trigger the same QAction objects, and each side button follows
 * its action's enabled state. The central area is a fixed-width QToolBox on the left. On the right
 * are a heading with the mark and caption, the sub-heading bar, and the page area that is handed
 * to the page list. Object names are set throughout, so code that finds children by name, such as
 * the test hooks, can reach them.
 */
#include "console/shell/main_window_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "console/shell/console_art.h"

namespace tw {
namespace {

// Both heading bars have fixed heights so they never grow. Only the page area stretches with the
// window.
constexpr int kSideMenuWidth = 200;
constexpr int kHeadingHeight = 46;
constexpr int kSubHeadingHeight = 22;

// Applied to the side menu alone. It gives the tabs a gradient, the selected tab a different
// gradient, and the flat left-aligned buttons their own hover, pressed and disabled looks.
const char* const kSideMenuStyle =
    "QToolBox { background: #eef2f5; }"
    "QToolBox::tab { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfcfd, stop:1 #d9e0e6);"
    " border: 1px solid #aab6bf; border-radius: 2px; color: #1f2a30; font-weight: bold; padding-left: 6px; }"
    "QToolBox::tab:selected { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e4eef8,"
    " stop:1 #b8cee4); color: #0b2a4a; }"
    "QPushButton { text-align: left; padding: 6px 10px; border: 1px solid transparent; border-radius: 3px;"
    " background: transparent; color: #1f2a30; }"
    "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fff7dc, stop:1 #ffd98a);"
    " border-color: #d9b45a; }"
    "QPushButton:pressed { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbd38a,"
    " stop:1 #f5b04a); border-color: #c2913a; }"
    "QPushButton:disabled { color: #8a969e; }";

// Each action is a child of the window, not of a menu. It therefore stays findable by object name
// and can be placed in several menus and bars.
QAction* action(QMainWindow& window, const char* name, const QString& caption) {
    auto* item = new QAction(caption, &window);
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

// Menus appear on the bar in call order, which gives Task, Information, Setup, Help.
QMenu* menu(QMainWindow& window, const char* name, const QString& title) {
    QMenu* item = window.menuBar()->addMenu(title);
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

// A glow button of the side menu: it runs its action, and is enabled with it.
// Caption, when given, replaces the action's.
QPushButton* sideButton(QWidget* panel, const char* name, QAction* action, const QString& caption = {}) {
    // The text is copied once, so later changes to the action's text do not reach the button. Only
    // the enabled state stays linked, not visibility.
    auto* button = new QPushButton(caption.isEmpty() ? action->text() : caption, panel);
    button->setObjectName(QString::fromLatin1(name));
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    // A click triggers the action, so the button runs the same handler as the menu entry.
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    // Only changes are followed. Both button and action start enabled, so a later setEnabled, as
    // in applyMenuRules, is enough to keep them in step.
    QObject::connect(action, &QAction::enabledChanged, button, &QPushButton::setEnabled);
    // Relies on the QVBoxLayout that sidePanel gives every panel.
    panel->layout()->addWidget(button);
    return button;
}

QWidget* sidePanel(QToolBox* bar, const char* name, const QString& caption) {
    auto* panel = new QWidget(bar);
    panel->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(2);
    // A panel's index is its add order, which nbSideMenuPanelActivate relies on: 0 is Break
    // Reminder, 1 is Customiser and 2 is Health and Safety.
    bar->addItem(panel, caption);
    return panel;
}

void finishPanel(QWidget* panel) {
    // The stretch keeps the buttons packed at the top. Call it after a panel's last sideButton,
    // because a button added later would sit below the stretch.
    static_cast<QVBoxLayout*>(panel->layout())->addStretch();
}

QWidget* colouredPanel(QWidget* parent, const char* name, const QColor& colour) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    // Without autoFillBackground, the palette's Window colour would not be painted behind the
    // panel.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    panel->setPalette(palette);
    return panel;
}

void setTextColour(QWidget* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// From left to right: a Home label, a 275-pixel progress bar starting at 0 with its text hidden,
// and two empty labels. Only the status bar gets an object name, and none of these widgets is kept
// in ConsoleControls.
void buildStatusBar(QMainWindow& window) {
    QStatusBar* status = window.statusBar();
    status->setObjectName(QStringLiteral("staKBRStatus"));
    status->setSizeGripEnabled(true);
    auto* home = new QLabel(QObject::tr("Home"), status);
    home->setMinimumWidth(125);
    status->addWidget(home);
    auto* progress = new QProgressBar(status);
    progress->setFixedWidth(275);
    progress->setMaximumHeight(14);
    progress->setTextVisible(false);
    progress->setValue(0);
    status->addWidget(progress);
    auto* first = new QLabel(status);
    first->setMinimumWidth(110);
    status->addWidget(first);
    auto* second = new QLabel(status);
    second->setMinimumWidth(43);
    status->addWidget(second);
}

}  // namespace

ConsoleControls BuildConsoleForm(QMainWindow& window) {
    // The struct is value-initialised, so any control not assigned below stays nullptr.
    ConsoleControls c{};
    window.setObjectName(QStringLiteral("FrmOrvConsole"));
    // FormShow later replaces this title with the context's caption.
    window.setWindowTitle(QStringLiteral("Tidewell"));
    window.setWindowIcon(TidewellIcon());

    c.actMPReminder = action(window, "actMPReminder", QObject::tr("Micropause Reminder"));
    c.actEBReminder = action(window, "actEBReminder", QObject::tr("Exercise Break Reminder"));
    c.actConsoleExit = action(window, "actConsoleExit", QObject::tr("Exit"));
    // The RozeZor entry's enabled state is set later by applyMenuRules, from whether a wizard
    // runner is installed.
    c.actRozeZorShow = action(window, "actRozeZorShow", QObject::tr("RozeZor"));
    c.actEBCycleMonitor = action(window, "actEBCycleMonitor", QObject::tr("Break Cycle Monitor"));
    c.actEBAnalysis = action(window, "actEBAnalysis", QObject::tr("Break Analysis"));
    c.actEBSettings = action(window, "actEBSettings", QObject::tr("Break Settings"));
    c.actMPSettings = action(window, "actMPSettings", QObject::tr("Micropause Settings"));
    c.actEBDebug = action(window, "actEBDebug", QObject::tr("Break Debug"));
    c.actEnvironment = action(window, "actEnvironment", QObject::tr("Environment"));
    c.actCusomise = action(window, "actCusomise", QObject::tr("Customise"));
    c.actStress = action(window, "actStress", QObject::tr("Stress Assesor"));

    c.File1 = menu(window, "File1", QObject::tr("Task"));
    c.File1->addAction(c.actMPReminder);
    c.File1->addAction(c.actEBReminder);
    c.File1->addSeparator();
    c.File1->addAction(c.actConsoleExit);

    c.Information = menu(window, "Information", QObject::tr("Information"));
    // The & before a letter marks that letter as the entry's access key in the menu.
    c.ComputerHealthIssues = action(window, "ComputerHealthIssues", QObject::tr("&Computer Health Issues"));
    c.SafeWorkPracticesB = action(window, "SafeWorkPracticesB", QObject::tr("&Safe Work Practices"));
    c.WorkstationSetupB = action(window, "WorkstationSetupB", QObject::tr("&Workstation Setup"));
    c.RelatedInternetSites = action(window, "RelatedInternetSites", QObject::tr("&Related Internet Sites"));
    c.Information->addActions(
        {c.ComputerHealthIssues, c.SafeWorkPracticesB, c.WorkstationSetupB, c.RelatedInternetSites});

    c.Setup1 = menu(window, "Setup1", QObject::tr("Setup"));
    c.AdvancedBreakReminderSettings1 =
        action(window, "AdvancedBreakReminderSettings1", QObject::tr("Advanced Break Reminder Settings"));
    c.Setup1->addActions({c.actRozeZorShow, c.AdvancedBreakReminderSettings1});

    c.Help1 = menu(window, "Help1", QObject::tr("Help"));
    c.DiagnosticReport1 = action(window, "DiagnosticReport1", QObject::tr("System and Configuration Report"));
    // Ctrl+S opens the report, not Save. The toolbar's Save has no shortcut.
    c.DiagnosticReport1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    c.About1 = action(window, "About1", QObject::tr("About..."));
    // Break Debug sits in Help, where applyMenuRules may hide it.
    c.Help1->addActions({c.actEBDebug, c.DiagnosticReport1});
    c.Help1->addSeparator();
    c.Help1->addAction(c.About1);

    QToolBar* toolbar = window.addToolBar(QObject::tr("Toolbar"));
    toolbar->setObjectName(QStringLiteral("AdvToolBar1"));
    toolbar->setMovable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Save only asks the page currently shown to save its settings, through
    // AdvToolBarButton1Click.
    c.AdvToolBarButton1 = action(window, "AdvToolBarButton1", QObject::tr("Save"));
    c.AdvToolBarButton1->setIcon(window.style()->standardIcon(QStyle::SP_DialogSaveButton));
    c.AdvToolBarButton1->setToolTip(
        QObject::tr("<b>Save</b><br>On a setting screen this will saves all your changes"));
    c.AdvToolBarButton1->setStatusTip(QObject::tr("Save settings"));
    toolbar->addAction(c.AdvToolBarButton1);

    auto* central = new QWidget(&window);
    auto* columns = new QHBoxLayout(central);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);

    c.nbSideMenu = new QToolBox(central);
    c.nbSideMenu->setObjectName(QStringLiteral("nbSideMenu"));
    // The side menu keeps a fixed width of 200, so extra window width all goes to the right-hand
    // column.
    c.nbSideMenu->setFixedWidth(kSideMenuWidth);
    c.nbSideMenu->setStyleSheet(QString::fromLatin1(kSideMenuStyle));
    QWidget* breaks = sidePanel(c.nbSideMenu, "nbBreakReminder", QObject::tr("Break Reminder"));
    sideButton(breaks, "btnBreakCycleMonitor", c.actEBCycleMonitor);
    sideButton(breaks, "btnBreakAnalysis", c.actEBAnalysis);
    sideButton(breaks, "btnBreakSettings", c.actEBSettings, QObject::tr("Exercise Break Settings"));
    sideButton(breaks, "AdvGlowButton1", c.actMPSettings);
    finishPanel(breaks);
    QWidget* customiser = sidePanel(c.nbSideMenu, "AdvNavBarPanel2", QObject::tr("Customiser"));
    sideButton(customiser, "AdvGlowButton2", c.actEnvironment);
    sideButton(customiser, "AdvGlowButton3", c.actCusomise);
    finishPanel(customiser);
    QWidget* health = sidePanel(c.nbSideMenu, "AdvNavBarPanel1", QObject::tr("Health and Safety"));
    // Only the stress button is kept, because applyMenuRules hides or shows it and
    // nbSideMenuPanelActivate checks it.
    c.AdvStressButton = sideButton(health, "AdvStressButton", c.actStress);
    finishPanel(health);
    columns->addWidget(c.nbSideMenu);

    QWidget* right = colouredPanel(central, "pnlRight", Qt::white);
    auto* rows = new QVBoxLayout(right);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    QWidget* heading = colouredPanel(right, "AdvPanel1", Qt::white);
    heading->setFixedHeight(kHeadingHeight);
    auto* headingRow = new QHBoxLayout(heading);
    headingRow->setContentsMargins(10, 4, 10, 4);
    auto* icon = new QLabel(heading);
    icon->setObjectName(QStringLiteral("Image1"));
    // The mark is drawn at 34 pixels, which fits the 46-pixel heading less its 4-pixel top and
    // bottom margins, leaving 38.
    icon->setPixmap(TidewellMark(34));
    headingRow->addWidget(icon);
    c.PageCaption = new QLabel(heading);
    c.PageCaption->setObjectName(QStringLiteral("PageCaption"));
    QFont headingFont = c.PageCaption->font();
    headingFont.setBold(true);
    headingFont.setPointSize(15);
    c.PageCaption->setFont(headingFont);
    setTextColour(c.PageCaption, QColor(0, 0, 0x80));
    // Stretch 1 lets the caption take all the row's width after the icon.
    headingRow->addWidget(c.PageCaption, 1);
    rows->addWidget(heading);

    // The sub-heading bar starts visible. SetSubHeading hides it whenever its text is empty.
    c.pnSubHeading = colouredPanel(right, "pnSubHeading", QColor(0x88, 0xaf, 0xe4));
    c.pnSubHeading->setFixedHeight(kSubHeadingHeight);
    auto* subRow = new QHBoxLayout(c.pnSubHeading);
    subRow->setContentsMargins(10, 0, 10, 0);
    c.lblSubHeader = new QLabel(c.pnSubHeading);
    c.lblSubHeader->setObjectName(QStringLiteral("lblSubHeader"));
    QFont subHeadingFont = c.lblSubHeader->font();
    subHeadingFont.setBold(true);
    c.lblSubHeader->setFont(subHeadingFont);
    setTextColour(c.lblSubHeader, Qt::white);
    subRow->addWidget(c.lblSubHeader);
    rows->addWidget(c.pnSubHeading);

    // FormCreate hands this panel to the page list as the pages' parent. Stretch 1 gives it all
    // the height the two fixed bars leave.
    c.pnlContent = colouredPanel(right, "pnlContent", Qt::white);
    auto* pages = new QGridLayout(c.pnlContent);
    pages->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(c.pnlContent, 1);
    // The right-hand column takes stretch 1 beside the fixed-width side menu.
    columns->addWidget(right, 1);

    window.setCentralWidget(central);
    // The status bar is built last, after the central widget is in place.
    buildStatusBar(window);
    return c;
}

}  // namespace tw
