#pragma once
// The quiz window: shows the running quiz and turns buttons and keys into the quiz steps.
// It holds no quiz logic; the steps of the application object fill its controls.

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class WindowQuiz : public QWidget {
    Q_OBJECT

public:
    explicit WindowQuiz(QWidget* parent = nullptr);

    // Places the window at its saved position (or centred), records its geometry, shows it
    // and marks the quiz window open.
    void open();

    // Background and text colour of a text area or field, in every state it can be in.
    static void paint(QWidget* field, const QColor& background, const QColor& text);

    QLabel* LabelHeader = nullptr;
    QGroupBox* GroupQuestion = nullptr;
    QPlainTextEdit* FieldQuestion = nullptr;
    QLineEdit* FieldID = nullptr;
    QLineEdit* FieldDate = nullptr;
    QLineEdit* FieldCreation = nullptr;
    QLabel* LabelMarked = nullptr;
    QCheckBox* CheckMark = nullptr;
    QLineEdit* FieldAsked = nullptr;
    QLineEdit* FieldRight = nullptr;
    QLineEdit* FieldWrong = nullptr;
    QPushButton* PushDont = nullptr;
    QPushButton* PushKnow = nullptr;
    QPushButton* PushLater = nullptr;
    QGroupBox* GroupAnswer = nullptr;
    QPlainTextEdit* FieldAnswer = nullptr;
    QPushButton* PushOops = nullptr;
    QPushButton* PushNext = nullptr;
    QPushButton* PushRedo = nullptr;
    QGroupBox* GroupStatistics = nullptr;
    QLineEdit* FieldDidOK = nullptr;
    QLineEdit* FieldDidnot = nullptr;
    QLineEdit* FieldTime = nullptr;
    QLineEdit* FieldPercentage = nullptr;
    QPushButton* PushCancel = nullptr;
    QTimer* TimerQuiz = nullptr;

    // One tick of the quiz clock.
    void TimerQuiz_Action();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* label(QWidget* parent, const QString& text, int left, int top, int width, int height);
    QLineEdit* field(QWidget* parent, const QString& text, int left, int top, int width, int height);
    QPushButton* button(QWidget* parent, const QString& text, int left, int top, int width, int height);
    QPlainTextEdit* area(QWidget* parent, int left, int top, int width, int height);
    QGroupBox* group(const QString& caption, int left, int top, int width, int height);
};
