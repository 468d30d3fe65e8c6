#include "app/tavix.h"

#include "app/errors.h"

#include <QLockFile>

#include "ui/main/windowmain.h"

Tavix::Tavix(int& argc, char** argv)
    : QApplication(argc, argv), messages(std::make_unique<platform::QtMessageSink>()),
      exiter(std::make_unique<platform::ProcessExiter>()), clock(std::make_unique<platform::SystemClock>()),
      random(std::make_unique<platform::SeededRng>()), screen(std::make_unique<platform::PrimaryScreen>()),
      darkMode(std::make_unique<platform::PaletteDarkMode>()), paths(std::make_unique<platform::Paths>()) {
    setApplicationName(QStringLiteral("Tavix"));
    setApplicationVersion(Version);
    errors::installTerminateHandler();
    // Arrays with the index ranges the steps expect; index 0 exists.
    ntab = QStringList(10001);
    pValue = QList<qint64>(8, 0);
    pColor = QList<QColor>(8);
}

Tavix::~Tavix() {
    delete windowMain.data();
}
