#pragma once

#include <QDialog>

class QLabel;

namespace tw {

class TVettHyperLabel;

// The about box: the program's version and title, the maker's notice line and web
// site, the operating system and the computer's memory.
class TFrmAbout : public QDialog {
    Q_OBJECT

  public:
    explicit TFrmAbout(QWidget* parent = nullptr);

  private:
    QLabel* Version;
    QLabel* lblCopyright;
    TVettHyperLabel* VettHyperLabel1;
    QLabel* OS;
    QLabel* PhysMem;
};

// Shows the about box modally and frees it.
void ShowAbout(QWidget* parent);

}  // namespace tw
