/*
 * Runs a four-sheet set-up dialog over a RozeZorSession and, in RunRozeZor, saves the session's
 * document afterwards. The sheets sit in one stacked widget in the order start, questions,
 * details, summary; Back steps by index and Next compares the current sheet. The first
 * non-spontaneous show loads the stored user record into the fields, Next on the summary hands the
 * collected record to the session, and only a successful Finish clears cancelled_. The session is
 * held by reference and must outlive the dialog.
 */
#include "console/settingspages/rozezor_wizard.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "console/shell/console_art.h"
#include "console/shell/dialogs.h"
#include "lib/action_errors.h"
#include "lib/client_settings.h"
#include "lib/logger.h"
#include "lib/system.h"
#include "lib/widgets/qt_convert.h"
#include "lib/widgets/radio_group.h"
#include "lib/widgets/user_action.h"

namespace tw {
namespace {

// Fixed client size of the dialog; the start sheet's picture is kPictureWidth wide and as tall as
// the stacked widget turns out.
constexpr QSize kClientSize(520, 370);
constexpr int kPictureWidth = 164;

// Each sheet is appended to the stack, so the order of the build calls sets the sheets' indices,
// which btnBackClick steps through.
QWidget* sheet(QStackedWidget* pages, const char* name) {
    auto* page = new QWidget(pages);
    page->setObjectName(QString::fromLatin1(name));
    pages->addWidget(page);
    return page;
}

QLabel* boldLabel(const QString& text, QWidget* parent, int pointSizeIncrease = 0) {
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + pointSizeIncrease);
    label->setFont(bold);
    return label;
}

QPushButton* button(const QString& caption, const char* name, QWidget* parent) {
    auto* item = new QPushButton(caption, parent);
    item->setObjectName(QString::fromLatin1(name));
    item->setAutoDefault(false);  // Enter alone does not step the wizard on
    item->setMinimumWidth(84);
    return item;
}

// Items are read as string views and converted one by one, so Items may be any sized range of
// things convertible to std::string_view.
RadioGroup* question(const QString& title, const char* name, const auto& items, QWidget* parent) {
    auto* group = new RadioGroup(title, parent);
    group->setObjectName(QString::fromLatin1(name));
    QStringList texts;
    for (const std::string_view item : items)
        texts << toQString(item);
    group->SetItems(texts);
    // With three items this preselects index 2, which the tests expect when no user.dat exists.
    group->SetItemIndex(static_cast<int>(items.size()) - 1);  // designed: the last item
    return group;
}

// The console's window, which the wizard stays over.
QWidget* ownerWindow() {
    // Prefers the active window, then the first visible QMainWindow among the top-level widgets,
    // and otherwise returns null, so the wizard has no owner.
    if (QWidget* active = QApplication::activeWindow()) return active;
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto main = std::ranges::find_if(
        windows, [](QWidget* window) { return window->isVisible() && window->inherits("QMainWindow"); });
    return main == windows.end() ? nullptr : *main;
}

// Clamps a stored answer to the group's items: with three items, 7 becomes 2 and anything below -1
// becomes -1.
int limitedIndex(int index, const RadioGroup& group) {
    return std::clamp(index, -1, group.Count() - 1);
}

}  // namespace

TfrmRozeZor::TfrmRozeZor(RozeZorSession& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("frmRozeZor"));
    setWindowTitle(tr("RozeZor Wizard"));
    setWindowIcon(TidewellIcon());
    setFixedSize(kClientSize);

    // The four builders below must run in this order, since each appends its sheet to PC.
    PC = new QStackedWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    buildStart();
    buildQuestions();
    buildDetails();
    buildSummary();

    auto* rule = new QFrame(this);
    rule->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    btnBack = button(tr("< &Back"), "btnBack", this);
    btnBack->setEnabled(false);
    btnNext = button(tr("&Next >"), "btnNext", this);
    Button4 = button(tr("&Cancel"), "Button4", this);
    connect(btnBack, &QPushButton::clicked, this, &TfrmRozeZor::btnBackClick);
    // Next runs inside RunUserAction, so an exception from a step, such as a refused name or a
    // failed Finish, is reported there and the dialog stays on its sheet.
    connect(btnNext, &QPushButton::clicked, this,
            [this] { RunUserAction(this, [this] { btnNextClick(); }); });
    // Cancel rejects without touching cancelled_, which therefore stays true.
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 0, 10, 0);
    buttons->addStretch();
    buttons->addWidget(btnBack);
    buttons->addWidget(btnNext);
    buttons->addSpacing(10);
    buttons->addWidget(Button4);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->setSpacing(10);
    layout->addWidget(PC, 1);
    layout->addWidget(rule);
    layout->addLayout(buttons);
    PC->setCurrentWidget(TSStart);
    // Watches the owner for its Hide event; see eventFilter.
    if (parent != nullptr) parent->installEventFilter(this);
}

bool TfrmRozeZor::eventFilter(QObject* watched, QEvent* event) {
    // Closing while the owner hides leaves cancelled_ true, so RunRozeZor treats it as Cancel; the
    // event still goes on to the base filter.
    if (watched == parentWidget() && event->type() == QEvent::Hide && isVisible()) close();
    return QDialog::eventFilter(watched, event);
}

void TfrmRozeZor::buildStart() {
    TSStart = sheet(PC, "TSStart");
    auto* picture = new QLabel(TSStart);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setFixedWidth(kPictureWidth);
    auto* welcome = boldLabel(tr("Welcome to the Easet Set Wizard"), TSStart, 3);
    welcome->setWordWrap(true);
    auto* text = new QLabel(tr("The EastSet wizard quickly helps you sets up your environment."), TSStart);
    text->setWordWrap(true);
    auto* words = new QVBoxLayout;
    words->setContentsMargins(0, 16, 16, 0);
    words->setSpacing(12);
    words->addWidget(welcome);
    words->addWidget(text);
    words->addStretch();
    auto* layout = new QHBoxLayout(TSStart);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(picture, 0, Qt::AlignTop);
    layout->addLayout(words, 1);
}

void TfrmRozeZor::buildQuestions() {
    TSEasy = sheet(PC, "TSEasy");
    RGYouAre = question(tr("&Are you"), "RGYouAre", kYouAreItems, TSEasy);
    RGPref = question(tr("Do yo&u prefer"), "RGPref", kPreferItems, TSEasy);
    auto* layout = new QVBoxLayout(TSEasy);
    layout->setContentsMargins(16, 16, 16, 0);
    layout->setSpacing(12);
    layout->addWidget(RGYouAre);
    layout->addWidget(RGPref);
    layout->addStretch();
}

void TfrmRozeZor::buildDetails() {
    TSUser = sheet(PC, "TSUser");
    auto* icon = new QLabel(TSUser);
    icon->setObjectName(QStringLiteral("Image2"));
    icon->setPixmap(PersonIcon(48));
    auto* fields = new QGridLayout;
    fields->setVerticalSpacing(10);
    const auto field = [&](const char* name, const QString& caption) {
        auto* edit = new QLineEdit(TSUser);
        edit->setObjectName(QString::fromLatin1(name));
        auto* label = new QLabel(caption, TSUser);
        label->setBuddy(edit);
        const int row = fields->rowCount();
        fields->addWidget(label, row, 0);
        fields->addWidget(edit, row, 1);
        return edit;
    };
    ebUser = field("ebUser", tr("User Name:"));
    ebDepart = field("ebDepart", tr("Department:"));
    ebEmail = field("ebEmail", tr("Email:"));
    EbPhone = field("EbPhone", tr("Phone:"));
    EbCompany = field("EbCompany", tr("Organisation Name:"));
    auto* layout = new QHBoxLayout(TSUser);
    layout->setContentsMargins(16, 16, 24, 0);
    layout->setSpacing(16);
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->addLayout(fields);
    column->addStretch();
    layout->addLayout(column, 1);
}

void TfrmRozeZor::buildSummary() {
    TSFinish = sheet(PC, "TSFinish");
    MemLog = new QPlainTextEdit(TSFinish);
    MemLog->setObjectName(QStringLiteral("MemLog"));
    MemLog->setFrameStyle(QFrame::NoFrame);
    MemLog->setReadOnly(true);
    auto* layout = new QVBoxLayout(TSFinish);
    layout->setContentsMargins(16, 16, 16, 0);
    layout->addWidget(boldLabel(tr("Summary"), TSFinish, 3));
    layout->addWidget(MemLog, 1);
}

void TfrmRozeZor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows, such as restoring from minimised, and every show after the first are
    // skipped, so fields the user has edited are not reloaded.
    if (event->spontaneous() || shownOnce_) return;
    shownOnce_ = true;
    // The picture runs down the whole sheet, as high as the fonts made it.
    TSStart->findChild<QLabel*>(QStringLiteral("Image1"))
        ->setPixmap(WizardPicture({kPictureWidth, PC->height()}));
    // Fields are filled only after the picture, once the layout has set PC's height.
    FormShow();
}

void TfrmRozeZor::FormShow() {
    UserRecord defaults;
    defaults.details.name = GetLocalUserName();
    // The groups still hold their designed last items here, so these become the answers when
    // nothing is stored.
    defaults.youAre = RGYouAre->ItemIndex();
    defaults.prefer = RGPref->ItemIndex();
    const UserRecord stored = session_.LoadUserRecord(defaults);
    ebUser->setText(toQString(stored.details.name));
    ebEmail->setText(toQString(stored.details.email));
    ebDepart->setText(toQString(stored.details.department));
    EbPhone->setText(toQString(stored.details.phone));
    EbCompany->setText(toQString(stored.details.organisation));
    // Stored answers come from a file and may be out of range; limitedIndex brings them back
    // within the items.
    RGYouAre->SetItemIndex(limitedIndex(stored.youAre, *RGYouAre));
    RGPref->SetItemIndex(limitedIndex(stored.prefer, *RGPref));
}

void TfrmRozeZor::btnBackClick() {
    // Stays at index 0 on the start sheet. Next's caption goes back to Next, since only the
    // summary sheet shows Finish.
    if (PC->currentIndex() > 0) PC->setCurrentIndex(PC->currentIndex() - 1);
    btnNext->setText(tr("&Next >"));
}

void TfrmRozeZor::btnNextClick() {
    QWidget* const current = PC->currentWidget();
    if (current == TSStart) {
        PC->setCurrentWidget(TSEasy);
    } else if (current == TSEasy) {
        PC->setCurrentWidget(TSUser);
        btnBack->setEnabled(true);
    } else if (current == TSUser) {
        // An empty name ends the step here with one message (the test sees the sheet stay on
        // TSUser), so the summary is not built for it.
        if (ebUser->text().isEmpty()) FocusAndWarn("User name is required", ebUser);
        // The summary is filled before its sheet is shown.
        showSummary();
        PC->setCurrentWidget(TSFinish);
        btnNext->setText(tr("&Finish"));
    } else if (current == TSFinish) {
        finish();
    }
}

UserRecord TfrmRozeZor::record() const {
    UserRecord record;
    // Aggregate initialisation: the five values fill details' members in their declaration order,
    // so this list must keep that order.
    record.details = {fromQString(ebUser->text()), fromQString(ebEmail->text()),
                      fromQString(ebDepart->text()), fromQString(EbPhone->text()),
                      fromQString(EbCompany->text())};
    record.youAre = RGYouAre->ItemIndex();
    record.prefer = RGPref->ItemIndex();
    return record;
}

void TfrmRozeZor::showSummary() {
    // Cleared first: back from the summary and on again shows it once.
    MemLog->clear();
    const UserRecord answers = record();
    // Each summary line becomes its own paragraph.
    for (const std::string& line : RozeZorSummary(answers.details, answers.youAre, answers.prefer))
        MemLog->appendPlainText(toQString(line));
}

void TfrmRozeZor::finish() {
    std::string error;
    // On failure the exception leaves cancelled_ true and the dialog open, and the error text
    // reaches the user through RunUserAction.
    if (!session_.Finish(record(), &error)) throw EActionFailed(error);
    cancelled_ = false;
    accept();
}

std::string RunRozeZor(const std::string& settingsText, const std::string& settingsFileName) {
    TQRClientSettings settings;
    settings.Load(false);
    std::string error;
    // Only DataPath is taken from the client settings; the session keeps user.dat there.
    std::optional<RozeZorSession> session =
        RozeZorSession::Open(settingsText, settingsFileName, settings.DataPath, &error);
    // A text that does not open as a session throws here, before any dialog appears.
    if (!session) throw EActionFailed("RozeZor cannot open the settings: " + error);
    {
        // Scoped so the dialog is destroyed before Save runs; the session outlives it.
        TfrmRozeZor wizard(*session, ownerWindow());
        wizard.exec();
        // Cancel returns the input text unchanged and saves nothing.
        if (wizard.Cancelled()) return settingsText;
    }
    // Reached only after Finish; a failed save throws with the session's message.
    if (!session->Save(&error)) throw EActionFailed(error);
    TLogger::Trace("[CONSOLE] RozeZor saved " + session->SettingsFileName());
    return session->Result();
}

}  // namespace tw
