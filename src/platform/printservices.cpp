// The print system's dialogs and the cancel window of a running print job.
#include "platform/services.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>

namespace platform {

bool QtPrintDialogs::pageSetup(QPrinter& printer) {
    QPageSetupDialog dialog(&printer, nullptr);
    return dialog.exec() == QDialog::Accepted;
}

bool QtPrintDialogs::print(QPrinter& printer) {
    QPrintDialog dialog(&printer, nullptr);
    dialog.setMinMax(1, 9999);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return dialog.exec() == QDialog::Accepted;
}

namespace {

// Escape and Ctrl+Period press Cancel.
class CancelWindow : public QProgressDialog {
public:
    using QProgressDialog::QProgressDialog;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool ctrlPeriod =
            event->key() == Qt::Key_Period && event->modifiers().testFlag(Qt::ControlModifier);
        if (ctrlPeriod || (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)) {
            cancel();
            return;
        }
        QProgressDialog::keyPressEvent(event);
    }
};

} // namespace

ProgressCancelRequest::~ProgressCancelRequest() {
    end();
}

void ProgressCancelRequest::begin(const QString& text) {
    end();
    cancelled_ = false;
    auto* dialog = new CancelWindow(text, QStringLiteral("Cancel"), 0, 0);
    dialog->setWindowTitle(QStringLiteral("Tavix"));
    // Not modal: the window system's close of a window that a modal one blocks never reaches the
    // program, and the main window's close box is a way to quit. The print job holds back all
    // other input itself, so that the theme list cannot change while the walk reads it.
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setMinimumDuration(0);
    QObject::connect(dialog, &QProgressDialog::canceled, dialog, [this] { cancelled_ = true; });
    dialog_ = dialog;
    dialog->show();
    QCoreApplication::processEvents();
}

bool ProgressCancelRequest::requested() {
    QCoreApplication::processEvents();
    if (dialog_ && dialog_->wasCanceled())
        cancelled_ = true;
    return cancelled_;
}

void ProgressCancelRequest::end() {
    if (!dialog_)
        return;
    QProgressDialog* dialog = dialog_;
    dialog_ = nullptr;
    dialog->disconnect();
    dialog->hide();
    dialog->deleteLater();
}

QWidget* ProgressCancelRequest::window() const {
    return dialog_;
}

} // namespace platform
