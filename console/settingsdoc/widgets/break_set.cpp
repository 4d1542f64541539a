#include "console/settingsdoc/widgets/break_set.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "console/settingsdoc/bound_values.h"

namespace tw {

// A field of the panel. The model decides every value and the values the field
// takes: typing hands it the text, the up and down buttons and leaving the field
// go through its rules, and the field then shows what the model holds.
class BreakSetSpinBox : public QSpinBox {
  public:
    BreakSetSpinBox(BreakSetModel& model, BreakField field, QWidget* parent)
        : QSpinBox(parent), model_(model), field_(field) {
        // The user's edits only, an emptied field included (the spin box itself
        // reports only texts that make a number).
        connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
            const QScopedValueRollback editing(editing_, true);
            model_.EditText(field_, fromQString(text));
        });
    }

    // Takes the limits the model accepts now and shows the model's value. What the
    // user is typing stays while the model holds it: an emptied field, a value
    // below the least.
    void showModel() {
        const QSignalBlocker blocker(this);
        const ValueRange accepted = model_.AcceptedRange(field_);
        if (minimum() != accepted.lowest || maximum() != accepted.highest)
            setRange(accepted.lowest, accepted.highest);
        // The line edit is still busy with the change it reports: the end of the key
        // press, or leaving the field, shows the value.
        if (editing_ || model_.IsEmpty(field_)) return;
        const int value = model_.Value(field_);
        bool number = false;
        const int shown = cleanText().toInt(&number);
        if (number && shown == value) return;
        setValue(value);
        // Also puts the cursor after the value, where typing goes on.
        lineEdit()->setText(textFromValue(value));
    }

    // As wide as the spin box needs to show Value whole, with the cursor after it.
    int widthFor(int value) const {
        QStyleOptionSpinBox option;
        initStyleOption(&option);
        const QSize text(fontMetrics().horizontalAdvance(textFromValue(value)) + kCursorRoom,
                         lineEdit()->sizeHint().height());
        return style()->sizeFromContents(QStyle::CT_SpinBox, &option, text, this).width();
    }

    // The user is done with the field: the model settles what was typed.
    void finishEdit() {
        model_.FinishEdit(field_);
        showModel();
    }

  protected:
    void stepBy(int steps) override {
        model_.SetValue(field_, model_.Value(field_) + steps);
        showModel();
    }
    void keyPressEvent(QKeyEvent* event) override {
        model_.SetLastKeyWasDigit(event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9);
        QSpinBox::keyPressEvent(event);
        // Enter makes the spin box take its text as it stands, as leaving does.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            finishEdit();
        } else {
            showModel();
        }
    }
    void focusOutEvent(QFocusEvent* event) override {
        QSpinBox::focusOutEvent(event);
        finishEdit();
    }

  private:
    // The cursor after the digits, and what the style's size leaves short of the
    // line edit's own margins.
    static constexpr int kCursorRoom = 3;

    BreakSetModel& model_;
    BreakField field_;
    bool editing_ = false;
};

namespace {

constexpr int kBlockHeight = 17;
constexpr int kCycleBarTop = 30;
constexpr int kRestBlockTop = 64;
constexpr int kWarningTop = 97;
constexpr std::array<BreakField, 3> kFields{BreakField::Cycle, BreakField::Rest, BreakField::Warning};

void fill(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// A coloured block of the timeline, sunk into the panel.
template <class Block>
Block* timelineBlock(QWidget* parent, const QColor& colour) {
    auto* block = new Block(parent);
    block->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    block->setAutoFillBackground(true);
    fill(block, QPalette::Window, colour);
    return block;
}

QLabel* label(const QString& text, int left, int top, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// The captions start at a fixed place and the fields end at one, before their
// unit labels and the timeline. Every panel's fields hold four digits, as many as
// the longest break timing takes, so that the micro-pause and exercise-break pages
// look alike; fields grow to the left for wider values, and captions that would run
// under them are drawn smaller, all alike, each centred where it stands in the
// panel's font.
constexpr int kCaptionLeft = 12;
constexpr std::array<int, 3> kLabelTops{32, 65, 99};
constexpr int kFieldRight = 150;
constexpr int kFourDigits = 9999;
constexpr std::array<int, 3> kFieldTops{28, 61, 95};

void fitCaptions(const std::array<QLabel*, 3>& captions, const QFont& designed, int width) {
    QFont font = designed;
    const auto setFont = [&] {
        for (QLabel* caption : captions) {
            caption->setFont(font);
            caption->adjustSize();
        }
    };
    setFont();
    std::array<int, 3> middles{};
    for (size_t index = 0; index < captions.size(); ++index)
        middles[index] = kLabelTops[index] + (captions[index]->height() - 1) / 2;
    const auto tooWide = [&] {
        return std::ranges::any_of(captions, [&](QLabel* caption) { return caption->width() > width; });
    };
    while (tooWide() && font.pointSizeF() > 6) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        setFont();
    }
    for (size_t index = 0; index < captions.size(); ++index)
        captions[index]->move(kCaptionLeft, middles[index] - captions[index]->height() / 2);
}

void place(QWidget* widget, const Span& span, int top) {
    widget->setGeometry(span.left, top, span.width, kBlockHeight);
}

}  // namespace

TQRBreakSet::TQRBreakSet(QWidget* parent)
    : QFrame(parent),
      title_(label("MP / EB settings:", 4, 2, this)),
      cycleBar_(timelineBlock<QLabel>(this, QColor(0x59, 0x87, 0xD6))),
      restBlock_(timelineBlock<QFrame>(this, QColor(0xFF, 0x2B, 0x2B))),
      band_(new QFrame(this)),
      warningBlock_(timelineBlock<QFrame>(this, QColor(0x80, 0x00, 0x40))),
      timer_(new QTimer(this)) {
    setFrameStyle(QFrame::NoFrame);
    resize(450, 120);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    title_->adjustSize();

    const std::array<const char*, 3> captions{"Cycle length", "Rest duration", "Warning period"};
    for (size_t index = 0; index < kFields.size(); ++index) {
        captions_[index] = label(captions[index], kCaptionLeft, kLabelTops[index], this);
        spins_[index] = new BreakSetSpinBox(model_, kFields[index], this);
        highestLimits_[index] = model_.Maximum(kFields[index]);
        unitLabels_[index] =
            label(toQString(model_.UnitCaption(kFields[index])), 153, kLabelTops[index], this);
    }
    placeFields();
    cycleBar_->setAlignment(Qt::AlignCenter);
    fill(cycleBar_, QPalette::WindowText, Qt::white);
    band_->setAutoFillBackground(true);
    fill(band_, QPalette::Window, palette().color(QPalette::Button));
    warningBlock_->raise();

    model_.OnSettingChange = [this] { modelChanged(); };
    showFields();
    showTimeline();
    connect(timer_, &QTimer::timeout, this, &TQRBreakSet::Tick);
    timer_->start(BreakSetModel::kFirstTimerInterval);
}

// The fields talk to the model, so they go before it does.
TQRBreakSet::~TQRBreakSet() {
    timer_->stop();
    for (BreakSetSpinBox*& field : spins_) {
        delete field;
        field = nullptr;
    }
}

QString TQRBreakSet::Title() const {
    return title_->text();
}

void TQRBreakSet::SetTitle(const QString& title) {
    title_->setText(title);
    title_->adjustSize();
}

void TQRBreakSet::SetLimits(BreakField field, uint16_t minimum, uint16_t maximum) {
    model_.SetMinimum(field, minimum);
    model_.SetMaximum(field, maximum);
    // The rules lower the rest's maximum as they go; the field keeps room for this one.
    highestLimits_[static_cast<size_t>(field)] = maximum;
    placeFields();
    showFields();
}

void TQRBreakSet::SetUnit(BreakField field, TBreakUnit unit) {
    model_.SetUnit(field, unit);
    QLabel* unitLabel = unitLabels_[static_cast<size_t>(field)];
    unitLabel->setText(toQString(model_.UnitCaption(field)));
    unitLabel->adjustSize();
    showFields();
}

void TQRBreakSet::SetMargin(BreakField field, int units) {
    model_.SetMargin(field, units);
    showFields();
}

void TQRBreakSet::FinishEdits() {
    for (const BreakField field : {BreakField::Cycle, BreakField::Warning, BreakField::Rest})
        spin(field)->finishEdit();
}

bool TQRBreakSet::Read_Only() const {
    return spin(BreakField::Cycle)->isReadOnly();
}

void TQRBreakSet::SetRead_Only(bool readOnly) {
    for (BreakSetSpinBox* field : spins_)
        field->setReadOnly(readOnly);
}

std::string TQRBreakSet::Name_CycleLength() const {
    return fromQString(spin(BreakField::Cycle)->objectName());
}

std::string TQRBreakSet::Name_RestDuration() const {
    return fromQString(spin(BreakField::Rest)->objectName());
}

std::string TQRBreakSet::Name_WarningPeriod() const {
    return fromQString(spin(BreakField::Warning)->objectName());
}

void TQRBreakSet::Tick() {
    timer_->setInterval(model_.Tick());
    showTimeline();
}

int TQRBreakSet::TimerInterval() const {
    return timer_->interval();
}

void TQRBreakSet::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    model_.SetPanelWidth(width());
}

void TQRBreakSet::modelChanged() {
    showFields();
    showTimeline();
    emit SettingChange();
}

void TQRBreakSet::placeFields() {
    int width = spin(BreakField::Cycle)->widthFor(kFourDigits);
    for (const BreakField field : kFields)
        width = std::max(width, spin(field)->widthFor(highestLimits_[static_cast<size_t>(field)]));
    for (const BreakField field : kFields) {
        BreakSetSpinBox* box = spin(field);
        box->setGeometry(kFieldRight - width, kFieldTops[static_cast<size_t>(field)], width,
                         box->sizeHint().height());
    }
    fitCaptions(captions_, font(), kFieldRight - width - kCaptionLeft - 2);
}

void TQRBreakSet::showFields() {
    for (BreakSetSpinBox* field : spins_)
        field->showModel();
}

void TQRBreakSet::showTimeline() {
    place(cycleBar_, model_.CycleBar(), kCycleBarTop);
    place(band_, model_.Band(), kWarningTop);
    place(warningBlock_, model_.WarningBlock(), kWarningTop);
    place(restBlock_, model_.RestBlock(), kRestBlockTop);
    cycleBar_->setText(toQString(model_.CycleBarText()));
}

std::string TOrvBreakSet::GetAsXML() const {
    return BreakSetFragment({FieldName_CycleLength(), FieldName_RestDuration(), FieldName_WarningPeriod()},
                            {Data_Cycle(), Data_Rest(), Data_Warning()});
}

void TOrvBreakSet::SetAsXML(std::string_view xmlText) {
    const std::string component = fromQString(objectName());
    const std::array<std::pair<BreakField, std::string>, 3> order{
        {{BreakField::Cycle, FieldName_CycleLength()},
         {BreakField::Warning, FieldName_WarningPeriod()},
         {BreakField::Rest, FieldName_RestDuration()}}};
    for (const auto& [field, name] : order) {
        if (const std::optional<int> value = DecimalInteger(ExtractXMLValue(component, name, xmlText)))
            SetData(field, *value);
    }
}

}  // namespace tw
