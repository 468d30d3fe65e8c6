#include "files/batchprogress.h"

#include <QApplication>
#include <limits>

#include "app/tavix.h"
#include "ui/main/windowmain.h"

namespace files {

namespace {
constexpr int showAfterMs = 1000;
}

BatchProgress::BatchProgress(const QString& label, int total) {
    QWidget* parent = App()->windowMain;
    dialog_ = new QProgressDialog(label, QString(), 0, total, parent);
    dialog_->setObjectName(QStringLiteral("BatchProgress"));
    dialog_->setWindowTitle(QStringLiteral("Tavix"));
    dialog_->setCancelButton(nullptr); // a batch stops only between whole files, so it just finishes
    dialog_->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    // The dialog's own timer would show it from inside a message box's event loop, on top of
    // the box; step() shows it instead.
    dialog_->setMinimumDuration(std::numeric_limits<int>::max());
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setValue(0);
    running_.start();
}

BatchProgress::~BatchProgress() {
    delete dialog_.data();
}

void BatchProgress::step(int done) {
    if (!dialog_)
        return;
    dialog_->setValue(done);
    const QWidget* modal = QApplication::activeModalWidget();
    if (!dialog_->isVisible() && running_.elapsed() >= showAfterMs && (!modal || modal == dialog_))
        dialog_->show();
}

} // namespace files
