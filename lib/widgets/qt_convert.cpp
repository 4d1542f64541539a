/*
 * Converts between QDateTime and TDateTime through the date and time encoders and decoders,
 * keeping milliseconds.
 */
#include "lib/widgets/qt_convert.h"

namespace tw {

TDateTime toDateTime(const QDateTime& value) {
    const QDate date = value.date();
    const QTime time = value.time();
    const auto day = TryEncodeDate(date.year(), date.month(), date.day());
    const auto clock = TryEncodeTime(time.hour(), time.minute(), time.second(), time.msec());
    // When TryEncodeDate or TryEncodeTime gives no value, 0.0 is used for that part.
    return ComposeDateTime(day.value_or(0.0), clock.value_or(0.0));
}

QDateTime fromDateTime(TDateTime value) {
    const DateParts date = DecodeDate(value);
    const TimeParts time = DecodeTime(value);
    return QDateTime(QDate(date.year, date.month, date.day),
                     QTime(time.hour, time.minute, time.second, time.millisecond));
}

}  // namespace tw
