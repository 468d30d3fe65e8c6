#pragma once
// The quiz window: shows the running quiz and turns buttons and keys into the quiz steps.
// It holds no quiz logic: the steps hand it a QuizView (what to show) and it sets its own
// controls from that.

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// The counters of the question shown and of the quiz.
struct QuizCounts {
    qint64 asked = 0;
    qint64 right = 0;
    qint64 wrong = 0;
    qint64 didOK = 0;
    qint64 didNot = 0;
    std::optional<qint64> rate; // the success rate, shown in rateColour; left as shown when unset
    QColor rateColour;
};

// One question as the window shows it, in one of its two phases.
struct QuizView {
    bool answerShown = false;  // false: the question is asked; true: its answer is shown
    QString caption;           // the question group's title, "  Question n of m"
    QString question;          // display forms
    QString answer;            // empty while the question is asked
    QColor questionBackground; // the two text areas' colours
    QColor questionText;
    QColor answerBackground;
    QColor answerText;
    QString id;
    QString date;
    QString created;
    bool marked = false;
    bool dont = false, know = false, later = false; // the question phase's buttons
    bool oops = false, next = false, redo = false;  // the answer phase's buttons
    QString nextText;                               // "OK, next!", or "Done!" on the last question
    QuizCounts counts;
};

class WindowQuiz : public QWidget {
    Q_OBJECT

public:
    explicit WindowQuiz(QWidget* parent = nullptr);

    // Places the window at its saved position (or centred), records its geometry, shows it
    // and marks the quiz window open.
    void open();

    // Background and text colour of a text area or field, in every state it can be in.
    static void paint(QWidget* field, const QColor& background, const QColor& text);

    // The window title and the theme name above the question.
    void setHeading(const QString& title, const QString& themeName);
    // Shows a question (or its answer); the phase's main button becomes the default button.
    void apply(const QuizView& view);
    // Shows new counters (a verdict taken back, the rate after a verdict).
    void applyCounts(const QuizCounts& counts);
    // Shown in front, also when it was minimised.
    void bringToFront();
    // The quiz clock: one tick a second, from 0.
    void startClock();
    qint64 qtime = 0; // seconds the quiz has run
    void stopClock();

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
    // On a screen too low for the whole window: the view shows the live phase's part.
    void followPhase(bool asking);
    // The question and answer areas give up height, down to their least, for the window to fit
    // into a room of that height.
    void fitTextAreas(int room);
    QLabel* label(QWidget* parent, const QString& text, int left, int top, int width, int height);
    QLineEdit* field(QWidget* parent, const QString& text, int left, int top, int width, int height);
    QPushButton* button(QWidget* parent, const QString& text, int left, int top, int width, int height);
    QPlainTextEdit* area(QWidget* parent, int left, int top, int width, int height);
    QGroupBox* group(const QString& caption, int left, int top, int width, int height);
};
