#pragma once
// The operating system's request to end the program (SIGTERM, SIGINT, SIGHUP) turned into an
// ordinary signal on the GUI thread, so that it takes the same path as the Quit button.

#include <QObject>

class QSocketNotifier;

namespace platform {

class QuitSignals : public QObject {
    Q_OBJECT

public:
    // Installs the handlers; only one instance may exist at a time.
    explicit QuitSignals(QObject* parent = nullptr);
    // Puts the previous handlers back.
    ~QuitSignals() override;
    bool isActive() const { return notifier_ != nullptr; }

signals:
    void quitRequested(int signalNumber);

private:
    void readPipe();
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace platform
