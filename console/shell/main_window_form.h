#pragma once

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolBox>

// The controls of the console main window, as its form resource lays them out:
// the menus and actions, the toolbar's Save, the side menu with its three panels,
// the heading and sub-heading bar, the page area and the status bar.
namespace tw {

struct ConsoleControls {
    QAction* actMPReminder;
    QAction* actEBReminder;
    QAction* actConsoleExit;
    QAction* actRozeZorShow;
    QAction* actEBCycleMonitor;
    QAction* actEBAnalysis;
    QAction* actEBSettings;
    QAction* actMPSettings;
    QAction* actEBDebug;
    QAction* actEnvironment;
    QAction* actCusomise;
    QAction* actStress;

    QMenu* File1;
    QMenu* Information;
    QMenu* Setup1;
    QMenu* Help1;
    QAction* ComputerHealthIssues;
    QAction* SafeWorkPracticesB;
    QAction* WorkstationSetupB;
    QAction* RelatedInternetSites;
    QAction* AdvancedBreakReminderSettings1;
    QAction* DiagnosticReport1;
    QAction* About1;

    QAction* AdvToolBarButton1;  // Save
    QToolBox* nbSideMenu;
    QPushButton* AdvStressButton;
    QLabel* PageCaption;
    QWidget* pnSubHeading;
    QLabel* lblSubHeader;
    QWidget* pnlContent;
};

// Builds the controls into Window; the behaviour is connected by the window.
ConsoleControls BuildConsoleForm(QMainWindow& window);

}  // namespace tw
