#pragma once
#include <QWidget>

// The main window: the theme list and the buttons every piece of work starts from.
class WindowMain : public QWidget {
    Q_OBJECT

public:
    explicit WindowMain(QWidget* parent = nullptr);
};
