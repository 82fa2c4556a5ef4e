/*
 * A dialog that reports a long search's progress and lets the user cancel it. Start resets the
 * figures, shows the window and starts a one-second timer that recomputes the elapsed, total and
 * remaining times. The search calls Progress, which moves the gauge, pumps events and returns the
 * cancel request; Finish marks success, and CloseProgress ends the run. While Running, the button,
 * Escape and the close box only set CancelRequested; afterwards they hide the window. The "Close
 * when done" choice is read from, and written to, the user's settings under the window's key.
 */
#include "ZelProgressUnit.h"

#include "ZelBaseAppData.h"
#include "ZelBaseDataModule.h"
#include "ZelErrors.h"
#include "ZelSettingsStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The gauge runs from 0 to this value, so it moves in 1 percent steps.
constexpr int GaugeMaximum = 100;
}

TZelProgressForm::TZelProgressForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Bar(new QProgressBar), ElapsedField(new QLabel), TotalField(new QLabel),
      LeftField(new QLabel), TotalLabel(new QLabel(tr("Estimated total time:"))),
      LeftLabel(new QLabel(tr("Estimated left time:"))), Button(new QPushButton(tr("Cancel"))),
      CloseCheck(new QCheckBox(tr("Close when &done"))), Ticker(new QTimer(this)),
      Fields(new QGridLayout) {
    setObjectName("ZelProgressForm");
    setWindowTitle(tr("Progress:"));
    // After a search the form is only hidden, so the same object can be started again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    Bar->setRange(0, GaugeMaximum);
    Bar->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Bar);
    auto* box = new QFrame;
    box->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    box->setLayout(Fields);
    Fields->addWidget(new QLabel(tr("Elapsed time:")), 0, 0);
    Fields->addWidget(ElapsedField, 0, 1, Qt::AlignRight);
    Fields->addWidget(TotalLabel, 1, 0);
    Fields->addWidget(TotalField, 1, 1, Qt::AlignRight);
    Fields->addWidget(LeftLabel, 2, 0);
    Fields->addWidget(LeftField, 2, 1, Qt::AlignRight);
    layout->addWidget(box);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(CloseCheck);
    bottom->addStretch();
    bottom->addWidget(Button);
    layout->addLayout(bottom);
    Button->setDefault(true);
    connect(Button, &QPushButton::clicked, this, &TZelProgressForm::OnButton);
    Ticker->setInterval(1000);
    connect(Ticker, &QTimer::timeout, this, &TZelProgressForm::UpdateTimes);
    // Closing when done unless the user chose otherwise: an instant search leaves nothing.
    CloseCheck->setChecked(true);
    // A missing key or value leaves the box checked.
    try {
        if (auto key = ZelSettings().OpenKey(TZelHive::CurrentUser, SettingsKey(), false))
            if (auto close = key->ReadInteger("CloseWhenDone"))
                CloseCheck->setChecked(*close != 0);
    } catch (const EZelError&) {
        // An unreadable value keeps the box as it is.
    }
    // Kept as soon as it is changed: the next search's window is made before this one goes.
    connect(CloseCheck, &QCheckBox::toggled, this, &TZelProgressForm::SaveCloseWhenDone);
    setMinimumWidth(340);
}

TZelProgressForm::~TZelProgressForm() = default;

void TZelProgressForm::SaveCloseWhenDone() {
    try {
        auto key = ZelSettings().OpenKey(TZelHive::CurrentUser, SettingsKey(), true);
        key->WriteInteger("CloseWhenDone", CloseCheck->isChecked() ? 1 : 0);
    } catch (const EZelError&) {
        // The choice holds for this window.
    }
}

std::string TZelProgressForm::SettingsKey() const {
    return ZelWindowSettingsKey(objectName().toStdString());
}

QLabel* TZelProgressForm::TimeField(int row) const {
    // Row 0 is the elapsed time, row 1 the total, and any other row the time left.
    return row == 0 ? ElapsedField : row == 1 ? TotalField : LeftField;
}

QString TZelProgressForm::FormatDuration(qint64 seconds) {
    if (seconds < 0)
        return "?";
    // Minutes are not wrapped into hours: 3725 seconds read 62' 05", and -1 reads ?.
    return QString::asprintf("%d' %.2d", int(seconds / 60), int(seconds % 60)) + '"';
}

void TZelProgressForm::Start() {
    Bar->setValue(0);
    StartTime = QDateTime::currentDateTime();
    ElapsedSeconds = 0;
    // Shown as "?" until the timer makes a first estimate.
    TotalSeconds = LeftSeconds = -1;
    CancelRequested = Finished = false;
    Position = Total = NextGaugePosition = 0;
    Running = true;
    Button->setText(tr("Cancel"));
    TotalLabel->setEnabled(true);
    LeftLabel->setEnabled(true);
    TotalField->setEnabled(true);
    LeftField->setEnabled(true);
    ShowFigures();
    // Application-modal: the other windows take no input while the search runs, as if
    // disabled, without greying what the user is looking at.
    setWindowModality(Qt::ApplicationModal);
    show();
    Ticker->start();
}

bool TZelProgressForm::Progress(int position, int itemsFound, int total) {
    ItemsFound = itemsFound;
    if (total != Total) {
        // The gauge is repainted only when position reaches NextGaugePosition, so a long search
        // does not repaint on every call. Example: a total of 1000 sets the first threshold at 10;
        // position 10 gives gauge 10 * 100 / 1000 = 1, and the next threshold 2 * 1000 / 100 = 20.
        NextGaugePosition = total / GaugeMaximum;
        Total = total;
    }
    if (position >= NextGaugePosition) {
        // With no known total the gauge is shown full.
        if (Total <= 0) {
            Bar->setValue(GaugeMaximum);
        } else {
            // The product is taken in 64 bits, so position * 100 cannot overflow an int.
            int gauge = int(qint64(position) * GaugeMaximum / Total);
            Bar->setValue(std::min(gauge, GaugeMaximum));
            NextGaugePosition = int(qint64(gauge + 1) * Total / GaugeMaximum);
        }
    }
    Position = position;
    // The search runs on this thread, so this call lets the timer, repainting and the Cancel
    // button be handled before the answer is returned.
    QApplication::processEvents();
    return CancelRequested;
}

void TZelProgressForm::Finish() {
    Finished = true;
    Ticker->stop();
}

void TZelProgressForm::UpdateTimes() {
    ElapsedSeconds = StartTime.secsTo(QDateTime::currentDateTime());
    TotalSeconds = ElapsedSeconds;
    // The total is scaled from the part done: 250 of 1000 items in 30 seconds gives 1000 * 30 /
    // 250 = 120 seconds in all, and 90 left. Until a position is reported, the total equals the
    // elapsed time and the time left keeps its previous value.
    if (Position > 0 && Total >= Position) {
        TotalSeconds = qint64(double(Total) * double(ElapsedSeconds) / double(Position));
        LeftSeconds = TotalSeconds - ElapsedSeconds;
    }
    ShowFigures();
}

void TZelProgressForm::ShowFigures() {
    ElapsedField->setText(FormatDuration(ElapsedSeconds));
    TotalField->setText(FormatDuration(TotalSeconds));
    LeftField->setText(FormatDuration(LeftSeconds));
}

void TZelProgressForm::CloseProgress() {
    Ticker->stop();
    Running = false;
    // A cancelled or failed search, or a finished one with the box checked, just hides the window.
    if (!Finished || CloseCheck->isChecked()) {
        hide();
        return;
    }
    // The final figures stay until the user closes the window.
    Bar->setValue(GaugeMaximum);
    // With a positive total, setting the position to it makes UpdateTimes give a total equal to
    // the elapsed time and 0 left.
    Position = Total;
    UpdateTimes();
    TotalLabel->setEnabled(false);
    LeftLabel->setEnabled(false);
    TotalField->setEnabled(false);
    LeftField->setEnabled(false);
    Button->setText(tr("&Close"));
}

void TZelProgressForm::OnButton() {
    if (Running) {
        CancelRequested = true; // the search stops at its next progress call
        return;
    }
    hide();
}

void TZelProgressForm::reject() {
    OnButton(); // Escape is the button
}

void TZelProgressForm::closeEvent(QCloseEvent* event) {
    if (Running) {
        CancelRequested = true;
        // Closing while the search runs becomes a cancel request; the window stays open until
        // CloseProgress.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
