#include "files/batchprogress.h"

#include "app/tavix.h"
#include "ui/main/windowmain.h"

namespace files {

BatchProgress::BatchProgress(const QString& label, int total) {
    QWidget* parent = App()->windowMain;
    dialog_ = new QProgressDialog(label, QString(), 0, total, parent);
    dialog_->setWindowTitle(QStringLiteral("Tavix"));
    dialog_->setCancelButton(nullptr); // a batch stops only between whole files, so it just finishes
    dialog_->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    dialog_->setMinimumDuration(1000);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setValue(0);
}

BatchProgress::~BatchProgress() {
    delete dialog_.data();
}

void BatchProgress::step(int done) {
    if (dialog_)
        dialog_->setValue(done);
}

} // namespace files
