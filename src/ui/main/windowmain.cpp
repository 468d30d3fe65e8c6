#include "ui/main/windowmain.h"

WindowMain::WindowMain(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Tavix"));
    resize(720, 594);
}
