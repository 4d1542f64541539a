/*
 * Turns each standard control's state into the value text of a name=value pair, and gives the
 * date-time picker its own paired value and its one-time presets. The picker's presets run from
 * event() when Qt polishes the widget, unless Loaded was called before; loaded_ keeps them from
 * running twice.
 */
#include "lib/widgets/paired_value_controls.h"

#include <QEvent>

#include "lib/date_text.h"
#include "lib/dates.h"
#include "lib/float_format.h"
#include "lib/numbers.h"

namespace tw {

std::string PairedValueTextOf(const QLineEdit& edit) {
    return fromQString(edit.text());
}

std::string PairedValueTextOf(const QPlainTextEdit& memo) {
    QStringList lines = memo.toPlainText().split(QLatin1Char('\n'));
    // A memo's last line break does not begin another line.
    if (lines.last().isEmpty()) lines.removeLast();
    // Every kept line gets CR LF, the last one too: "a\nb" and "a\nb\n" both give "a\r\nb\r\n",
    // and an empty memo splits to one empty line, which is dropped, so the result is empty.
    std::string text;
    for (const QString& line : lines)
        text += fromQString(line) + "\r\n";
    return text;
}

std::string PairedValueTextOf(const QCheckBox& checkBox) {
    // A partially checked box counts as unchecked and gives "0".
    return checkBox.checkState() == Qt::Checked ? "-1" : "0";
}

std::string PairedValueTextOf(const RadioGroup& group) {
    // RadioGroup gives each button its position as its id, so this is the chosen item's position,
    // or -1 when none is chosen.
    return IntToText(group.ItemIndex());
}

std::string PairedValueTextOf(const QSpinBox& spinEdit) {
    return IntToText(spinEdit.value());
}

std::string PairedValueTextOf(const QComboBox& comboBox) {
    return fromQString(comboBox.currentText());
}

std::string PairedValueTextOf(const CheckListBox& checkListBox) {
    return fromQString(ItemTextOf(checkListBox, checkListBox.ItemIndex()));
}

TVettPVDateTimePicker::TVettPVDateTimePicker(QWidget* parent)
    : QDateTimeEdit(parent), PairedValueName(static_cast<const QObject&>(*this)) {
    setCalendarPopup(true);
}

TDateTime TVettPVDateTimePicker::DateTime() const {
    return toDateTime(dateTime());
}

void TVettPVDateTimePicker::SetDateTime(TDateTime value) {
    setDateTime(fromDateTime(value));
}

std::string TVettPVDateTimePicker::GetPairedValue() const {
    // With ValueAsExtended the day count is written through FormatFloat with an empty format and
    // is not quoted; otherwise the date-time is formatted by ValueFormat and quoted as an SQL
    // literal.
    const std::string value = valueAsExtended_ ? FormatFloat("", DateTime())
                                               : QuotedSQL(FormatDateTime(GetValueFormat(), DateTime()));
    return GetFieldName() + "=" + value;
}

void TVettPVDateTimePicker::Loaded() {
    loaded_ = true;
    // The clock is read once, so the date and time presets agree on one moment; today is that
    // moment with its time removed.
    const TDateTime now = clock_();
    const TDateTime today = DateOf(now);
    // psNone keeps the date already shown; every other date preset replaces only the date part.
    QDate date = dateTime().date();
    switch (preSetDate_) {
        case psStartOfMonth:
            date = fromDateTime(StartOfMonth(today)).date();
            break;
        case psToday:
            date = fromDateTime(today).date();
            break;
        case psEndOfMonth:
            date = fromDateTime(EndOfMonth(today)).date();
            break;
        case psStartOfYear:
            date = fromDateTime(StartOfYear(today)).date();
            break;
        case psEndOfYear:
            date = fromDateTime(EndOfYear(today)).date();
            break;
        case psNone:
            break;
    }
    // Time presets likewise replace only the time, so psToday with ptNone keeps the time already
    // shown.
    QTime time = dateTime().time();
    switch (preSetTime_) {
        case ptNow:
            time = fromDateTime(now).time();
            break;
        case ptStartOfDay:
            time = QTime(0, 0, 1);
            break;  // one second past midnight, not midnight
        case ptMidday:
            time = QTime(12, 0, 0);
            break;
        case ptEndOfDay:
            time = QTime(23, 59, 59);
            break;
        case ptNone:
            break;
    }
    setDateTime(QDateTime(date, time));
}

bool TVettPVDateTimePicker::event(QEvent* event) {
    // Polish arrives before the first show; the base handling runs afterwards in every case.
    if (event->type() == QEvent::Polish && !loaded_) Loaded();
    return QDateTimeEdit::event(event);
}

}  // namespace tw
