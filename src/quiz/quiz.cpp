// Quizzing: the start and its pool, asking, the verdicts and the end of a quiz.
#include "app/dates.h"
#include "app/tavix.h"
#include "quiz/quizlogic.h"
#include "quiz/windowquiz.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

QString today() {
    return dmy(App()->dt.date());
}

// Shows a text with the scroll bar the number of its line breaks asks for.
void showText(QPlainTextEdit* area, const QString& text) {
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWordWrapMode(quiz::hasLongUnbrokenRun(text) ? QTextOption::WrapAnywhere
                                                         : QTextOption::WrapAtWordBoundaryOrAnywhere);
    area->setPlainText(platform::displayText(text));
    if (quiz::needsScrollBar(text))
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

QString counter(qint64 n) {
    return QString::number(n);
}

} // namespace

void Tavix::Quiz1All() {
    Quiz1(QuizKind::All);
}
void Tavix::Quiz1Difficult() {
    Quiz1(QuizKind::Difficult);
}
void Tavix::Quiz1Marked() {
    Quiz1(QuizKind::Marked);
}

void Tavix::Quiz1(QuizKind kind) {
    QString title, tag, condition, none;
    switch (kind) {
    case QuizKind::All:
        title = QStringLiteral("Tavix: All Questions");
        tag = QStringLiteral("(a)");
        none = QStringLiteral("This theme has no questions to quiz.");
        break;
    case QuizKind::Difficult:
        title = QStringLiteral("Tavix: Difficult Questions");
        tag = QStringLiteral("(d)");
        condition = QStringLiteral(" AND qwrong>0");
        none = QStringLiteral("This theme has no difficult questions.");
        break;
    case QuizKind::Marked:
        title = QStringLiteral("Tavix: Marked Questions");
        tag = QStringLiteral("(m)");
        condition = QStringLiteral(" AND qmarked='*'");
        none = QStringLiteral("This theme has no marked questions.");
        break;
    }

    dbrs =
        db.exec(QStringLiteral("SELECT * FROM ") + qtab + QStringLiteral(" WHERE qtid=?") + condition, {tid});
    if (!dbrs.ok)
        errorMsg(QStringLiteral("DB error quiz question number."));
    QStringList ids;
    for (int row = 0; row < dbrs.count(); ++row) {
        if (kind == QuizKind::Difficult &&
            dbrs.number(row, QStringLiteral("qright")) >= dbrs.number(row, "qwrong"))
            continue;
        ids << dbrs.text(row, QStringLiteral("qid"));
    }
    // An empty set has nothing to draw: no window, no visit, no entry in the usage record.
    if (ids.isEmpty()) {
        if (dbrs.ok)
            errorMsg(none);
        return;
    }

    if (!windowQuiz) {
        windowQuiz = new WindowQuiz();
        windowQuiz->setWindowTitle(title);
        windowQuiz->open();
    }
    windowQuiz->setWindowTitle(title);
    windowQuiz->LabelHeader->setText(tname);

    tvisits += 1;

    // The pool keeps index 0 unused and grows for a larger set; slots above the set stay as
    // they were and are never read.
    if (ntab.size() < ids.size() + 1)
        ntab.resize(ids.size() + 1);
    for (qsizetype n = 0; n < ids.size(); ++n)
        ntab[n + 1] = ids.at(n);
    nmax = ids.size();

    if (!logtids.isEmpty())
        logtids += QLatin1Char(',');
    logtids += tid + tag;

    quizKind = kind;
    qid.clear();
    qctr = 0;
    qok = 0;
    qnot = 0;
    qtime = 0;
    cscore = tscore;
    fLast = false;

    windowQuiz->TimerQuiz->start(1000);
    Quiz2();
}

void Tavix::Quiz2() {
    WindowQuiz* w = windowQuiz;
    if (!w)
        return;
    for (;;) {
        if (!fLast) {
            const qint64 live = nmax - qctr;
            if (live <= 0) {
                // Every question still to be asked has gone from the theme meanwhile.
                w->TimerQuiz->stop();
                errorMsg(QStringLiteral("The questions left in this quiz are no longer in the theme. "
                                        "The quiz ends here."));
                closeWindowQuiz();
                return;
            }
            nx = quiz::drawSlot(*random, ntab, live, qidlast);
            qid = ntab.at(nx);
            qctr += 1;
        }

        dbrs = db.exec(QStringLiteral("SELECT * FROM ") + qtab + QStringLiteral(" WHERE qtid=? AND qid=?"),
                       {tid, qid});
        if (!dbrs.ok) {
            errorMsg(QStringLiteral("DB error quiz question number."));
            w->TimerQuiz->stop();
            closeWindowQuiz();
            return;
        }
        if (!dbrs.isEmpty())
            break;
        // The question was deleted, or moved to another theme, while the quiz ran: it leaves
        // the pool and another one is drawn.
        if (fLast) {
            fLast = false;
            continue;
        }
        qctr -= 1;
        ntab[nx] = ntab.at(nmax - qctr);
        nmax -= 1;
    }

    qquest = convert4Text(dbrs.text(0, QStringLiteral("qquest")));
    qanswer = convert4Text(dbrs.text(0, QStringLiteral("qanswer")));
    qcre = dbrs.text(0, QStringLiteral("qcre"));
    qmarked = dbrs.text(0, QStringLiteral("qmarked"));
    qdate = dbrs.text(0, QStringLiteral("qdate"));
    qasked = dbrs.number(0, QStringLiteral("qasked"));
    qright = dbrs.number(0, QStringLiteral("qright"));
    qwrong = dbrs.number(0, QStringLiteral("qwrong"));

    const bool last = qctr == nmax;
    const QColor text = darkMode->isDark() ? colcoal : colblack;

    w->GroupQuestion->setEnabled(true);
    w->GroupAnswer->setEnabled(false);
    w->GroupQuestion->setTitle(QStringLiteral("  Question ") + counter(qctr) + QStringLiteral(" of ") +
                               counter(nmax));
    w->FieldQuestion->setEnabled(true);
    showText(w->FieldQuestion, qquest);
    WindowQuiz::paint(w->FieldQuestion, colpeach, text);
    w->FieldQuestion->setFocus();
    w->FieldAnswer->setPlainText(QString());
    WindowQuiz::paint(w->FieldAnswer, colblack, colblack);
    w->FieldAnswer->setEnabled(false);
    w->FieldID->setText(qid);
    w->FieldAsked->setText(counter(qasked));
    w->FieldRight->setText(counter(qright));
    w->FieldWrong->setText(counter(qwrong));
    w->FieldDate->setText(qdate);
    w->FieldCreation->setText(qcre);
    w->LabelMarked->setText(QStringLiteral("Marked:"));
    w->LabelMarked->setEnabled(false);
    w->CheckMark->setEnabled(false);
    w->CheckMark->setChecked(qmarked == QLatin1String("*"));
    w->PushDont->setEnabled(true);
    w->PushKnow->setEnabled(true);
    w->PushLater->setEnabled(!last);
    w->PushOops->setEnabled(false);
    w->PushNext->setEnabled(false);
    w->PushNext->setText(last ? QStringLiteral("Done!") : QStringLiteral("OK, next!"));
    w->PushRedo->setEnabled(false);
    w->FieldDidOK->setText(counter(qok));
    w->FieldDidnot->setText(counter(qnot));

    // Shown and brought to the front, also when it was minimised.
    if (w->windowState() & Qt::WindowMinimized)
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->show();
    w->raise();
    if (!w->isActiveWindow())
        w->activateWindow();

    fDont = fKnow = fLater = fOops = fNext = fRedo = false;
}

// Shows the success rate in its band's colour.
static void showRate(WindowQuiz* w) {
    Tavix* app = App();
    app->qper = quiz::successRate(app->qok, app->qnot);
    const int band = quiz::scoreBand(app->qper, app->pValue);
    w->FieldPercentage->setText(QString::number(app->qper) + QLatin1Char('%'));
    WindowQuiz::paint(w->FieldPercentage, QColor(0xFF, 0xFF, 0xFF), app->pColor.value(band));
}

void Tavix::Quiz3() {
    WindowQuiz* w = windowQuiz;
    if (!w)
        return;
    qasked += 1;

    if (fLater) {
        // Stored at once (autocommit): nothing given so far is lost if the program ends.
        const DbResult r = db.exec(QStringLiteral("UPDATE ") + qtab +
                                       QStringLiteral(" SET qasked=?, qdate=? WHERE qtid=? AND qid=?"),
                                   {counter(qasked), qdate, tid, qid});
        if (!r.ok)
            errorMsg(QStringLiteral("DB error updating Quiz3 later question"));
        // A previous question shown again has already left the pool: it is not put back.
        if (!fLast)
            qctr -= 1;
        qidlast = qid;
        fLast = false;
        Quiz2();
        return;
    }

    // The verdict is stored before the answer is shown: nothing given is lost to a slow display.
    if (fDont) {
        qwrong += 1;
        qnot += 1;
    }
    if (fKnow) {
        qright += 1;
        qok += 1;
    }
    const DbResult r =
        db.exec(QStringLiteral("UPDATE ") + qtab +
                    QStringLiteral(" SET qasked=?, qright=?, qwrong=?, qdate=? WHERE qtid=? AND qid=?"),
                {counter(qasked), counter(qright), counter(qwrong), qdate, tid, qid});
    if (!r.ok)
        errorMsg(QStringLiteral("DB error updating Quiz3 question"));

    const bool dark = darkMode->isDark();
    w->GroupQuestion->setEnabled(false);
    w->GroupAnswer->setEnabled(true);
    w->FieldQuestion->setEnabled(false);
    // The question stays readable on its white background in both appearances.
    WindowQuiz::paint(w->FieldQuestion, colwhite, dark ? colcoal : colblack);
    WindowQuiz::paint(w->FieldAnswer, colpeach, dark ? colcoal : colblack);
    w->FieldAnswer->setEnabled(true);
    qanswer = quiz::withoutLeadingLineFeeds(qanswer);
    showText(w->FieldAnswer, qanswer);
    w->FieldAnswer->setFocus();

    w->PushDont->setEnabled(false);
    w->PushKnow->setEnabled(false);
    w->PushLater->setEnabled(false);
    w->PushOops->setEnabled(!fDont);
    w->PushNext->setEnabled(true);
    w->PushRedo->setEnabled(nmax - qctr != 0);
    w->FieldAsked->setText(counter(qasked));

    w->FieldRight->setText(counter(qright));
    w->FieldWrong->setText(counter(qwrong));
    w->FieldDidOK->setText(counter(qok));
    w->FieldDidnot->setText(counter(qnot));
    showRate(w);
}

void Tavix::Quiz4() {
    WindowQuiz* w = windowQuiz;
    if (!w)
        return;
    if (fOops && fKnow) {
        qright -= 1;
        qwrong += 1;
        qok -= 1;
        qnot += 1;
    }
    if (fRedo) {
        // A previous question shown again has already left the pool: it is not put back.
        if (!fLast)
            qctr -= 1;
        qidlast = qid;
        if (fDont) {
            qwrong -= 1;
            qnot -= 1;
        }
        if (fKnow) {
            qright -= 1;
            qok -= 1;
        }
    }
    w->FieldRight->setText(counter(qright));
    w->FieldWrong->setText(counter(qwrong));
    w->FieldDidOK->setText(counter(qok));
    w->FieldDidnot->setText(counter(qnot));
    showRate(w);
    w->update();

    if (!fRedo) {
        qdate = today();
        const DbResult r =
            db.exec(QStringLiteral("UPDATE ") + qtab +
                        QStringLiteral(" SET qright=?, qwrong=?, qasked=?, qdate=? WHERE qtid=? AND qid=?"),
                    {counter(qright), counter(qwrong), counter(qasked), qdate, tid, qid});
        if (!r.ok)
            errorMsg(QStringLiteral("DB error updating Quiz4 question."));

        if (nmax - qctr == 0) {
            tdate = today();
            tscore = qper;
            // The kind was fixed when the quiz started.
            if (quizKind == QuizKind::Difficult)
                tscore = quiz::difficultScore(cscore, qper);
            const DbResult t = db.exec(QStringLiteral("UPDATE ") + ttab +
                                           QStringLiteral(" SET tdate=?, tvisits=?, tscore=? WHERE tid=?"),
                                       {tdate, counter(tvisits), counter(tscore), tid});
            if (!t.ok)
                errorMsg(QStringLiteral("DB error updating theme record."));
        }

        if (!fLast) {
            qidlast = qid;
            ntab[nx] = ntab.at(nmax - qctr + 1);
        }
    }
    fLast = false;

    if (nmax - qctr > 0) {
        Quiz2();
        return;
    }

    w->TimerQuiz->stop();
    hlast = tid;
    hdate = today();
    const DbResult h =
        db.exec(QStringLiteral("UPDATE ") + htab + QStringLiteral(" SET hlast=?, hdate=? WHERE hid='HDR'"),
                {hlast, hdate});
    if (!h.ok)
        errorMsg(QStringLiteral("DB error updating header with edited question."));
    errorMsg(quiz::summaryText(tname, qctr, qtime, tscore, qper, pValue, cscore));
    closeWindowQuiz();
    ListThemes1();
}

bool Tavix::canShowPrevious() const {
    // Not again while a previous question is shown: it would count the same question twice.
    return wQuiz && windowQuiz && qctr > 1 && !qidlast.isEmpty() && !fLast;
}

void Tavix::QuizPrevious() {
    if (!canShowPrevious())
        return;
    fLast = true;
    qctr -= 1;
    qid = qidlast;
    Quiz2();
}

void Tavix::closeWindowQuiz() {
    if (windowQuiz)
        windowQuiz->close();
    wQuiz = false;
}
