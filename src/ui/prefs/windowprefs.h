#pragma once
// The preferences window: the version-check box and Reset on "General", the six score bands
// (slider, value label, colour oval) on "Scores", Cancel and Save. It edits copies; the
// steps PrefsPrep, PrefsSave and PrefsReset (prefs.cpp) move values in and out.

#include <QWidget>
#include <array>
#include <memory>

#include "ui/prefs/prefsrules.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QTabWidget;

// A band's colour: a filled circle with a thin black border. A press asks for a new colour.
class BandOval : public QWidget {
    Q_OBJECT

public:
    explicit BandOval(QWidget* parent = nullptr);
    QColor color() const { return color_; }
    void setColor(const QColor& color);

signals:
    void pressed();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QColor color_{0x00, 0x00, 0x80};
};

class WindowPrefs : public QWidget {
    Q_OBJECT

public:
    // Created by Tavix::prefsWindow(true), the only way in; runs Event_Open (placed, wPrefs set).
    explicit WindowPrefs(QWidget* parent = nullptr);
    ~WindowPrefs() override;

    QTabWidget* TabPanel1 = nullptr;
    QPushButton* PushCancel = nullptr;
    QPushButton* PushSave = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* CheckUpgrade = nullptr;
    QGroupBox* GroupPrefs = nullptr;
    QPushButton* PushReset = nullptr;
    QLabel* LabelReset1 = nullptr;
    std::array<QLabel*, bandCount> LabelText{};
    std::array<QSlider*, bandCount> Slider{};
    std::array<QLabel*, bandCount> LabelSlide{};
    std::array<BandOval*, bandCount> Oval{};
    QLabel* LabelEgg = nullptr;

    PrefsView view() const;
    void setTab(int tab);
    // The box, then row by row the slider (its change handling runs), the label and the oval.
    void showSettings(bool upgrade, const ScoreBands& bands);

    // True from the moment its close starts: a closing window counts as gone.
    bool isClosing() const { return closing_; }

    // The window's handlers.
    void Event_Open();
    void Event_Moved();
    bool Event_KeyDown(const QString& key, bool command);
    void Event_Close();
    void PushCancel_Action();
    void PushSave_Action();
    void PushReset_Action();
    void CheckUpgrade_Action();
    bool Oval_MouseDown(int row); // rows 1..6; always false

protected:
    void showEvent(QShowEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void placeOnPages();
    std::array<QColor, bandCount> ovalColors() const;

    // Controls laid out in window coordinates on a tab page, placed once the pages have theirs.
    QList<QPair<QWidget*, QPoint>> onPages_;
    std::unique_ptr<class SliderBands> bands_;
    bool closing_ = false;
    bool placed_ = false;
};
