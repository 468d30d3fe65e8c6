#pragma once
// A small quiz database on disk and a random source that plays back a script.

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

#include "quiz/windowquiz.h"
#include "testsupport.h"

// Plays back queued draws (each clamped into the asked range), then the lowest value.
class ScriptedRng : public platform::Rng {
public:
    QList<int> script;
    int between(int low, int high) override {
        if (script.isEmpty())
            return low;
        return qBound(low, script.takeFirst(), high);
    }
};

struct QuizFixture {
    TestSeams seams;

    // Fresh seams, score bands 100/90/80/70/60/50 and an empty database with its header row.
    void setUp(const QString& root, quint32 seed = 7) {
        Tavix* app = App();
        seams = installTestSeams(root, seed);
        seams.screen->value = QSize(800, 600);
        const qint64 values[] = {0, 100, 90, 80, 70, 60, 50, 0};
        const QColor colors[] = {Qt::black,   Qt::green,  Qt::blue, Qt::cyan,
                                 Qt::magenta, Qt::yellow, Qt::red,  Qt::black};
        for (int k = 0; k < 8; ++k) {
            app->pValue[k] = values[k];
            app->pColor[k] = colors[k];
        }
        QVERIFY(openFixtureDatabase(root + "/quiz.sqlite"));
        QVERIFY(app->db
                    .exec("INSERT INTO Header VALUES ('HDR', 'c', '1.1.2023', '2023.1.0', '0', '', '3', "
                          "'1.1.2023')")
                    .ok);
    }

    static void addTheme(const QString& tid, const QString& name, qint64 score = 0, qint64 visits = 2,
                         const QString& date = "1.6.2023") {
        QVERIFY(App()
                    ->db
                    .exec("INSERT INTO Themes VALUES (?, ?, '1.1.2023', '0', ?, ?, ?)",
                          {tid, name, QString::number(visits), QString::number(score), date})
                    .ok);
        ++App()->hthemes;
    }

    static void addQuestion(const QString& tid, const QString& qid, qint64 asked = 0, qint64 right = 0,
                            qint64 wrong = 0, const QString& marked = " ", const QString& quest = "Q?",
                            const QString& answer = "A.", const QString& date = "5.5.2023") {
        QVERIFY(App()
                    ->db
                    .exec("INSERT INTO Questions VALUES (?, ?, '1.1.2023', ?, ?, ?, ?, ?, ?, ?)",
                          {tid, qid, quest, answer, marked, QString::number(asked), QString::number(right),
                           QString::number(wrong), date})
                    .ok);
    }

    // Makes a theme of the table the current theme, as selecting its row does.
    static void select(const QString& tid) {
        Tavix* app = App();
        const DbResult r = app->db.exec("SELECT * FROM Themes WHERE tid=?", {tid});
        QCOMPARE(r.count(), 1);
        app->tid = tid;
        app->tname = r.text(0, "tname");
        app->tscore = r.number(0, "tscore");
        app->tvisits = r.number(0, "tvisits");
        app->tdate = r.text(0, "tdate");
    }

    // asked, right, wrong, date of a question's row.
    static QString questionRow(const QString& qid) {
        const DbResult r =
            App()->db.exec("SELECT qasked, qright, qwrong, qdate FROM Questions WHERE qid=?", {qid});
        return r.isEmpty() ? QString() : r.rows.first().join(',');
    }
    // visits, score, date of a theme's row.
    static QString themeRow(const QString& tid) {
        const DbResult r = App()->db.exec("SELECT tvisits, tscore, tdate FROM Themes WHERE tid=?", {tid});
        return r.isEmpty() ? QString() : r.rows.first().join(',');
    }

    static WindowQuiz* window() { return App()->windowQuiz; }
    static void push(QPushButton* WindowQuiz::*button) {
        QVERIFY(window());
        QPushButton* b = window()->*button;
        QVERIFY2(b->isEnabled(), qPrintable(b->text()));
        b->click();
    }
};
