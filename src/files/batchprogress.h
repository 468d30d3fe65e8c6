#pragma once
// A progress window for a batch of files: it appears only when the batch runs longer than
// about a second, and while it shows the main window takes no input. It never comes up over a
// message box: it shows only between files, when no box is waiting for an answer.

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>

namespace files {

class BatchProgress {
public:
    BatchProgress(const QString& label, int total);
    ~BatchProgress();
    BatchProgress(const BatchProgress&) = delete;
    BatchProgress& operator=(const BatchProgress&) = delete;
    // done items of the total are finished.
    void step(int done);

private:
    QPointer<QProgressDialog> dialog_;
    QElapsedTimer running_;
};

} // namespace files
