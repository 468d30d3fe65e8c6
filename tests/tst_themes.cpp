// Theme management: the rules without windows, and each command through the theme window on a
// real database file.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include "quizfixture.h"
#include "themes/themerules.h"
#include "themes/windowtheme.h"
#include "ui/common/windowsheet.h"
#include "ui/main/themelistmodel.h"
#include "ui/main/themelistview.h"
#include "ui/main/windowmain.h"
#include "ui/options/windowoptions.h"

namespace {

// Notice texts that the tests compare by exact string equality, against the sheet's label or
// against what the rule functions return. If the wording changes in the rules, these comparisons
// break, so both sides have to change together.
const QString taken = "A theme with the same name already exists. Take another one.";
const QString noChange = "You have made no changes...\nPlease try again.";
const QString nameExists = "This theme name exists already!\nPlease make a different change.";
const QString idLength = "Please use 5 characters for a theme ID, in this format: 'XX99X'.";
const QString idLetters = "Please use letters for the first two and last character.";
const QString idNumbers = "Please use two numbers for the third and fourth character.";
const QString badPrefix = "Please use a letter for the them group prefix only.";

// Accessors that look up the application object and its parts on every call instead of keeping
// them. After a window is closed and opened again, the tests therefore reach the new window.
Tavix* app() {
    return App();
}
ThemeListModel* rows() {
    return App()->windowMain->themes;
}
WindowTheme* themeWindow() {
    return App()->themeWindow();
}
// An empty string stands for no open sheet. A data row with an empty notice column can then assert
// that nothing was refused, using the same comparison as for a real notice.
QString sheetText() {
    return openSheet() ? openSheet()->labelMessage()->text() : QString();
}
// ok picks the sheet's OK button, otherwise its Cancel button. The click is what lets a command
// that waits on the answer go on, so tests call this where a user would answer.
void answerSheet(bool ok) {
    QVERIFY(openSheet());
    (ok ? openSheet()->pushOK() : openSheet()->pushCancel())->click();
}

// Every theme as "tid/stored name/score/date", by ID.
QStringList storedThemes() {
    // Rows are ordered by tid so that a whole table compares as one list. Expected lists built by
    // hand are sorted for the same reason, since a changed ID can move a theme to another place in
    // that order.
    const DbResult r = App()->db.exec("SELECT tid, tname, tscore, tdate FROM Themes ORDER BY tid");
    QStringList out;
    for (const QStringList& row : r.rows)
        out << row.join('/');
    return out;
}
// Every question as "qtid/qid/asked/right/wrong/date", by question ID.
QStringList storedQuestions() {
    // Ordered by theme ID and then question ID, so questions renamed by a re-key come out in the
    // same order that sorted expected lists use.
    const DbResult r =
        App()->db.exec("SELECT qtid, qid, qasked, qright, qwrong, qdate FROM Questions ORDER BY qtid, qid");
    QStringList out;
    for (const QStringList& row : r.rows)
        out << row.join('/');
    return out;
}
// hthemes/hlast/hdate of the header row.
QString storedHeader() {
    // Only the first row is read. When the Header table has no row, the result is an empty string
    // rather than a failure.
    const DbResult r = App()->db.exec("SELECT hthemes, hlast, hdate FROM Header");
    return r.isEmpty() ? QString() : r.rows.first().join('/');
}

// Finds the visible row index for a key. A folder row matches when its tag is f0 followed by the
// folder word; any other row matches when its ID column equals the key. Indexes shift whenever a
// folder above is expanded or collapsed, so callers look a row up again after such a change.
// Returns -1 when nothing matches, for example a folder word whose folder is not listed.
int rowOf(const QString& key) {
    for (int r = 0; r < rows()->rowCount(); ++r)
        if (rows()->tag(r) == App()->f0 + key ||
            (!rows()->row(r).isFolder() && rows()->cell(r, ColId) == key))
            return r;
    return -1;
}
// A plain click on the row of a theme ID or a folder word.
void click(const QString& key) {
    // Reproduces the effect of one plain click. The selection is narrowed to this row, trow points
    // at it, and SelectTheme loads the row's theme or folder as the current one. An unknown key
    // fails the test and names the key in the failure message.
    const int r = rowOf(key);
    QVERIFY2(r >= 0, qPrintable(key));
    rows()->clearSelection();
    rows()->setSelected(r, true);
    App()->trow = r;
    App()->SelectTheme();
}
// Chooses a theme command in the options window and presses its OK.
void command(OptionsRadio radio) {
    // Follows the user's path: Options1 opens the options window, the tab holding the radio is
    // shown, the radio is checked and OK is pressed. Every theme command is expected to leave the
    // theme window open afterwards.
    App()->Options1();
    WindowOptions* options = App()->optionsWindow();
    options->setTab(radioTab(radio));
    options->check(radio);
    options->PushOK->click();
    QVERIFY(themeWindow());
}
// Sets all three fields in one call. reset defaults to false, so a step that does not ask for a
// reset always unchecks a box left checked by an earlier step.
void fill(const QString& name, const QString& id, bool reset = false) {
    themeWindow()->FieldName->setText(name);
    themeWindow()->FieldID->setText(id);
    themeWindow()->CheckReset->setChecked(reset);
}
// Delivers a FocusIn event synchronously through sendEvent. The window's focus handling for that
// field runs without the window being shown or active, and the real keyboard focus does not move.
void focusIn(QWidget* w) {
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(w, &in);
}

} // namespace

// Each test function gets a fresh fixture from init() and leaves through cleanup(), which closes
// any sheet or window still open. One test's modes and windows therefore never meet the next test.
class TestThemes : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Set up again in init() on the temporary directory's path, where the database and the files
    // written by importTheme live.
    QuizFixture fx;

    // QList::value returns an empty string for index -1, so before any message is shown this
    // yields an empty string instead of failing.
    QString lastMessage() const {
        return fx.seams.messages->shown.value(fx.seams.messages->shown.size() - 1);
    }

    // Imports a theme file of that name and ID with one question, as the File menu does.
    void importTheme(const QString& name, const QString& id) {
        // The file uses carriage returns as line ends and holds, in order: a header line, the
        // theme line, the ID line, a creation line, a blank line, and one tab-separated question
        // and answer. Its path is queued as the next file dialog answer before the menu command
        // runs, so the import reads it without showing a dialog.
        const QString file = dir.filePath(name + ".txt");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(("Tavix 2023/1\rTheme: " + name + "\rID: " + id + "\rCreated: 1.1.2023\r\rRun?\tRan.\r")
                    .toUtf8());
        f.close();
        fx.seams.fileDialogs->fileAnswers << QStringList{file};
        app()->menuCommand("MenuFileImport");
    }

    // Themes and questions for the change and erase cases; the list is built, Verbs current.
    void verbsAndNouns() {
        fx.addTheme("AB12C", "Verbs", 80, 2, "1.6.2023");
        fx.addTheme("CD34E", "Nouns", 50, 1, "2.6.2023");
        fx.addQuestion("AB12C", "AB345Q", 3, 2, 1);
        fx.addQuestion("CD34E", "CD111A", 1, 1, 0);
        // tid is set before the list is built. The click that follows selects AB12C's row and
        // makes Verbs the current theme through SelectTheme.
        app()->tid = "AB12C";
        app()->ListThemes1();
        click("AB12C");
    }
    // A folder Spanish as the list folds it, a theme the list folds with it by mistake, and
    // another folder.
    void spanishFolder() {
        // The two Spanish themes with scores and questions carry the counters that a folder rename
        // must keep. SX78D differs from them only in the case of the word, and SG56C's first word
        // is Spanish2.
        fx.addTheme("SV12A", "Spanish verbs", 70);
        fx.addTheme("SN34B", "Spanish nouns", 60);
        fx.addTheme("SX78D", "spanish x");
        fx.addTheme("SG56C", "Spanish2 grammar");
        fx.addTheme("FR11F", "French words");
        fx.addTheme("FN34B", "French verbs");
        fx.addQuestion("SV12A", "SV123K", 4, 3, 1);
        fx.addQuestion("SN34B", "SN456L");
        fx.addQuestion("SG56C", "SG789M");
        app()->tid = "FR11F";
        app()->ListThemes1();
        // rowOf is checked for -1 first, since the folder may not be listed. A collapsed folder
        // lets the click select the one folder row instead of its themes.
        if (rowOf("Spanish") >= 0 && rows()->isExpanded(rowOf("Spanish")))
            rows()->setExpanded(rowOf("Spanish"), false);
        click("Spanish");
    }

private slots:
    // Flags and names on the application are cleared, so no command mode, created-theme record or
    // current theme carries over from the previous test function. dt is taken from the
    // application's clock.
    void init() {
        fx.setUp(dir.path());
        Tavix* a = app();
        a->fNew = a->fSelectall = a->fFast = false;
        a->fCreate = a->fChange = a->fErase = false;
        a->tidcre.clear();
        a->tnamecre.clear();
        a->tid.clear();
        a->tname.clear();
        a->tquestions = 0;
        a->wtt = a->wtl = 0;
        a->dt = a->clock->now();
    }
    // A leftover sheet is closed with quitGranted raised only around that close. fFast is cleared
    // before the theme window closes, because with fFast the options window closes along with it.
    // Posted deferred deletions run here, so objects scheduled with deleteLater are gone before
    // the next test. The trigger named keep, which some tests create to make the database refuse a
    // write, is dropped.
    void cleanup() {
        Tavix* a = app();
        if (WindowSheet* sheet = openSheet()) {
            a->quitGranted = true;
            sheet->close();
            a->quitGranted = false;
        }
        a->fFast = false;
        a->closeWindowTheme();
        a->closeWindowOptions();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        a->db.exec("DROP TRIGGER IF EXISTS keep");
    }

    // ---- Rules ---------------------------------------------------------------------------
    void themeIds_data() {
        // Each ID is checked twice: against notice with the full rules, and against keptNotice
        // with false as the second argument, the form used when an ID stays as it is. With false,
        // letters, blanks or a quote in the third and fourth places pass, while a minus sign
        // there, a wrong length or a wrong letter place is still refused.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("keptNotice"); // the same ID kept as it is
        QTest::newRow("good") << "AB12C"
                              << ""
                              << "";
        QTest::newRow("4 characters") << "AB12" << idLength << idLength;
        QTest::newRow("6 characters") << "AB12CD" << idLength << idLength;
        QTest::newRow("digit first") << "1B23C" << idLetters << idLetters;
        QTest::newRow("sign last") << "AB23-" << idLetters << idLetters;
        QTest::newRow("umlaut") << "ÄB12C" << idLetters << idLetters;
        QTest::newRow("sign in the number") << "AB-1C" << idNumbers << idNumbers;
        QTest::newRow("letters for the number") << "ABXYC" << idNumbers << "";
        QTest::newRow("blanks for the number") << "AB  C" << idNumbers << "";
        QTest::newRow("quote in the number") << "AB'2C" << idNumbers << "";
    }
    // isThemeId must agree with the full check: it is true exactly for the rows whose notice is
    // empty.
    void themeIds() {
        QFETCH(QString, id);
        QFETCH(QString, notice);
        QFETCH(QString, keptNotice);
        QCOMPARE(themes::themeIdNotice(id), notice);
        QCOMPARE(themes::themeIdNotice(id, false), keptNotice);
        QCOMPARE(themes::isThemeId(id), notice.isEmpty());
    }

    // planQuestionRekey takes a theme's question IDs and the letters that will replace their
    // beginnings. It lists in fresh the indexes that need a new ID because their re-keyed ID would
    // meet another one. Example "one letter replaced": with E, SV123Q and XV123Q both become
    // EV123Q while XY123Q becomes EY123Q, so only index 1 needs a fresh ID. In "the unchanged one
    // kept", AB123Q would become CD123Q, which index 1 already is, so index 0 gets the fresh ID.
    void questionRekey_data() {
        QTest::addColumn<QStringList>("qids");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QList<int>>("fresh");
        QTest::newRow("no meeting") << QStringList{"AB123Q", "AB200B"} << "CD" << QList<int>{};
        QTest::newRow("first kept") << QStringList{"AB123Q", "XY123Q", "AB200B"} << "CD" << QList<int>{1};
        QTest::newRow("the unchanged one kept") << QStringList{"AB123Q", "CD123Q"} << "CD" << QList<int>{0};
        QTest::newRow("one letter replaced")
            << QStringList{"SV123Q", "XV123Q", "XY123Q"} << "E" << QList<int>{1};
        QTest::newRow("the same ID twice") << QStringList{"AB123Q", "AB123Q"} << "AB" << QList<int>{1};
    }
    // Every question lands in exactly one of the two lists. taken holds those that keep their
    // re-keyed ID, so its size is the number of IDs minus the fresh ones.
    void questionRekey() {
        QFETCH(QStringList, qids);
        QFETCH(QString, start);
        QFETCH(QList<int>, fresh);
        const themes::QuestionRekey plan = themes::planQuestionRekey(qids, start);
        QCOMPARE(plan.fresh, fresh);
        QCOMPARE(plan.taken.size(), qids.size() - fresh.size());
    }

    // folderPrefix upper-cases what was typed and turns these umlauts into their base letters, Ä
    // into A and ü into U. isFolderPrefix accepts only a single letter, so two letters, a digit,
    // an empty string and the folder marker all fail, even after conversion.
    void prefixes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("good");
        QTest::newRow("small letter") << "e"
                                      << "E" << true;
        QTest::newRow("A umlaut") << "Ä"
                                  << "A" << true;
        QTest::newRow("small u umlaut") << "ü"
                                        << "U" << true;
        QTest::newRow("two letters") << "EX"
                                     << "EX" << false;
        QTest::newRow("digit") << "1"
                               << "1" << false;
        QTest::newRow("empty") << ""
                               << "" << false;
        QTest::newRow("folder marker") << QString(QChar(0xF0)) << QString(QChar(0xF0)).toUpper() << false;
    }
    void prefixes() {
        QFETCH(QString, typed);
        QFETCH(QString, prefix);
        QFETCH(bool, good);
        QCOMPARE(themes::folderPrefix(typed), prefix);
        QCOMPARE(themes::isFolderPrefix(themes::folderPrefix(typed)), good);
    }

    // inFolder compares the folder word with the name's first word regardless of case, and only
    // when more words follow. Spanish2 counts as another word, and the bare word is no member.
    // renamedInFolder replaces that first word and keeps the rest, so "spanish x" becomes "Espanol
    // x".
    void folderMembers_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("member");
        QTest::addColumn<QString>("renamed");
        QTest::newRow("same word") << "Spanish verbs" << true << "Espanol verbs";
        QTest::newRow("other case") << "spanish x" << true << "Espanol x";
        QTest::newRow("longer word") << "Spanish2 grammar" << false << "";
        QTest::newRow("the word alone") << "Spanish" << false << "";
        QTest::newRow("other word") << "French words" << false << "";
    }
    void folderMembers() {
        QFETCH(QString, name);
        QFETCH(bool, member);
        QFETCH(QString, renamed);
        QCOMPARE(themes::inFolder(name, "Spanish"), member);
        if (member)
            QCOMPARE(themes::renamedInFolder(name, "Espanol"), renamed);
    }

    // The list: Alpha; the expanded folder Spanish with its two rows; the collapsed folder Zoo
    // of three; Zulu.
    void erasePlan_data() {
        // Rows by index: 0 Alpha, 1 the folder Spanish, 2 and 3 its themes, 4 the folder Zoo, 5
        // Zulu. A collapsed folder stands for all its themes from the folder table, three for Zoo.
        // An expanded folder selected together with its rows is named once and counts its two
        // themes. With the all mark set, all is true only while every row stays selected:
        // deselecting Zulu leaves six IDs and three names, without Zulu.
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<bool>("allMark");
        QTest::addColumn<bool>("all");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("ids");
        QTest::addColumn<QString>("names");
        QTest::newRow("one theme") << QList<int>{0} << false << false << qint64(1) << "AL10A"
                                   << "Alpha";
        QTest::newRow("a folder's row") << QList<int>{2} << false << false << qint64(1) << "SN34B"
                                        << "Spanish nouns";
        QTest::newRow("two themes") << QList<int>{0, 5} << false << false << qint64(2) << "AL10A,ZU10Z"
                                    << "Alpha,Zulu";
        QTest::newRow("collapsed folder")
            << QList<int>{4} << false << false << qint64(3) << "ZA10A,ZB10B,ZC10C"
            << "Zoo";
        QTest::newRow("expanded folder with its rows")
            << QList<int>{1, 2, 3} << false << false << qint64(2) << "SN34B,SV12A"
            << "Spanish";
        QTest::newRow("nothing") << QList<int>{} << false << false << qint64(0) << ""
                                 << "";
        QTest::newRow("select all") << QList<int>{0, 1, 2, 3, 4, 5} << true << true << qint64(6)
                                    << "AL10A,SN34B,SV12A,ZA10A,ZB10B,ZC10C,ZU10Z"
                                    << "Alpha,Spanish,Zoo,Zulu";
        QTest::newRow("select all, then a row deselected")
            << QList<int>{0, 1, 2, 3, 4} << true << false << qint64(6)
            << "AL10A,SN34B,SV12A,ZA10A,ZB10B,ZC10C"
            << "Alpha,Spanish,Zoo";
    }
    // The list rows and the folder table are built by hand, so planErase runs without a window or
    // a database.
    void erasePlan() {
        QFETCH(QList<int>, selected);
        QFETCH(bool, allMark);
        QFETCH(bool, all);
        QFETCH(qint64, count);
        QFETCH(QString, ids);
        QFETCH(QString, names);
        auto theme = [](const QString& name, const QString& id) {
            ThemeRow row;
            row.cells[ColName] = name;
            row.cells[ColId] = id;
            return row;
        };
        // A folder row carries its index into the folder table in ColFolder, and a tag made of the
        // marker character and the word. The list indents theme names by two blanks, but the
        // plan's item names come out without them, as the "a folder's row" case shows.
        auto folder = [](const QString& word, int k, bool expanded) {
            ThemeRow row;
            row.cells[ColName] = word + "  (n themes)";
            row.cells[ColFolder] = QString::number(k);
            row.tag = QString(QChar(0xF0)) + word;
            row.expanded = expanded;
            return row;
        };
        const QList<ThemeRow> list = {theme("Alpha", "AL10A"),           folder("Spanish", 0, true),
                                      theme("  Spanish nouns", "SN34B"), theme("  Spanish verbs", "SV12A"),
                                      folder("Zoo", 1, false),           theme("Zulu", "ZU10Z")};
        // Each folder table entry starts with the word and its theme count, followed by name and
        // ID pairs. The IDs of the collapsed Zoo appear only here, so planErase must read a
        // collapsed folder's themes from this table.
        const QList<QList<QStringList>> ftab = {
            {{"Spanish", "2"}, {"Spanish nouns", "SN34B"}, {"Spanish verbs", "SV12A"}},
            {{"Zoo", "3"}, {"Zoo a", "ZA10A"}, {"Zoo b", "ZB10B"}, {"Zoo c", "ZC10C"}}};
        // Each listed row is paired with whether its index is among the selected ones.
        QList<themes::ListedRow> listed;
        for (int r = 0; r < list.size(); ++r)
            listed << themes::ListedRow{list[r], selected.contains(r)};
        const ThemeErasePlan plan = themes::planErase(listed, ftab, allMark);
        QCOMPARE(plan.all, all);
        QStringList itemNames;
        for (const auto& item : plan.items)
            itemNames << item.name;
        // When the plan erases everything, count and item names are not compared; IDs and lastKey
        // are compared in every case.
        if (!all) {
            QCOMPARE(plan.count, count);
            QCOMPARE(itemNames.join(','), names);
        }
        QCOMPARE(plan.ids.join(','), ids);
        // lastKey is the ID of the list's last row, Zulu, whatever was selected. eraseOne checks
        // that this key becomes current after an erase.
        QCOMPARE(plan.lastKey, QStringLiteral("ZU10Z"));
    }

    // ---- The window ------------------------------------------------------------------------
    void placement_data() {
        // The expected places fit an 800 by 600 screen and a window of 570 by 280. A saved top of
        // 10 is raised to 45, and a left of -30 to 0. A left of 300 would end at 870, so it is
        // pulled back to 800 - 570 = 230. With a top of 0 the window is centred at (800 - 570) / 2
        // = 115 and (600 - 280) / 2 = 160.
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("left");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("saved place limited") << 10 << -30 << QPoint(0, 45);
        QTest::newRow("saved place") << 200 << 200 << QPoint(200, 200);
        QTest::newRow("pulled back onto the screen") << 200 << 300 << QPoint(230, 200); // 570 wide on 800
        QTest::newRow("centred") << 0 << 500 << QPoint(115, 160);                       // on 800 x 600
    }
    // wtl and wtt are read back as the x and y of the place where the window opened, wtw and wth
    // as its size. After a move, the stored values follow the window's geometry even with a top
    // under 45, so the limit of 45 applies only when the window opens.
    void placement() {
        QFETCH(int, top);
        QFETCH(int, left);
        QFETCH(QPoint, at);
        verbsAndNouns();
        app()->wtt = top;
        app()->wtl = left;
        command(OptionsRadio::Change);
        QCOMPARE(QPoint(int(app()->wtl), int(app()->wtt)), at);
        QCOMPARE(QSize(int(app()->wtw), int(app()->wth)), QSize(570, 280));
        QVERIFY(app()->wTheme);
        themeWindow()->move(5, 20); // a move is stored as it is, below 45 too
        QCOMPARE(QPoint(int(app()->wtl), int(app()->wtt)), themeWindow()->geometry().topLeft());
        QVERIFY(app()->wtt < 45);
    }

    // Every way of closing ends the mode; the current theme keeps its name whatever was typed or
    // refused; the options window goes along only with fFast.
    void closing_data() {
        // Each of the four ways of closing runs once with fFast off and once with it on.
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("fast");
        for (const QString how : {"cancel", "escape", "ctrl+period", "close box"}) {
            QTest::newRow(qPrintable(how)) << how << false;
            QTest::newRow(qPrintable(how + " fast")) << how << true;
        }
    }
    // First the change is refused on empty fields and the notice answered; then a name is typed
    // and the focus enters the ID field. tname must still read Verbs, so neither the typed name
    // nor the refused one reaches the current theme. Focus on the name field sets fFldtheme, which
    // every way of closing must clear together with the three modes. The stored themes must be
    // exactly as before.
    void closing() {
        QFETCH(QString, how);
        QFETCH(bool, fast);
        verbsAndNouns();
        app()->fFast = fast;
        command(OptionsRadio::Change);
        WindowTheme* w = themeWindow();
        // A refused change leaves the typed name behind, and the ID rule a name of its own.
        fill("", "");
        w->PushOK->click();
        answerSheet(true);
        w->FieldName->setText("Typed");
        focusIn(w->FieldID);
        QCOMPARE(app()->tname, QStringLiteral("Verbs"));
        focusIn(w->FieldName);
        QVERIFY(app()->fFldtheme);
        if (how == "cancel")
            w->PushCancel->click();
        else if (how == "escape")
            QTest::keyClick(w->FieldName, Qt::Key_Escape);
        else if (how == "ctrl+period")
            QTest::keyClick(w->FieldName, Qt::Key_Period, Qt::ControlModifier);
        else
            w->close();
        QVERIFY(!themeWindow());
        QVERIFY(!app()->wTheme);
        QVERIFY(!app()->fChange && !app()->fCreate && !app()->fErase && !app()->fFldtheme);
        QCOMPARE(app()->tname, QStringLiteral("Verbs"));
        // The options window is still open only when the command was started without fFast.
        QCOMPARE(app()->wOptions, !fast);
        QCOMPARE(storedThemes(), (QStringList{"AB12C/Verbs/80/1.6.2023", "CD34E/Nouns/50/2.6.2023"}));
    }

    // Entering an empty ID field offers a fresh ID made from the name; nothing else does.
    void idRule() {
        // A typed ID is left as it is, and an empty ID stays empty while the name is empty too.
        // Only an empty ID after a name gets one. The pattern expects the name's first two letters
        // upper-cased (GR for Grammar), then a digit from 1 to 9, a digit and a letter. None of
        // this changes tname.
        verbsAndNouns();
        command(OptionsRadio::Change);
        WindowTheme* w = themeWindow();
        fill("Verbs", "XY12Z");
        focusIn(w->FieldID);
        QCOMPARE(w->FieldID->text(), QStringLiteral("XY12Z"));
        fill("", "");
        focusIn(w->FieldID);
        QCOMPARE(w->FieldID->text(), QString());
        fill("Grammar", "");
        focusIn(w->FieldID);
        QVERIFY(QRegularExpression("^GR[1-9][0-9][A-Z]$").match(w->FieldID->text()).hasMatch());
        QCOMPARE(app()->tname, QStringLiteral("Verbs"));
    }

    // ---- Creating ------------------------------------------------------------------------
    void create_data() {
        // Names shorter than three characters are refused, while three blanks pass, so blanks
        // count toward the length. A name equal to a stored one is refused, also when the stored
        // form went through convert4SQL, while a different case passes. reported is the name as
        // the success message shows it: up to 50 characters as typed, longer names cut to 50 and
        // followed by three dots.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("reported");
        QTest::newRow("empty") << ""
                               << "Please create a name for this new theme."
                               << "";
        QTest::newRow("1 character") << "a"
                                     << "A theme name should have a minimum length of 3 characters."
                                     << "";
        QTest::newRow("2 characters") << "ab"
                                      << "A theme name should have a minimum length of 3 characters."
                                      << "";
        QTest::newRow("3 characters") << "abc"
                                      << ""
                                      << "abc";
        QTest::newRow("3 blanks") << "   "
                                  << ""
                                  << "   ";
        QTest::newRow("same name") << "Verbs" << taken << "";
        QTest::newRow("same name, escaped characters") << "l'eau: 1." << taken << "";
        QTest::newRow("other case") << "verbs"
                                    << ""
                                    << "verbs";
        QTest::newRow("markup, percent, emoji") << "<b>50% 😀"
                                                << ""
                                                << "<b>50% 😀";
        QTest::newRow("50 characters") << QString(50, 'x') << "" << QString(50, 'x');
        QTest::newRow("51 characters") << QString(51, 'y') << "" << QString(50, 'y') + "...";
        QTest::newRow("300 characters") << QString(300, 'z') << "" << QString(50, 'z') + "...";
    }
    // Two themes exist before the create. The second is stored in its convert4SQL form, the same
    // form used below to look up the new row.
    void create() {
        QFETCH(QString, name);
        QFETCH(QString, notice);
        QFETCH(QString, reported);
        fx.addTheme("VB10A", "Verbs");
        fx.addTheme("LE20B", Tavix::convert4SQL("l'eau: 1."));
        app()->ListThemes1();
        click("VB10A");
        command(OptionsRadio::Create);
        WindowTheme* w = themeWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("Tavix: Create a Theme"));
        QCOMPARE(w->LabelHeader->text(), QStringLiteral("You are using Tavix - enjoy learning new things!"));
        QVERIFY(w->LabelHeader->font().italic());
        QCOMPARE(w->FieldCreation->text(), QStringLiteral("2.7.2023"));
        // In create mode only the name is editable. The ID typed next is ignored, and the new
        // theme's ID comes from the program.
        QVERIFY(w->FieldName->isEnabled() && !w->FieldID->isEnabled() && !w->CheckReset->isEnabled());
        w->FieldName->setText(name);
        w->FieldID->setText("ZZ99Z");                                   // plays no part
        QVERIFY(w->PushOK->isDefault() && !w->PushCancel->isDefault()); // drawn as the default button
        // Return in the name field triggers OK, because OK is the default button.
        QTest::keyClick(w->FieldName, Qt::Key_Return);

        // A refused name leaves a notice sheet without Cancel, nothing stored, the window open in
        // create mode and fNew unset.
        if (!notice.isEmpty()) {
            QCOMPARE(sheetText(), notice);
            QVERIFY(!openSheet()->pushCancel()->isVisible());
            QCOMPARE(storedThemes().size(), 2);
            QVERIFY(themeWindow() && app()->fCreate);
            QVERIFY(!app()->fNew);
            return;
        }
        // The new row is looked up by the name in its convert4SQL form, the form in which it is
        // stored.
        const DbResult row = app()->db.exec("SELECT * FROM Themes WHERE tname=?", {Tavix::convert4SQL(name)});
        QCOMPARE(row.count(), 1);
        const QString id = row.text(0, "tid");
        QVERIFY(id != "ZZ99Z");
        QCOMPARE(id.size(), 5);
        // The columns after tid and tname must hold exactly the values a new theme starts with.
        QCOMPARE(row.rows.first().mid(2), (QStringList{"2.7.2023", "0", "0", "0", " "}));
        // The header now counts three themes, the two stored before and the new one, and its
        // last-theme field holds the new ID.
        QCOMPARE(storedHeader(), "3/" + id + "/2.7.2023");
        QCOMPARE(app()->hthemes, qint64(3));
        QCOMPARE(lastMessage(),
                 "The theme '" + isolatedName(reported) + "' (" + id + ") has been successfully created.");
        // fNew, tidcre and tnamecre record the created theme, and that theme is the current one.
        QVERIFY(app()->fNew);
        QCOMPARE(app()->tidcre, id);
        QCOMPARE(app()->tnamecre, name);
        QCOMPARE(app()->tid, id);
        QVERIFY(!themeWindow() && !app()->fCreate);
        QCOMPARE(listedCell(id, ColId), id);
        // The options window goes on to the new theme's first question.
        QCOMPARE(app()->optionsWindow()->tab(), 1);
        QVERIFY(app()->optionsWindow()->RadioAdd->isChecked());
    }

    // A create started from a menu (fFast) closes the options window with the theme window and
    // brings it back; a second create takes the run's created theme over.
    void createTwiceFast() {
        // fFast and fCreate are set directly, and Options1 then Options2 open the theme window as
        // a menu would. After each OK the options window is back, on tab 1. The second pass
        // replaces tidcre and tnamecre, and the header counts both themes.
        QStringList ids;
        for (const QString name : {"First theme", "Second theme"}) {
            app()->fFast = true;
            app()->fCreate = true;
            app()->Options1();
            app()->Options2();
            themeWindow()->FieldName->setText(name);
            themeWindow()->PushOK->click();
            QVERIFY(app()->optionsWindow());
            QCOMPARE(app()->optionsWindow()->tab(), 1);
            ids << app()->tid;
        }
        QCOMPARE(app()->tidcre, ids[1]);
        QCOMPARE(app()->tnamecre, QStringLiteral("Second theme"));
        QCOMPARE(storedHeader().section('/', 0, 0), QStringLiteral("2"));
    }

    // ---- Changing a theme ----------------------------------------------------------------
    void change_data() {
        // theme and question give the rows of AB12C and AB345Q after OK; refused rows expect both
        // unchanged. idFocus tells whether the focus must be back in the ID field after the
        // notice. Example "new ID": CD12C replaces the first two characters of the theme's
        // question IDs, so AB345Q becomes CD345Q with its counters kept. A typed xy56z is stored
        // upper-cased as XY56Z. Another theme's name passes when the ID changes too, but is
        // refused alone. A reset zeroes the score and the question counters.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("reset");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("idFocus");
        QTest::addColumn<QString>("theme");    // AB12C's row afterwards, under its new ID
        QTest::addColumn<QString>("question"); // AB345Q's row afterwards
        const QString keptTheme = "AB12C/Verbs/80/1.6.2023", keptQuestion = "AB12C/AB345Q/3/2/1/5.5.2023";
        QTest::newRow("unchanged") << "Verbs"
                                   << "AB12C" << false << noChange << false << keptTheme << keptQuestion;
        QTest::newRow("no name") << ""
                                 << "AB12C" << false << "No theme name entered!" << false << keptTheme
                                 << keptQuestion;
        QTest::newRow("another theme's name")
            << "Nouns"
            << "AB12C" << false << nameExists << false << keptTheme << keptQuestion;
        QTest::newRow("4 characters") << "Verbs"
                                      << "AB12" << false << idLength << true << keptTheme << keptQuestion;
        QTest::newRow("letters") << "Verbs"
                                 << "1B23C" << false << idLetters << true << keptTheme << keptQuestion;
        QTest::newRow("no number") << "Verbs"
                                   << "ab'2c" << false << idNumbers << true << keptTheme << keptQuestion;
        QTest::newRow("another theme's ID")
            << "Verbs"
            << "CD34E" << false
            << "The theme ID 'CD34E' is used by another theme already.\nPlease choose another one." << true
            << keptTheme << keptQuestion;
        QTest::newRow("only the case of the name")
            << "verbs"
            << "AB12C" << false << "" << false << "AB12C/verbs/80/1.6.2023" << keptQuestion;
        QTest::newRow("another theme's name with a new ID")
            << "Nouns"
            << "xy56z" << false << "" << false << "XY56Z/Nouns/80/1.6.2023"
            << "XY56Z/XY345Q/3/2/1/5.5.2023";
        QTest::newRow("new ID") << "Verbs"
                                << "CD12C" << false << "" << false << "CD12C/Verbs/80/1.6.2023"
                                << "CD12C/CD345Q/3/2/1/5.5.2023";
        QTest::newRow("reset only") << "Verbs"
                                    << "AB12C" << true << "" << false << "AB12C/Verbs/0/ "
                                    << "AB12C/AB345Q/0/0/0/ ";
        QTest::newRow("quote in the name")
            << "Verbs 'irregular'"
            << "AB12C" << false << "" << false << "AB12C/Verbs %39irregular%39/80/1.6.2023" << keptQuestion;
    }
    // The Nouns rows never change. The expected tables are therefore those rows plus the rows from
    // the data, sorted because the stored tables come out ordered by ID.
    void change() {
        QFETCH(QString, name);
        QFETCH(QString, id);
        QFETCH(bool, reset);
        QFETCH(QString, notice);
        QFETCH(bool, idFocus);
        QFETCH(QString, theme);
        QFETCH(QString, question);
        verbsAndNouns();
        command(OptionsRadio::Change);
        WindowTheme* w = themeWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("Tavix: Change a Theme"));
        QCOMPARE(w->FieldName->text(), QStringLiteral("Verbs"));
        QCOMPARE(w->FieldID->text(), QStringLiteral("AB12C"));
        QCOMPARE(w->FieldScore->text(), QStringLiteral("80%"));
        QVERIFY(w->FieldID->isEnabled() && w->CheckReset->isEnabled() && !w->FieldScore->isEnabled());
        fill(name, id, reset);
        w->PushOK->click();
        QCOMPARE(sheetText(), notice);
        const QString newId = theme.section('/', 0, 0);
        QStringList themes{theme, "CD34E/Nouns/50/2.6.2023"},
            questions{question, "CD34E/CD111A/1/1/0/5.5.2023"};
        themes.sort();
        questions.sort();
        QCOMPARE(storedThemes(), themes);
        QCOMPARE(storedQuestions(), questions);
        // A refused change keeps the window open in change mode, puts the focus back into the
        // field the notice is about, and leaves tid on AB12C.
        if (!notice.isEmpty()) {
            QVERIFY(themeWindow() && app()->fChange);
            QCOMPARE(w->focusWidget(), idFocus ? w->FieldID : w->FieldName);
            QCOMPARE(app()->tid, QStringLiteral("AB12C"));
            return;
        }
        // A stored change closes the window, makes the changed theme current under its new ID and
        // name, and writes that ID into the header's last-theme field.
        QVERIFY(!themeWindow());
        QCOMPARE(app()->tid, newId);
        QCOMPARE(app()->tname, name);
        QCOMPARE(storedHeader(), "0/" + newId + "/2.7.2023");
        QCOMPARE(lastMessage(),
                 "The theme '" + isolatedName(name) + "' (" + newId + ") has been successfully updated.");
    }

    // An imported ID without digits may stay while the theme is renamed; a new ID needs them.
    void changeKeepsAnImportedId_data() {
        // ABCDE has no digits. Typed again unchanged, even in small letters, it passes, and only
        // the name changes. Any other ID must meet the digit rule, so ABCDF is refused and nothing
        // is stored.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("stored");
        QTest::newRow("kept") << "ABCDE"
                              << ""
                              << "ABCDE/Birds/0/1.6.2023";
        QTest::newRow("kept, typed in small letters") << "abcde"
                                                      << ""
                                                      << "ABCDE/Birds/0/1.6.2023";
        QTest::newRow("changed") << "ABCDF" << idNumbers << "ABCDE/Verbs/0/1.6.2023";
    }
    void changeKeepsAnImportedId() {
        QFETCH(QString, id);
        QFETCH(QString, notice);
        QFETCH(QString, stored);
        fx.addTheme("ABCDE", "Verbs");
        app()->tid = "ABCDE";
        app()->ListThemes1();
        click("ABCDE");
        command(OptionsRadio::Change);
        fill("Birds", id);
        themeWindow()->PushOK->click();
        QCOMPARE(sheetText(), notice);
        QCOMPARE(storedThemes(), QStringList{stored});
    }

    // The theme created in this run is followed by its ID, so the backup offer finds it.
    void changeFollowsTheCreatedTheme() {
        // tidcre names AB12C, while tnamecre names Nouns, the other theme. After OK both follow
        // the changed theme, VB12C and Verbs2, and fNew stays set.
        verbsAndNouns();
        app()->fNew = true;
        app()->tidcre = "AB12C";
        app()->tnamecre = "Nouns"; // a name match would take the wrong theme
        command(OptionsRadio::Change);
        fill("Verbs2", "VB12C");
        themeWindow()->PushOK->click();
        QCOMPARE(app()->tidcre, QStringLiteral("VB12C"));
        QCOMPARE(app()->tnamecre, QStringLiteral("Verbs2"));
        QVERIFY(app()->fNew);
    }

    // Two rows are selected when Change is chosen. The command reports this and cuts the selection
    // back to the single row at index 0.
    void changeKeepsOneSelectedRow() {
        verbsAndNouns();
        rows()->setSelected(rowOf("CD34E"), true);
        command(OptionsRadio::Change);
        QCOMPARE(fx.seams.messages->shown, QStringList{"Just one selected item can be changed at a time.."});
        QCOMPARE(rows()->selectedRows(), QList<int>{0});
    }

    // The change form acts on the theme or folder it was opened on: commands that run while it
    // is open (an import that makes its theme current, the arrow keys in the main list, a
    // theme taken away) change what OK changes only where that theme or folder is gone.
    void changeActsOnWhatItShows_data() {
        // Worked cases. The form opens on Verbs (AB12C), and Lakes with LA20X is typed. An import
        // of Cats makes CA12T current, yet OK still changes AB12C, and LA20X becomes current. An
        // import of Verbs under VB99Z, or of Ponds under AB12C's own ID, replaces the theme the
        // form was opened on, so OK refuses and VB99Z or AB12C stays current. Erasing the Spanish
        // themes directly in the database removes the folder, and FR11F stays current.
        QTest::addColumn<QString>("opened"); // the theme or folder the form opens on
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("notice");  // empty: the change is stored
        QTest::addColumn<QString>("current"); // the current theme afterwards
        const QString gone =
            "The theme this change was made for no longer exists.\nNothing has been changed.";
        QTest::newRow("theme, import of another") << "AB12C"
                                                  << "import Cats"
                                                  << ""
                                                  << "LA20X";
        QTest::newRow("theme, arrow key to another row") << "AB12C"
                                                         << "arrow key"
                                                         << ""
                                                         << "LA20X";
        QTest::newRow("theme, replaced by an import") << "AB12C"
                                                      << "import Verbs" << gone << "VB99Z";
        QTest::newRow("theme, replaced under its ID by an import") << "AB12C"
                                                                   << "import Ponds" << gone << "AB12C";
        QTest::newRow("folder, import of another") << "Spanish"
                                                   << "import Cats"
                                                   << ""
                                                   << "EV12A";
        QTest::newRow("folder, arrow key to another row") << "Spanish"
                                                          << "arrow key"
                                                          << ""
                                                          << "EV12A";
        QTest::newRow("folder, its themes erased elsewhere")
            << "Spanish"
            << "erase Spanish"
            << "The theme folder this change was made for no longer exists.\nNothing has been changed."
            << "FR11F";
    }
    void changeActsOnWhatItShows() {
        QFETCH(QString, opened);
        QFETCH(QString, command);
        QFETCH(QString, notice);
        QFETCH(QString, current);
        const bool folder = opened == "Spanish";
        // Inside this function the QString named command hides the helper of the same name, so the
        // helper is called below as ::command.
        if (folder)
            spanishFolder();
        else
            verbsAndNouns();
        ::command(OptionsRadio::Change);
        WindowTheme* w = themeWindow();
        // A folder gets a new word and a prefix letter; a theme gets a new name and ID.
        fill(folder ? "Espanol" : "Lakes", folder ? "E" : "LA20X");

        if (command.startsWith("import")) {
            // mid(7) drops "import " and leaves the theme name, which then picks the ID to import
            // under.
            const QString theme = command.mid(7);
            const QHash<QString, QString> ids{{"Cats", "CA12T"}, {"Verbs", "VB99Z"}, {"Ponds", "AB12C"}};
            importTheme(theme, ids.value(theme));
            QCOMPARE(app()->tid, ids.value(theme));
        } else if (command == "arrow key") {
            const QString before = app()->tid;
            // The key is Up unless the current row is the first, so it always moves to another row
            // and changes tid.
            QTest::keyClick(app()->windowMain->ListBoxTheme, app()->trow > 0 ? Qt::Key_Up : Qt::Key_Down);
            QVERIFY(app()->tid != before);
        } else if (command == "erase Spanish") {
            // The deletion goes straight to the database, outside the application, and tid is set
            // by hand to the theme left current.
            QVERIFY(app()->db.exec("DELETE FROM Themes WHERE tname LIKE 'Spanish %'").ok);
            app()->tid = "FR11F";
        }
        QVERIFY(themeWindow() == w);
        // Taken after the command in between, so an imported theme belongs to what must stay
        // stored.
        const QStringList themesBefore = storedThemes();
        w->PushOK->click();
        QCOMPARE(sheetText(), notice);
        QCOMPARE(app()->tid, current);
        if (!notice.isEmpty()) {
            QCOMPARE(storedThemes(), themesBefore);
            return;
        }
        QStringList expected = themesBefore;
        // A folder rename changes the first letter of the IDs and the first word of the names of
        // the three members only. SG56C is not a member and keeps both.
        if (folder) {
            expected.replaceInStrings("SN34B/Spanish nouns", "EN34B/Espanol nouns");
            expected.replaceInStrings("SV12A/Spanish verbs", "EV12A/Espanol verbs");
            expected.replaceInStrings("SX78D/spanish x", "EX78D/Espanol x");
        } else {
            expected.replaceInStrings("AB12C/Verbs", "LA20X/Lakes");
        }
        expected.sort();
        QCOMPARE(storedThemes(), expected);
        QVERIFY(!themeWindow());
        // The current theme is the changed one, every field of it.
        const DbResult row =
            app()->db.exec("SELECT tname, tquestions, tscore FROM Themes WHERE tid=?", {current});
        // tquestions and tscore must equal the stored row of the current theme, so the current
        // fields come from the theme that was just changed.
        QCOMPARE(app()->tquestions, row.number(0, "tquestions"));
        QCOMPARE(app()->tscore, row.number(0, "tscore"));
    }

    // ---- Renaming a folder ---------------------------------------------------------------
    void renameFolder_data() {
        // kept and renamed are sorted by ID, the order storedThemes returns. A rename writes the
        // typed word over the first word of each member: with Ä and the word Spanish, "spanish x"
        // is stored as "Spanish x" under AX78D. A reset clears the scores and dates of the members
        // only; the French themes and SG56C keep theirs.
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("reset");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QStringList>("themes");
        const QStringList kept = {"FN34B/French verbs/0/1.6.2023",     "FR11F/French words/0/1.6.2023",
                                  "SG56C/Spanish2 grammar/0/1.6.2023", "SN34B/Spanish nouns/60/1.6.2023",
                                  "SV12A/Spanish verbs/70/1.6.2023",   "SX78D/spanish x/0/1.6.2023"};
        const QStringList renamed = {"EN34B/Espanol nouns/60/1.6.2023", "EV12A/Espanol verbs/70/1.6.2023",
                                     "EX78D/Espanol x/0/1.6.2023",      "FN34B/French verbs/0/1.6.2023",
                                     "FR11F/French words/0/1.6.2023",   "SG56C/Spanish2 grammar/0/1.6.2023"};
        QTest::newRow("new word and prefix") << "Espanol"
                                             << "e" << false << "" << renamed;
        QTest::newRow("prefix A umlaut")
            << "Spanish"
            << "Ä" << false << ""
            << QStringList{"AN34B/Spanish nouns/60/1.6.2023", "AV12A/Spanish verbs/70/1.6.2023",
                           "AX78D/Spanish x/0/1.6.2023",      "FN34B/French verbs/0/1.6.2023",
                           "FR11F/French words/0/1.6.2023",   "SG56C/Spanish2 grammar/0/1.6.2023"};
        QTest::newRow("reset") << "Espanol"
                               << "E" << true << ""
                               << QStringList{
                                      "EN34B/Espanol nouns/0/ ",       "EV12A/Espanol verbs/0/ ",
                                      "EX78D/Espanol x/0/ ",           "FN34B/French verbs/0/1.6.2023",
                                      "FR11F/French words/0/1.6.2023", "SG56C/Spanish2 grammar/0/1.6.2023"};
        QTest::newRow("no word") << ""
                                 << "E" << false << "No new theme group name entered!" << kept;
        QTest::newRow("two letters") << "Espanol"
                                     << "EX" << false << badPrefix << kept;
        QTest::newRow("digit") << "Espanol"
                               << "1" << false << badPrefix << kept;
        QTest::newRow("no prefix") << "Espanol"
                                   << "" << false << badPrefix << kept;
        // Spanish nouns SN34B would become FN34B, the ID of French verbs.
        QTest::newRow("an ID in use")
            << "Espanol"
            << "F" << false
            << "The theme ID 'FN34B' is used by another theme already.\nPlease choose another one." << kept;
    }
    // tidcre and tnamecre name SN34B, a folder member, so the rename must carry the created-theme
    // record over to its new ID and name.
    void renameFolder() {
        QFETCH(QString, word);
        QFETCH(QString, prefix);
        QFETCH(bool, reset);
        QFETCH(QString, notice);
        QFETCH(QStringList, themes);
        spanishFolder();
        app()->fNew = true;
        app()->tidcre = "SN34B";
        app()->tnamecre = "Spanish nouns";
        command(OptionsRadio::Change);
        QCOMPARE(themeWindow()->FieldName->text(), QStringLiteral("Spanish"));
        QCOMPARE(themeWindow()->FieldID->text(), QStringLiteral("S")); // the folder's prefix
        fill(word, prefix, reset);
        themeWindow()->PushOK->click();
        QCOMPARE(sheetText(), notice);
        QCOMPARE(storedThemes(), themes);
        // After a notice nothing has moved: SG56C's question still comes first in ID order, and
        // the window stays open.
        if (!notice.isEmpty()) {
            QCOMPARE(storedQuestions().first(), QStringLiteral("SG56C/SG789M/0/0/0/5.5.2023"));
            QVERIFY(themeWindow());
            return;
        }
        // p is the prefix as stored, for example E for a typed e. Each member's question IDs
        // change their first character the same way, SN456L to EN456L, while SG56C's question
        // keeps SG789M.
        const QString p = themes::folderPrefix(prefix);
        QCOMPARE(storedQuestions(),
                 (QStringList{p + "N34B/" + p + "N456L/0/0/0/" + (reset ? " " : "5.5.2023"),
                              p + "V12A/" + p + "V123K/" + (reset ? "0/0/0/ " : "4/3/1/5.5.2023"),
                              "SG56C/SG789M/0/0/0/5.5.2023"}));
        QCOMPARE(lastMessage(), "The theme group '" + isolatedName(word) + "' with prefix '" + p +
                                    "' has been successfully updated.");
        QCOMPARE(app()->tid, p + "V12A"); // the first theme of the group in table order
        // section(..., 1) skips the theme count; the header's last-theme field names the new
        // current theme.
        QCOMPARE(storedHeader().section('/', 1), p + "V12A/2.7.2023");
        QCOMPARE(app()->tidcre, p + "N34B");
        QCOMPARE(app()->tnamecre, word + " nouns");
        // As after a create, the options window goes on to adding a question.
        QCOMPARE(app()->optionsWindow()->tab(), 1);
        QVERIFY(app()->optionsWindow()->RadioAdd->isChecked());
    }

    // ---- Question IDs after a re-key -----------------------------------------------------
    // One theme may hold question IDs of several beginnings (an import keeps the file's IDs
    // under a new theme ID). Questions whose new IDs would meet keep apart: the first keeps the
    // new ID, the others get fresh ones of the theme; nothing else changes.
    void rekeyNeverMergesQuestions_data() {
        // The same questions are re-keyed once by changing the theme's ID to CD12C and once by
        // renaming the folder with prefix E. The report shows which of the two paths ran.
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("newTid");
        QTest::addColumn<QString>("kept"); // the first question's new ID
        QTest::addColumn<QString>("report");
        QTest::newRow("theme ID changed")
            << false << "CD12C"
            << "CD123Q"
            << "The theme '" + isolatedName("Spanish verbs") + "' (CD12C) has been successfully updated.";
        QTest::newRow("folder renamed") << true << "EV12A"
                                        << "EV123Q"
                                        << "The theme group '" + isolatedName("Espanol") +
                                               "' with prefix 'E' has been successfully updated.";
    }
    // Worked for CD12C: SV123Q, XY123Q and CV123Q would all become CD123Q, so the first keeps it
    // and the other two get fresh IDs, while SV200B becomes CD200B. For the folder rename only the
    // first character changes: SV123Q and CV123Q both become EV123Q, and XY123Q becomes EY123Q.
    void rekeyNeverMergesQuestions() {
        QFETCH(bool, folder);
        QFETCH(QString, newTid);
        QFETCH(QString, kept);
        QFETCH(QString, report);
        fx.addTheme("SV12A", "Spanish verbs");
        fx.addTheme("SN34B", "Spanish nouns");
        fx.addQuestion("SV12A", "SV123Q", 1, 1, 0, " ", "first");
        fx.addQuestion("SV12A", "XY123Q", 2, 0, 2, " ", "second"); // from an imported file
        fx.addQuestion("SV12A", "CV123Q", 3, 3, 0, " ", "third");
        fx.addQuestion("SV12A", "SV200B", 0, 0, 0, " ", "fourth");
        fx.addQuestion("SN34B", "SN123Q", 0, 0, 0, " ", "other theme");
        app()->tid = "SV12A";
        app()->ListThemes1();
        if (folder) {
            if (rows()->isExpanded(rowOf("Spanish")))
                rows()->setExpanded(rowOf("Spanish"), false);
            click("Spanish");
        } else {
            click("SV12A");
        }
        command(OptionsRadio::Change);
        fill(folder ? "Espanol" : "Spanish verbs", folder ? "E" : newTid);
        themeWindow()->PushOK->click();
        QCOMPARE(lastMessage(), report);

        // ORDER BY rowid lists the questions in the order the fixture added them, so the rows line
        // up with first, second, third and fourth.
        const DbResult r =
            app()->db.exec("SELECT qid, qquest, qasked FROM Questions WHERE qtid=? ORDER BY rowid", {newTid});
        QCOMPARE(r.count(), 4);
        QSet<QString> ids;
        // Every ID is collected and matched. The pattern also allows one more letter before the
        // digits, so a fresh ID of either length passes. It checks the new beginning with one
        // letter for the folder and two letters for the theme.
        for (const QStringList& row : r.rows) {
            ids.insert(row[0]);
            // A folder rename replaces only the first character.
            QVERIFY2(QRegularExpression("^" + newTid.left(folder ? 1 : 2) + "[A-Z]?\\d{3}[A-Z]$")
                         .match(row[0])
                         .hasMatch(),
                     qPrintable(row[0]));
        }
        // Four distinct IDs mean no two questions were merged. The count per ID below runs over
        // the whole table, so no ID is shared with another theme's question either.
        QCOMPARE(ids.size(), 4);
        // The first question keeps the re-keyed ID with its text and asked count. The second and
        // third keep their texts and counts under whatever IDs they got.
        QCOMPARE(r.rows[0], (QStringList{kept, "first", "1"}));
        QCOMPARE(r.rows[1].mid(1), (QStringList{"second", "2"}));
        QCOMPARE(r.rows[2].mid(1), (QStringList{"third", "3"}));
        // SV200B met no other ID and simply took the theme's new first two letters.
        QCOMPARE(r.rows[3], (QStringList{newTid.left(2) + "200B", "fourth", "0"}));
        // Each question can be found and changed on its own afterwards.
        for (const QString& id : std::as_const(ids))
            QCOMPARE(app()->db.exec("SELECT count(*) FROM Questions WHERE qid=?", {id}).rows.value(0),
                     QStringList{"1"});
    }

    // A change the database refuses is undone before it is told: while the notice waits for its
    // OK, another program takes the write lock at once. A re-key that finds no question ID left
    // for its letters says so alone, and changes nothing either.
    void refusedChangeIsUndoneBeforeItIsTold_data() {
        // refused names the event of a trigger that calls RAISE(ABORT), so the database fails that
        // statement; IDs means no question ID is left instead. step picks the command. Every row
        // expects exactly one notice, the lock flag true for it, tables and header as before, and
        // no transaction left open.
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("refused"); // what a trigger refuses, or "IDs": no question ID left
        QTest::addColumn<QString>("notice");
        QTest::newRow("create") << "create"
                                << "INSERT ON Themes"
                                << "DB error writing new theme.";
        QTest::newRow("create, its header") << "create"
                                            << "UPDATE ON Header"
                                            << "DB error updating header with new theme.";
        QTest::newRow("change the ID") << "change"
                                       << "UPDATE ON Questions"
                                       << "DB error updating questions with new ID.";
        QTest::newRow("change the ID, no question ID left")
            << "change"
            << "IDs"
            << "There is no free question ID left for the letters CD.";
        QTest::newRow("rename the folder") << "folder"
                                           << "UPDATE ON Questions"
                                           << "DB error updating questions with new ID.";
        QTest::newRow("erase") << "erase"
                               << "DELETE ON Themes"
                               << "DB error deleting a theme.";
        QTest::newRow("erase all") << "erase all"
                                   << "DELETE ON Questions"
                                   << "DB error erasing all themes.";
    }
    void refusedChangeIsUndoneBeforeItIsTold() {
        QFETCH(QString, step);
        QFETCH(QString, refused);
        QFETCH(QString, notice);
        Tavix* a = app();
        if (step == "erase all") { // erased where the program keeps its file
            QDir().mkpath(a->dbfolder);
            // Erase all works on the file at dbfile, so the fixture database is opened there and
            // given a header row.
            QVERIFY(openFixtureDatabase(a->dbfile));
            QVERIFY(
                a->db.exec("INSERT INTO Header VALUES ('HDR', 'c', '1.1.2020', 'v', 2, '', 9, '1.1.2020')")
                    .ok);
        }
        fx.addTheme("SV12A", "Spanish verbs");
        fx.addTheme("SN34B", "Spanish nouns");
        fx.addQuestion("SV12A", "SV123Q");
        fx.addQuestion("SV12A", "XY123Q"); // from an imported file: it meets SV123Q as CD123Q
        if (refused == "IDs") {
            // Every other ID of the letters SV: re-keyed, the theme holds every ID of CD.
            QVERIFY(takeEveryQuestionId("SV12A", "SV"));
        } else {
            // The trigger is named keep, so that cleanup drops it.
            QVERIFY(
                a->db
                    .exec("CREATE TRIGGER keep BEFORE " + refused + " BEGIN SELECT RAISE(ABORT, 'kept'); END")
                    .ok);
        }
        // The list is built and Spanish collapsed, so that a click on it selects the folder row.
        a->ListThemes1();
        if (rows()->isExpanded(rowOf("Spanish")))
            rows()->setExpanded(rowOf("Spanish"), false);
        // By default the command needs only OK in the theme window. The erase steps also answer
        // the confirmation sheet.
        std::function<void()> confirm = [] { themeWindow()->PushOK->click(); };
        if (step == "create") {
            command(OptionsRadio::Create);
            fill("Birds", "");
        } else if (step == "change") {
            // The change step needs the theme row itself, so the folder is expanded again to list
            // SV12A.
            rows()->setExpanded(rowOf("Spanish"), true);
            click("SV12A");
            command(OptionsRadio::Change);
            fill("Spanish verbs", "CD12C");
        } else if (step == "folder") {
            click("Spanish");
            command(OptionsRadio::Change);
            fill("Espanol", "E");
        } else {
            click("Spanish");
            // fSelectall separates erasing all from erasing the selected folder; every row is
            // selected in both cases.
            a->fSelectall = step == "erase all";
            for (int r = 0; r < rows()->rowCount(); ++r)
                rows()->setSelected(r, true);
            command(OptionsRadio::Erase);
            confirm = [] {
                themeWindow()->PushOK->click();
                answerSheet(true);
            };
        }
        // Snapshots taken right before the confirming click; a refused command must leave exactly
        // these.
        const QStringList themes = storedThemes(), questions = storedQuestions();
        const QString header = storedHeader();
        // The probe installed here collects each shown message in shown and one flag per message
        // in lockFree. The single notice expected must come with a true flag.
        LockProbingMessages* messages = installLockProbe(fx.seams);
        confirm();
        QCOMPARE(messages->shown, QStringList{notice});
        QCOMPARE(messages->lockFree, QList<bool>{true});
        QCOMPARE(storedThemes(), themes);
        QCOMPARE(storedQuestions(), questions);
        QCOMPARE(storedHeader(), header);
        QCOMPARE(a->db.transactionDepth(), 0);
    }

    // ---- Erasing ---------------------------------------------------------------------------
    void eraseOne() {
        // AB12C is clicked, so it is trow and the current theme, but only CD34E ends up selected.
        // The window and the erase must follow the selection.
        verbsAndNouns();
        // The row really selected is erased, not the theme last clicked.
        rows()->setSelected(rowOf("AB12C"), false);
        rows()->setSelected(rowOf("CD34E"), true);
        command(OptionsRadio::Erase);
        WindowTheme* w = themeWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("Tavix: Erase a Theme"));
        QCOMPARE(w->LabelHeader->text(), QStringLiteral("This theme will be wiped out:"));
        QCOMPARE(w->FieldName->text(), QStringLiteral("Nouns"));
        QCOMPARE(w->FieldID->text(), QStringLiteral("CD34E"));
        QCOMPARE(w->FieldScore->text(), QStringLiteral("50%"));
        QVERIFY(!w->FieldName->isEnabled());
        w->PushOK->click();
        // The confirmation names the theme and its ID. Its default button is Cancel, so Return
        // alone erases nothing.
        QCOMPARE(sheetText(), "Do you really want to erase theme\n'" + isolatedName("Nouns") + "' (CD34E)?");
        QCOMPARE(openSheet()->defaultButton(), openSheet()->pushCancel());
        answerSheet(true);
        QCOMPARE(storedThemes(), QStringList{"AB12C/Verbs/80/1.6.2023"});
        QCOMPARE(storedQuestions(), QStringList{"AB12C/AB345Q/3/2/1/5.5.2023"});
        // The header keeps one theme, and its last-theme field becomes an empty string:
        // quote(hlast) returns '', so the field is not NULL.
        QCOMPARE(storedHeader(), QStringLiteral("1//2.7.2023"));
        QCOMPARE(app()->db.exec("SELECT quote(hlast) FROM Header").rows.value(0), QStringList{"''"});
        QCOMPARE(lastMessage(),
                 "The theme '" + isolatedName("Nouns") + "' (CD34E) has been permanently erased.");
        QVERIFY(!themeWindow() && !app()->fErase);
        // The key of the list's last row becomes current, with its fields.
        QCOMPARE(app()->tid, QStringLiteral("AB12C"));
        // The current fields are loaded from AB12C, the last row's theme, so its score of 80 is
        // current.
        QCOMPARE(app()->tscore, qint64(80));
    }

    // A folder row that becomes current after an erase stands for no theme with questions, as
    // after a click on it.
    void eraseLeavesAFolderCurrent() {
        // Every theme gets one question, so tquestions is 1 before the erase and must drop to 0
        // once the Zoo folder becomes current.
        fx.addTheme("ZB10A", "Zoo birds");
        fx.addTheme("ZC10A", "Zoo cats");
        verbsAndNouns();
        QVERIFY(app()->db.exec("UPDATE Themes SET tquestions=1").ok);
        click("AB12C");
        QCOMPARE(app()->tquestions, qint64(1));
        const int zoo = rowOf("Zoo");
        // Zoo is listed after Verbs and Nouns as the last row, so its key becomes current after
        // the erase.
        QCOMPARE(zoo, rows()->rowCount() - 1); // the last row
        rows()->setSelected(rowOf("AB12C"), false);
        rows()->setSelected(rowOf("CD34E"), true);
        command(OptionsRadio::Erase);
        themeWindow()->PushOK->click();
        answerSheet(true);
        QCOMPARE(app()->tid, app()->f0 + "Zoo");
        QCOMPARE(app()->tname, QStringLiteral("Zoo"));
        QCOMPARE(app()->tquestions, qint64(0));
    }

    void eraseFolder_data() {
        QTest::addColumn<bool>("expanded");
        QTest::newRow("collapsed") << false;
        QTest::newRow("expanded with its rows") << true;
    }
    // In the expanded case the folder row and the four rows under it are selected; in the
    // collapsed case, spanishFolder's click has selected the folder row alone. Both must plan the
    // same four themes, SG56C included as the list shows it under Spanish, and erase their
    // questions with them.
    void eraseFolder() {
        QFETCH(bool, expanded);
        spanishFolder();
        const int folder = rowOf("Spanish");
        if (expanded) {
            rows()->setExpanded(folder, true);
            for (int r = folder; r <= folder + 4; ++r)
                rows()->setSelected(r, true);
        }
        command(OptionsRadio::Erase);
        QCOMPARE(themeWindow()->windowTitle(), QStringLiteral("Tavix: Erase several Themes"));
        QCOMPARE(themeWindow()->FieldName->text(), QStringLiteral("(4 themes...)"));
        // No ID stands for several themes: the field stays empty, also when it takes the focus.
        focusIn(themeWindow()->FieldID);
        // The ID field is read-only here and stays empty even though an empty ID field with a name
        // otherwise offers a new ID on focus.
        QCOMPARE(themeWindow()->FieldID->text(), QString());
        QVERIFY(themeWindow()->FieldID->isReadOnly());
        themeWindow()->PushOK->click();
        QCOMPARE(sheetText(), QStringLiteral("Do you really want to erase 4 themes?"));
        answerSheet(true);
        QCOMPARE(storedThemes(),
                 (QStringList{"FN34B/French verbs/0/1.6.2023", "FR11F/French words/0/1.6.2023"}));
        QVERIFY(storedQuestions().isEmpty());
        // Only the two French themes remain, and the last-theme field is empty.
        QCOMPARE(storedHeader(), QStringLiteral("2//2.7.2023"));
        QCOMPARE(lastMessage(), QStringLiteral("4 themes have been permanently erased."));
    }

    // With no row selected there is nothing to name: the erase says so and opens no window.
    void eraseNothingSelected() {
        // The erase comes from MenuFileErase rather than the options window. With no row selected,
        // it shows a Notice sheet, opens no theme window and leaves fErase unset.
        verbsAndNouns();
        rows()->clearSelection();
        app()->menuCommand("MenuFileErase");
        QCOMPARE(sheetText(),
                 QStringLiteral("No theme is selected.\nPlease select the themes to erase in the list."));
        QCOMPARE(openSheet()->kind(), Tavix::SheetKind::Notice);
        answerSheet(true);
        QVERIFY(!themeWindow() && !app()->fErase);
        QCOMPARE(storedThemes().size(), 2);
    }

    // The erase window names what it erases. Whatever happens in the list while it is open, its
    // question and its erase are about the rows selected when it opened; where an import has
    // replaced one of their themes since, OK says so and erases nothing. A click on another row
    // closes it, as it closes every work window.
    void eraseActsOnWhatItNames_data() {
        // Each opened case runs with five events in between: an arrow key or more selected rows
        // leave the erase on its original themes; a click on another row closes the window and
        // erases nothing; an import that replaces one of its themes makes OK refuse; an import of
        // Owls lets the erase go ahead and adds OW50E, sorted into the IDs left.
        QTest::addColumn<QString>("opened");    // what is selected when the window opens
        QTest::addColumn<QString>("meanwhile"); // what happens while it is open
        QTest::addColumn<QString>("named");     // its name field at OK; empty: the window closed
        QTest::addColumn<QString>("asked");     // what the sheet says after OK
        QTest::addColumn<QStringList>("left");  // the theme IDs stored after the sheet's OK
        const QStringList all{"BD10A", "FI20B", "SB30C", "SF40D"};
        const QString nothing = "\nNothing has been erased.";
        struct Opened {
            const char* name;
            QString field, question, gone;
            QStringList erased;
        };
        // Per case: the name field shown, the question asked, the notice given when an import
        // replaced a theme, and the IDs the question is about.
        const Opened opened[] = {
            {"one theme",
             "Fish",
             "Do you really want to erase theme\n'" + isolatedName("Fish") + "' (FI20B)?",
             "The theme this erase was asked for no longer exists." + nothing,
             {"FI20B"}},
            {"two themes",
             "(2 themes...)",
             "Do you really want to erase 2 themes?",
             "The themes this erase was asked for have changed meanwhile." + nothing,
             {"BD10A", "FI20B"}},
            {"a folder",
             "(2 themes...)",
             "Do you really want to erase 2 themes?",
             "The themes this erase was asked for have changed meanwhile." + nothing,
             {"SB30C", "SF40D"}},
        };
        for (const Opened& o : opened) {
            // left is what remains after the erase as asked.
            QStringList left = all;
            for (const QString& id : o.erased)
                left.removeOne(id);
            // row() starts a data row named after the case and the event, already holding those
            // two columns. It returns the row so that each line below only appends what is named,
            // asked and left.
            const auto row = [&o](const char* meanwhile) -> QTestData& {
                return QTest::newRow(qPrintable(QString(o.name) + ", " + meanwhile))
                       << QString(o.name) << QString(meanwhile);
            };
            row("arrow key") << o.field << o.question << left;
            row("click on another row") << QString() << QString() << all;
            row("import that replaces its theme") << o.field << o.gone << all;
            QStringList withOwls = left + QStringList{"OW50E"};
            withOwls.sort();
            row("import of another theme") << o.field << o.question << withOwls;
            row("more rows selected") << o.field << o.question << left;
        }
    }
    void eraseActsOnWhatItNames() {
        QFETCH(QString, opened);
        QFETCH(QString, meanwhile);
        QFETCH(QString, named);
        QFETCH(QString, asked);
        QFETCH(QStringList, left);
        fx.addTheme("BD10A", "Birds");
        fx.addTheme("FI20B", "Fish");
        fx.addTheme("SB30C", "Sea birds");
        fx.addTheme("SF40D", "Sea fish");
        app()->tid = "BD10A";
        app()->ListThemes1();
        const int sea = rowOf("Sea");
        QCOMPARE(sea, 2); // Birds, Fish, then the folder, collapsed
        if (rows()->isExpanded(sea))
            rows()->setExpanded(sea, false);
        // Clicks go to the view's viewport at the centre of the row, so the list handles them like
        // real mouse clicks, with selection and current row.
        QAbstractItemView* view = app()->windowMain->ListBoxTheme;
        const auto clickRow = [view](int row, Qt::KeyboardModifiers modifiers) {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                              view->visualRect(view->model()->index(row, 0)).center());
        };
        // Row 1 is Fish. Row 0 is Birds, with Fish added by a Ctrl-click. Row 2 is the collapsed
        // Sea folder.
        const int first = opened == "one theme" ? 1 : opened == "two themes" ? 0 : sea;
        clickRow(first, Qt::NoModifier);
        if (opened == "two themes")
            clickRow(1, Qt::ControlModifier);
        QCOMPARE(app()->trow, first);
        app()->menuCommand("MenuFileErase");
        QVERIFY(themeWindow());
        // The selection when the window opens is kept, to show below that the event in between
        // changed it.
        const QList<int> selectedBefore = rows()->selectedRows();

        if (meanwhile == "arrow key") {
            QTest::keyClick(view, first > 0 ? Qt::Key_Up : Qt::Key_Down);
        } else if (meanwhile == "click on another row") {
            // (first + 1) % 3 is always another of the three rows: 1 goes to 2, 0 to 1 and 2 to 0.
            clickRow((first + 1) % 3, Qt::NoModifier);
        } else if (meanwhile == "import that replaces its theme") {
            // Ponds comes in under the ID of a theme being erased: SB30C for the folder, FI20B
            // otherwise, since both the one-theme and the two-theme cases include Fish.
            importTheme("Ponds", opened == "a folder" ? "SB30C" : "FI20B");
        } else if (meanwhile == "import of another theme") {
            importTheme("Owls", "OW50E");
        } else if (meanwhile == "more rows selected") {
            // A Ctrl-click adds a row: the folder when Birds and Fish are selected, Birds
            // otherwise.
            clickRow(opened == "two themes" ? sea : 0, Qt::ControlModifier);
        }
        // Imports leave the list's selection as it was, so only the other events are checked for a
        // change of selection.
        if (!meanwhile.startsWith("import"))
            QVERIFY(rows()->selectedRows() != selectedBefore); // the list selects something else now

        // An empty named column means the click on another row closed the window before any OK.
        if (named.isEmpty()) {
            QVERIFY(!themeWindow() && !app()->fErase);
        } else {
            QVERIFY(themeWindow());
            QCOMPARE(themeWindow()->FieldName->text(), named);
            themeWindow()->PushOK->click();
            QCOMPARE(sheetText(), asked);
            answerSheet(true);
        }
        QStringList ids;
        // Only the IDs are compared; left is in ID order, the order storedThemes returns.
        for (const QString& theme : storedThemes())
            ids << theme.section('/', 0, 0);
        QCOMPARE(ids, left);
    }

    // The erase question names the theme it erases: where an import puts another theme in its
    // place (under its ID) before the answer, OK erases nothing and says so.
    void eraseOfAThemeReplacedMeanwhile() {
        // The import comes between the confirmation and its answer, under AB12C itself, so the
        // answer refuses. Ponds stays stored with the values of a fresh import, next to Nouns.
        verbsAndNouns();
        command(OptionsRadio::Erase);
        themeWindow()->PushOK->click();
        QCOMPARE(sheetText(), "Do you really want to erase theme\n'" + isolatedName("Verbs") + "' (AB12C)?");
        importTheme("Ponds", "AB12C");
        answerSheet(true);
        QCOMPARE(sheetText(), QStringLiteral("The theme this erase was asked for no longer exists.\n"
                                             "Nothing has been erased."));
        QCOMPARE(storedThemes(), (QStringList{"AB12C/Ponds/0/ ", "CD34E/Nouns/50/2.6.2023"}));
    }

    // Create reached by its key from the change form (which closes it) is the create form the
    // menu gives: a name typed there and OK create the theme.
    void createFromTheChangeForm() {
        // Lakes and LA20X are typed into the change form but never confirmed. Choosing Create
        // replaces the form, so Verbs stays stored as it was and only Owls is added.
        verbsAndNouns();
        app()->menuCommand("MenuFileChange");
        QVERIFY(themeWindow());
        fill("Lakes", "LA20X");
        app()->menuCommand("MenuFileCreate");
        QVERIFY(themeWindow());
        QCOMPARE(themeWindow()->windowTitle(), QStringLiteral("Tavix: Create a Theme"));
        fill("Owls", "");
        themeWindow()->PushOK->click();
        QCOMPARE(app()->tname, QStringLiteral("Owls"));
        QCOMPARE(lastMessage(), "The theme '" + isolatedName("Owls") + "' (" + app()->tid +
                                    ") has been successfully created.");
        QCOMPARE(storedThemes().size(), 3);
        QVERIFY(storedThemes().contains("AB12C/Verbs/80/1.6.2023"));
    }

    // The sheet's Cancel erases nothing and closes the theme window.
    void eraseCancelled() {
        // Cancel on the confirmation ends erase mode and closes the window; Verbs stays the
        // current theme.
        verbsAndNouns();
        command(OptionsRadio::Erase);
        themeWindow()->PushOK->click();
        answerSheet(false);
        QCOMPARE(storedThemes().size(), 2);
        QVERIFY(!themeWindow() && !app()->fErase);
        QCOMPARE(app()->tname, QStringLiteral("Verbs"));
    }

    // A failed delete keeps everything: no theme without its questions, no success report.
    void eraseFailureRollsBack() {
        // The trigger refuses the delete of the theme row. The questions stay as well, and the
        // header's last-theme field still holds AB12C.
        verbsAndNouns();
        QVERIFY(
            app()
                ->db
                .exec("CREATE TRIGGER keep BEFORE DELETE ON Themes BEGIN SELECT RAISE(ABORT, 'kept'); END")
                .ok);
        command(OptionsRadio::Erase);
        themeWindow()->PushOK->click();
        answerSheet(true);
        QCOMPARE(fx.seams.messages->shown, QStringList{"DB error deleting a theme."});
        QCOMPARE(storedQuestions().size(), 2);
        QCOMPARE(storedThemes().size(), 2);
        QCOMPARE(storedHeader(), QStringLiteral("0/AB12C/2.7.2023"));
    }

    // The run's created theme is recognised by its ID alone: erasing another theme of its name
    // keeps the backup offer.
    void eraseClearsTheCreatedTheme() {
        // The loop erases CD34E, whose name equals tnamecre, and then AB12C, whose ID equals
        // tidcre. fNew survives the first erase and is cleared by the second. Both tables end
        // empty, and the header's last-theme field is empty.
        verbsAndNouns();
        app()->fNew = true;
        app()->tidcre = "AB12C";
        app()->tnamecre = "Nouns";
        for (const QString id : {"CD34E", "AB12C"}) {
            click(id);
            command(OptionsRadio::Erase);
            themeWindow()->PushOK->click();
            answerSheet(true);
            QCOMPARE(app()->fNew, id == "CD34E");
        }
        QVERIFY(storedThemes().isEmpty() && storedQuestions().isEmpty());
        QCOMPARE(storedHeader(), QStringLiteral("0//2.7.2023"));
    }

    // Erasing all themes after Select All: the database holds a new, empty one afterwards, in the
    // same file. A database that refuses it erases nothing and leaves the windows as they were.
    void eraseAll_data() {
        QTest::addColumn<bool>("refused");
        QTest::newRow("erased") << false;
        QTest::newRow("refused") << true;
    }
    // Erase all works on the file at dbfile, so the fixture database is opened there and given a
    // header row. The copy of that row kept in header is what a refused erase must leave.
    void eraseAll() {
        QFETCH(bool, refused);
        Tavix* a = app();
        QDir().mkpath(a->dbfolder);
        QVERIFY(openFixtureDatabase(a->dbfile));
        QVERIFY(
            a->db.exec("INSERT INTO Header VALUES ('HDR', 'c', '1.1.2020', 'v', 2, 'AB12C', 9, '1.1.2020')")
                .ok);
        verbsAndNouns();
        if (refused)
            QVERIFY(a->db
                        .exec("CREATE TRIGGER keep BEFORE DELETE ON Questions BEGIN "
                              "SELECT RAISE(ABORT, 'kept'); END")
                        .ok);
        const QString header = a->db.exec("SELECT * FROM Header").rows.value(0).join('/');
        a->fNew = true;
        // fSelectall together with every row selected turns the command into erasing all themes:
        // its own title, a dash in the name field, and a question of its own.
        a->fSelectall = true;
        for (int r = 0; r < rows()->rowCount(); ++r)
            rows()->setSelected(r, true);
        command(OptionsRadio::Erase);
        QCOMPARE(themeWindow()->windowTitle(), QStringLiteral("Tavix: Erase all Themes"));
        QCOMPARE(themeWindow()->FieldName->text(), QStringLiteral("-"));
        themeWindow()->PushOK->click();
        QCOMPARE(sheetText(),
                 QStringLiteral("Are you sure to erase  A L L  themes\nwith  A L L  questions?\n(You DO "
                                "have a back-up)?"));
        answerSheet(true);
        // In both cases the database is still the same file.
        QCOMPARE(a->db.path(), a->dbfile);
        if (!refused) {
            QVERIFY(!themeWindow());
            QCOMPARE(
                fx.seams.messages->shown,
                QStringList{"All themes are permanently erased.\nStarting again with an empty database..."});
            QVERIFY(storedThemes().isEmpty() && storedQuestions().isEmpty());
            const DbResult fresh =
                a->db.exec("SELECT hid, hcopy, hcre, hvers, hthemes, hlast, hvisits, hdate, "
                           "quote(hlast) FROM Header");
            QCOMPARE(fresh.rows, (QList<QStringList>{{"HDR", a->copyrightNotice, "2.7.2023", a->Version, "0",
                                                      "", "1", "2.7.2023", "''"}}));
            QCOMPARE(a->hthemes, 0);
            QCOMPARE(a->hvisits, 1);
            QCOMPARE(a->hcre + "/" + a->hdate + "/" + a->hlast, QStringLiteral("2.7.2023/2.7.2023/"));
            // The list is empty, and fNew, the current theme and fSelectall are cleared.
            QCOMPARE(rows()->rowCount(), 0);
            QVERIFY(!a->fNew);
            QVERIFY(a->tid.isEmpty() && a->tname.isEmpty());
            QVERIFY(!a->fSelectall);
        } else {
            // When refused: one notice, tables and header as before, the window still in erase
            // mode, fNew, fSelectall and the current theme kept, both rows still listed, and no
            // transaction left open.
            QCOMPARE(fx.seams.messages->shown, QStringList{"DB error erasing all themes."});
            QCOMPARE(storedThemes().size(), 2);
            QCOMPARE(storedQuestions().size(), 2);
            QCOMPARE(a->db.exec("SELECT * FROM Header").rows.value(0).join('/'), header);
            QVERIFY(themeWindow() && a->fErase);
            QVERIFY(a->fNew && a->fSelectall);
            QCOMPARE(a->tid, QStringLiteral("AB12C"));
            QCOMPARE(rows()->rowCount(), 2);
            QCOMPARE(a->db.transactionDepth(), 0);
        }
    }
};

TAVIX_TEST_MAIN(TestThemes)
#include "tst_themes.moc"
