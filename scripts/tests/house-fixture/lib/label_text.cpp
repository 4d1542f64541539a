#include <QLabel>
#include <QString>

#include "platform/process.h"
