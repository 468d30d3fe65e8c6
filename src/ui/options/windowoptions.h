#pragma once
// The command options window: three tabs of commands, Close and OK. It keeps no state of
// its own beyond its controls; Options1 and Options2 (options.cpp) prepare and dispatch it.

#include <QWidget>

#include "ui/options/optionsrules.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

class WindowOptions : public QWidget {
    Q_OBJECT

public:
    // Created by Tavix::optionsWindow(true), which is the only way in; runs Event_Open.
    explicit WindowOptions(QWidget* parent = nullptr);
    ~WindowOptions() override;

    QLabel* LabelHeader = nullptr;
    QTabWidget* TabOptions = nullptr;
    QGroupBox* QuizGroupBox = nullptr;
    QGroupBox* QuestionsGroupBox11 = nullptr;
    QGroupBox* GroupThemes = nullptr;
    QRadioButton* RadioAll = nullptr;
    QRadioButton* RadioDifficult = nullptr;
    QRadioButton* RadioMarked = nullptr;
    QRadioButton* RadioAdd = nullptr;
    QRadioButton* RadioEdit = nullptr;
    QRadioButton* RadioDelete = nullptr;
    QRadioButton* RadioList = nullptr;
    QRadioButton* RadioCreate = nullptr;
    QRadioButton* RadioChange = nullptr;
    QRadioButton* RadioErase = nullptr;
    QRadioButton* RadioImport = nullptr;
    QRadioButton* RadioExport = nullptr;
    QPushButton* PushClose = nullptr; // the cancel button (Escape)
    QPushButton* PushOK = nullptr;    // the default button (Return)

    QRadioButton* radio(OptionsRadio r) const;
    int tab() const;
    void setTab(int tab);
    bool isChecked(OptionsRadio r) const;
    // Checks r; the other buttons of its tab clear.
    void check(OptionsRadio r);
    // Clears r; its tab may then have no checked button.
    void uncheck(OptionsRadio r);

    OptionsView view() const;
    void apply(const OptionsView& view);
    // The current theme (ID and name) the window was last prepared for, which it names.
    std::pair<QString, QString> shown;

    // True from the moment its close starts: a closing window counts as gone.
    bool isClosing() const { return closing_; }

    // Shows the window in front, modeless. When it was not the active window, the activation
    // steps run now, and the activation Qt reports later for this show is not acted on again.
    void bringToFront();

    // The window's handlers.
    void Event_Open();
    void Event_Moved();
    void Event_Activate();
    void Event_Close();
    bool Event_MouseDown(int x, int y);
    bool Event_KeyDown(const QString& key, bool command);

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QRadioButton* makeRadio(QGroupBox* box, const QString& name, const QString& caption, int left, int top,
                            int width);
    void placeGroupBoxes();
    void moveRadio(bool down);

    QList<QRadioButton*> radios_; // in OptionsRadio order
    bool closing_ = false;
    bool placed_ = false;
};
