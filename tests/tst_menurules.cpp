// The menu definition and the enabling rules, on the pure function and the shared menu bar.
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "menus/menudef.h"
#include "menus/menurules.h"
#include "menus/menutavix.h"
#include "testsupport.h"

using menus::FieldState;
using menus::MenuInputs;
using menus::MenuState;

// Registers MenuInputs with the meta-type system so that the scenarios table can hold it as a
// column and QFETCH can read it back.
Q_DECLARE_METATYPE(menus::MenuInputs)

namespace {

// The folder prefix given to the rules as f0; the rows below put it before a tid ("Spanish") to
// make the current row a folder.
const QString kF0 = QString(QChar(0x00F0));

// The baseline input: a single, not minimised window titled "Tavix" and the folder prefix, with
// every other field at its default; most rows start from a copy of this.
MenuInputs mainAlone() {
    MenuInputs in;
    in.windows = {{"Tavix", false}};
    in.f0 = kF0;
    return in;
}

// Takes its argument by value, so the caller's inputs stay as they were; it sets three counted
// themes, a current tid and the given question count.
MenuInputs withTheme(MenuInputs in, qint64 questions) {
    in.hthemes = 3;
    in.tid = "AB12C";
    in.tquestions = questions;
    return in;
}

// The names in `names` (blank-separated) that the state does not give as `on`.
QStringList mismatches(const MenuState& state, const QString& names, bool on) {
    QStringList wrong;
    // SkipEmptyParts lets an empty name string check nothing, as the rows with "" for on or off
    // need. A name missing from the state counts as wrong, so an item the rules leave untouched
    // fails both checks; for example "A B" against {A: true} with on = true gives ["B"].
    for (const QString& name : names.split(' ', Qt::SkipEmptyParts))
        if (!state.enabled.contains(name) || state.enabled.value(name) != on)
            wrong << name;
    return wrong;
}

} // namespace

// Drives the pure computeMenuState with hand-built MenuInputs and checks the MenuState it returns;
// only barAndDefaults and windowListOnTheBar go through a real MenuTavix bar.
class TestMenuRules : public QObject {
    Q_OBJECT

private slots:
    // Each row maps a shortcut text from the menu definition to the portable text of every key
    // sequence keySequences returns: Cmd becomes Ctrl and Option becomes Alt, "Cmd+?" gives two
    // sequences, without and with Shift, and empty text gives none.
    void shortcutTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keys");
        QTest::newRow("command") << "Cmd+O"
                                 << "Ctrl+O";
        QTest::newRow("option") << "Cmd+Option+P"
                                << "Ctrl+Alt+P";
        QTest::newRow("shift") << "Cmd+Shift+W"
                               << "Ctrl+Shift+W";
        QTest::newRow("comma") << "Cmd+,"
                               << "Ctrl+,";
        QTest::newRow("question mark") << "Cmd+?"
                                       << "Ctrl+?|Ctrl+Shift+?";
        QTest::newRow("none") << ""
                              << "";
    }
    void shortcutTexts() {
        QFETCH(QString, text);
        QFETCH(QString, keys);
        QStringList got;
        for (const QKeySequence& k : menus::keySequences(text))
            got << k.toString(QKeySequence::PortableText);
        // Joining with '|' checks the count and the order of the sequences in one comparison; an
        // empty list joins to "".
        QCOMPARE(got.join('|'), keys);
    }

    // The bar before and after the menus are shown, and the defaults with no rule applied.
    void barAndDefaults() {
        MenuTavix bar;
        QMainWindow main;
        // attach installs the bar as the window's menu bar and returns it, as the next comparison
        // checks.
        QMenuBar& window = *bar.attach(&main);
        QCOMPARE(main.menuBar(), &window);
        QStringList visible, all;
        for (QAction* a : window.actions()) {
            all << a->text();
            if (a->isVisible())
                visible << a->text();
        }
        // All six menus exist before showMenus but none is visible; after it, every menu but App
        // shows. The trailing blank in "Help " is part of the title.
        QCOMPARE(all, (QStringList{"App", "&File", "&Edit", "Quiz", "Window", "Help "}));
        QVERIFY(visible.isEmpty());
        bar.showMenus();
        visible.clear();
        for (QAction* a : window.actions())
            if (a->isVisible())
                visible << a->text();
        QCOMPARE(visible, (QStringList{"&File", "&Edit", "Quiz", "Window", "Help "}));

        // Walks the definition in order and skips separators, which have no item, so the expected
        // list also fixes the order of the items that start disabled.
        QStringList off;
        for (const menus::ItemDef& def : menus::menuItems())
            if (!def.isSeparator() && !bar.item(def.name)->isEnabled())
                off << def.name;
        QCOMPARE(off, (QStringList{"MenuFileErase", "MenuFileExport", "MenuFilePrintSetup", "MenuFilePrint",
                                   "MenuEditCut", "MenuEditCopy", "MenuEditPaste", "MenuEditClear",
                                   "MenuEditList", "MenuHelpUpgrade", "MenuHelpDebug"}));
        QCOMPARE(bar.item("MenuWindowFolder")->text(), QStringLiteral("(Expand)"));
        QCOMPARE(bar.item("MenuFilePrintSetup")->shortcut(), QKeySequence("Ctrl+Alt+P"));
        // The Window menu ends with a separator; the window list is placed after it, as
        // windowListOnTheBar checks.
        QCOMPARE(bar.menu("MenuWindow")->actions().last()->isSeparator(), true);

        // A run with no window open changes nothing.
        bar.apply(menus::computeMenuState(MenuInputs{}));
        QCOMPARE(bar.item("MenuWindowFolder")->text(), QStringLiteral("(Expand)"));
        // A state computed with the main window open is applied, and it replaces the "(Expand)"
        // placeholder with a real caption.
        bar.apply(menus::computeMenuState(mainAlone()));
        QCOMPARE(bar.item("MenuWindowFolder")->text(), QStringLiteral("Expand Folder"));
    }

    // Each row gives the items that must end up enabled and those that must end up disabled; an
    // item named in neither list is not checked.
    void scenarios_data() {
        QTest::addColumn<MenuInputs>("in");
        QTest::addColumn<QString>("on");
        QTest::addColumn<QString>("off");

        QTest::newRow("empty database, main window alone")
            << mainAlone() << "MenuFileOpen MenuFileCreate MenuFileImport MenuAppQuit MenuWindowClose"
            << "MenuFileChange MenuFileErase MenuFileExport MenuFilePrintSetup MenuFilePrint MenuEditAll "
               "MenuEditAdd MenuEditEdit MenuEditDelete MenuEditList MenuQuizAll MenuQuizDiff MenuQuizMarked "
               "MenuQuizLast MenuWindowFolder MenuWindowShow";

        // A folder is current: its tid carries the prefix and it has no questions, so the question
        // items are off, while Change, Erase, Export, Print, Quiz All and the folder item are on.
        MenuInputs folder = withTheme(mainAlone(), 0);
        folder.tid = kF0 + "Spanish";
        QTest::newRow("folder current")
            << folder
            << "MenuFileChange MenuFileErase MenuFileExport MenuFilePrint MenuQuizAll MenuWindowFolder"
            << "MenuFileOpen MenuEditAdd MenuEditEdit MenuEditDelete MenuEditList MenuQuizDiff "
               "MenuQuizMarked";

        QTest::newRow("theme without questions, main in front")
            << withTheme(mainAlone(), 0) << "MenuEditAdd MenuEditEdit MenuEditDelete MenuEditList MenuEditAll"
            << "";

        // The main window alone, a theme current while the header counts no theme (a file an older
        // version left): the rule for the main window in front needs counted themes, the rule for
        // the main window alone does not, and it offers Edit, Delete and List only for a theme with
        // questions.
        MenuInputs uncounted = withTheme(mainAlone(), 0);
        uncounted.hthemes = 0;
        QTest::newRow("theme without questions, main window alone, no theme counted")
            << uncounted << "MenuEditAdd"
            << "MenuEditEdit MenuEditDelete MenuEditList";
        // The same uncounted header, but two questions on the current theme are enough to turn
        // Edit, Delete and List on.
        uncounted.tquestions = 2;
        QTest::newRow("theme with questions, main window alone, no theme counted")
            << uncounted << "MenuEditAdd MenuEditEdit MenuEditDelete MenuEditList"
            << "";

        MenuInputs prefsFront = withTheme(mainAlone(), 0);
        // The first window in the list is the one in front, here the preferences, which turns off
        // all the Edit items and Create.
        prefsFront.windows = {{"Tavix Preferences", false}, {"Tavix", false}};
        QTest::newRow("theme without questions, preferences in front")
            << prefsFront << ""
            << "MenuEditEdit MenuEditDelete MenuEditList MenuEditAdd MenuEditAll MenuFileCreate";

        MenuInputs options = withTheme(mainAlone(), 2);
        options.windows = {{"Tavix Options", false}, {"Tavix", false}};
        options.wOptions = true;
        QTest::newRow("options in front")
            << options << "MenuFileCreate MenuFileChange MenuEditAll MenuEditAdd MenuEditList"
            << "MenuFileOpen MenuWindowFolder";

        // withTheme is applied again on a copy of prefsFront, and fList then keeps Add, Edit and
        // Delete on and List off, even with the preferences in front and no questions.
        MenuInputs listing = withTheme(prefsFront, 0);
        listing.fList = true;
        QTest::newRow("listing mode kept") << listing << "MenuEditAdd MenuEditEdit MenuEditDelete"
                                           << "MenuEditList";

        // The same listing mode on a folder turns Add, Edit and Delete off.
        MenuInputs listingFolder = listing;
        listingFolder.tid = kF0 + "Spanish";
        QTest::newRow("listing mode on a folder") << listingFolder << ""
                                                  << "MenuEditAdd MenuEditEdit MenuEditDelete";

        // With fSelectall, Add and Edit are on only while the main window is in front; the next
        // row puts the preferences in front and both go off.
        MenuInputs selectAll = withTheme(mainAlone(), 4);
        selectAll.fSelectall = true;
        QTest::newRow("all themes selected") << selectAll << "MenuEditAdd MenuEditEdit"
                                             << "";
        selectAll.windows = {{"Tavix Preferences", false}, {"Tavix", false}};
        QTest::newRow("all themes selected, other window") << selectAll << ""
                                                           << "MenuEditAdd MenuEditEdit";

        // While a question is being added, List is on and Add is off.
        MenuInputs adding = withTheme(prefsFront, 2);
        adding.fAdd = true;
        QTest::newRow("adding a question") << adding << "MenuEditList"
                                           << "MenuEditAdd";

        MenuInputs quiz = withTheme(mainAlone(), 5);
        // prepend puts the quiz window in front. The third FieldState member is the selection
        // length, as the next row sets it, so this is the quiz area with nothing selected.
        quiz.windows.prepend({"Tavix: Quiz", false});
        quiz.canShowPrevious = true;
        quiz.quizQuestion = FieldState{true, 10, 0};
        // Cut stays off in the quiz area even with text selected; only Copy follows the selection,
        // and then All, Cut and Clear turn off.
        QTest::newRow("quiz area, nothing selected") << quiz << "MenuQuizLast MenuEditAll"
                                                     << "MenuEditCopy MenuEditCut";
        quiz.quizQuestion.selectionLength = 3;
        QTest::newRow("quiz area, selection") << quiz << "MenuEditCopy"
                                              << "MenuEditAll MenuEditCut MenuEditClear";

        MenuInputs name = withTheme(prefsFront, 1);
        name.windows.first().title = "Tavix: Change a Theme";
        // Six of six characters selected plus text on the clipboard turns on Cut, Copy, Clear and
        // Paste but leaves All off; the empty field with an empty clipboard turns All, Cut and
        // Paste off.
        name.themeName = FieldState{true, 6, 6};
        name.clipboardHasText = true;
        QTest::newRow("name field, all selected")
            << name << "MenuEditCut MenuEditCopy MenuEditClear MenuEditPaste"
            << "MenuEditAll";
        name.themeName = FieldState{true, 0, 0};
        name.clipboardHasText = false;
        QTest::newRow("name field, empty") << name << ""
                                           << "MenuEditAll MenuEditCut MenuEditPaste";

        MenuInputs about = mainAlone();
        // With About and Preferences open, their own items are off and Debug stays off; setting
        // fAdmin alone turns Debug on.
        about.wAbout = about.wPrefs = true;
        QTest::newRow("about and preferences open") << about << "MenuAppQuit MenuHelpUpgrade"
                                                    << "MenuAppAbout MenuAppPrefs MenuHelpDebug";
        about.fAdmin = true;
        QTest::newRow("administrator") << about << "MenuHelpDebug"
                                       << "";
    }
    void scenarios() {
        QFETCH(MenuInputs, in);
        QFETCH(QString, on);
        QFETCH(QString, off);
        // Making both question checks known as false makes the difficult and marked items appear
        // in the state as disabled, as several rows expect, instead of being left out.
        in.checkQdiff = false;
        in.checkQmarked = false;
        const MenuState state = menus::computeMenuState(in);
        // Every row has at least one window, so every state is one to apply.
        QVERIFY(state.apply);
        QCOMPARE(mismatches(state, on, true), QStringList());
        QCOMPARE(mismatches(state, off, false), QStringList());
    }

    // Collapse Folder shows only for an expanded current folder with the main window alone; with a
    // second window in front, the caption reads Expand again.
    void folderCaption_data() {
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<bool>("second");
        QTest::addColumn<QString>("caption");
        QTest::newRow("collapsed") << false << false << "Expand Folder";
        QTest::newRow("expanded") << true << false << "Collapse Folder";
        QTest::newRow("expanded, second window") << true << true << "Expand Folder";
    }
    void folderCaption() {
        QFETCH(bool, expanded);
        QFETCH(bool, second);
        QFETCH(QString, caption);
        MenuInputs in = withTheme(mainAlone(), 0);
        in.tid = kF0 + "Spanish";
        in.currentRowExpanded = expanded;
        if (second)
            in.windows.prepend({"Tavix Options", false});
        QCOMPARE(menus::computeMenuState(in).folderCaption, caption);
    }

    // The difficult and marked items follow what is known, only with themes; while nothing is
    // known they keep their state.
    void questionChecks() {
        MenuInputs in = withTheme(mainAlone(), 3);
        in.checkQdiff = true;
        // checkQmarked is left unset here, so MenuQuizMarked is absent from the state and the bar
        // keeps whatever it had; once it is set to false, the item is given as disabled. With
        // hthemes at 0, both items go off whatever the checks say.
        MenuState state = menus::computeMenuState(in);
        QCOMPARE(state.enabled.value("MenuQuizDiff"), true);
        QVERIFY(!state.enabled.contains("MenuQuizMarked"));
        in.checkQmarked = false;
        QCOMPARE(menus::computeMenuState(in).enabled.value("MenuQuizMarked"), false);
        in.hthemes = 0;
        state = menus::computeMenuState(in);
        QCOMPARE(state.enabled.value("MenuQuizDiff"), false);
        QCOMPARE(state.enabled.value("MenuQuizMarked"), false);
    }

    void debugMark_data() {
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("debug");
        QTest::newRow("user") << false << true;
        QTest::newRow("admin, debug off") << true << false;
        QTest::newRow("admin, debug on") << true << true;
    }
    void debugMark() {
        QFETCH(bool, admin);
        QFETCH(bool, debug);
        MenuInputs in = mainAlone();
        in.fAdmin = admin;
        in.pDebug = debug;
        // MenuHelpDebug is enabled exactly when fAdmin is set, and debugChecked carries a value
        // only then, equal to pDebug; for a user, pDebug = true leaves the check without a value.
        const MenuState state = menus::computeMenuState(in);
        QCOMPARE(state.enabled.value("MenuHelpDebug"), admin);
        QCOMPARE(state.debugChecked.has_value(), admin);
        if (admin)
            QCOMPARE(*state.debugChecked, debug);
    }

    // The window list: the main window first, then the others by title; the front window and
    // minimised windows checked; Close and Show by what is minimised. Any number of windows.
    void windowList() {
        MenuInputs in = mainAlone();
        // Twelve windows in all. The number in each item name is the window's position in the
        // input (Options 0, Tavix 1, Hints 2, W0 3 … W8 11), while the list orders the main window
        // first and then the others by title. The front window and the minimised Hints are
        // checked, and Hints is also marked as minimised.
        in.windows = {{"Tavix Options", false}, {"Tavix", false}, {"Hints", true}};
        for (int i = 0; i < 9; ++i)
            in.windows << menus::WindowEntry{QStringLiteral("W%1").arg(i), false};
        MenuState state = menus::computeMenuState(in);
        QStringList got;
        for (const menus::WindowListItem& item : state.windowList)
            got << QStringLiteral("%1:%2%3%4")
                       .arg(item.caption, item.name, item.checked ? "+" : "", item.minimised ? "*" : "");
        QCOMPARE(got.mid(0, 4), (QStringList{"Tavix:MenuWindow1", "Hints:MenuWindow2+*",
                                             "Tavix Options:MenuWindow0+", "W0:MenuWindow3"}));
        QCOMPARE(got.last(), QStringLiteral("W8:MenuWindow11"));
        QCOMPARE(state.enabled.value("MenuWindowShow"), true);
        QCOMPARE(state.enabled.value("MenuWindowClose"), true);

        // When the only window is minimised, Close turns off and Show stays on.
        in.windows = {{"Tavix", true}};
        state = menus::computeMenuState(in);
        QCOMPARE(state.enabled.value("MenuWindowClose"), false);
        QCOMPARE(state.enabled.value("MenuWindowShow"), true);
    }

    // The items after the last separator of the Window menu are the list, rebuilt each time.
    void windowListOnTheBar() {
        MenuTavix bar;
        MenuInputs in = mainAlone();
        in.windows = {{"Tavix", false}, {"Tavix Options", true}};
        bar.apply(menus::computeMenuState(in));
        // Applying the same state twice must still give two items, which shows the list is rebuilt
        // and not appended to. "Tavix" is checked as the front window; the minimised "Tavix
        // Options" is checked and gets an icon, and its item is MenuWindow1, from its position in
        // the input.
        bar.apply(menus::computeMenuState(in));
        QStringList captions;
        for (QAction* a : bar.windowListItems())
            captions << a->text() + (a->isChecked() ? "+" : "") + (a->icon().isNull() ? "" : "*");
        QCOMPARE(captions, (QStringList{"Tavix+", "Tavix Options+*"}));
        QCOMPARE(bar.item("MenuWindow1")->text(), QStringLiteral("Tavix Options"));
    }
};

TAVIX_TEST_MAIN(TestMenuRules)
#include "tst_menurules.moc"
