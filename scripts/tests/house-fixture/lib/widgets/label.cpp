#include <QLabel>
#include <QtWidgets/QDialog>
