#pragma once

#include <QDateTime>
#include <QString>
#include <string>
#include <string_view>

#include "lib/date_time.h"

// Conversions at the boundary between the plain C++ library and Qt.
namespace tw {

inline QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string fromQString(const QString& text) {
    return text.toStdString();
}

// A local date and time as the suite's day count and back (milliseconds kept).
TDateTime toDateTime(const QDateTime& value);
QDateTime fromDateTime(TDateTime value);

}  // namespace tw
