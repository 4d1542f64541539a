#include <qlabel.h>

#include <QtWidgets/QDialog>
