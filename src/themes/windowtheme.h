#pragma once
// The theme window, shared by creating, changing and erasing themes. It holds no theme logic:
// a first step hands it a ThemeView, its OK runs the second step of the command under way.

#include <QWidget>
#include <optional>

#include "themes/eraseplan.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What a first step shows. Fields left empty (nullopt) keep what they show.
struct ThemeView {
    QString title;
    QString header;
    bool headerItalic = false;
    std::optional<QString> name, id, questions, created, date, score;
    bool nameOn = false;     // LabelName and FieldName
    bool idOn = false;       // FieldID (LabelID is on in every mode)
    bool idReadOnly = false; // FieldID shows nothing to type (several themes)
    bool resetOn = false;    // LabelReset and CheckReset
    bool focusName = false;
};

// What a change form was opened on, the current theme or folder at that moment: its OK changes
// that one, whichever theme another command makes current meanwhile.
struct ThemeChangeTarget {
    bool folder = false;
    QString tid;       // a theme's ID (a folder: none)
    QString name;      // a theme's name as shown, or the folder's word
    bool gone = false; // the theme was erased or replaced (an import) since
};

// The command a theme window was opened for, which its OK continues.
enum class ThemeCommand { Create, Change, Erase };

class WindowTheme : public QWidget {
    Q_OBJECT

public:
    // Created by Tavix::themeWindow(true), the only way in; runs Event_Open.
    explicit WindowTheme(QWidget* parent = nullptr);

    QLabel* LabelHeader = nullptr;
    QLabel* LabelName = nullptr;
    QLineEdit* FieldName = nullptr;
    QLabel* LabelID = nullptr;
    QLineEdit* FieldID = nullptr;
    QLabel* LabelQuestions = nullptr;
    QLineEdit* FieldQuestions = nullptr;
    QLabel* LabelCreated = nullptr;
    QLineEdit* FieldCreation = nullptr;
    QLabel* LabelDate = nullptr;
    QLineEdit* FieldDate = nullptr;
    QLabel* LabelScore = nullptr;
    QLineEdit* FieldScore = nullptr;
    QLabel* LabelReset = nullptr;
    QCheckBox* CheckReset = nullptr;
    QPushButton* PushCancel = nullptr;
    QPushButton* PushOK = nullptr;

    void apply(const ThemeView& view);
    // Set by each command's first step: OK continues that command, whatever another window
    // shows meanwhile.
    ThemeCommand command = ThemeCommand::Create;
    // Set by the change command's first step; the other commands' first steps clear it.
    std::optional<ThemeChangeTarget> changing;
    // Set by the erase command's first step: the rows selected when the window opened, which it
    // names. Its OK asks about these and the erase erases them, whatever is selected by then.
    // The other commands' first steps clear it.
    std::optional<ThemeErasePlan> erasing;
    // Closes after a command's work is done.
    void finish();
    bool isClosing() const { return closing_; }

    // The window's handlers.
    void Event_Open();
    void Event_Moved();
    void Event_Close();
    void PushOK_Action();
    void PushCancel_Action();
    void FieldID_GotFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* label(const QString& text, int left, int top, int width, int height);
    QLineEdit* field(int left, int top, int width, int height);
    void paintFields();

    bool closing_ = false;
};
