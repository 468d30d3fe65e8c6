// The main window's commands: clicks, keys, the window sweep, drops, drags and closing.
#include "ui/main/maincommands.h"
#include "app/tavix.h"
#include "files/filetypes.h"
#include "ui/common/windowsheet.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace {

// The order in which coming back to the main window closes the work windows.
const SweepTurn sweepTurns[] = {
    {"WindowOptions", &Tavix::wOptions, &Tavix::closeWindowOptions},
    {"WindowQuiz", &Tavix::wQuiz, &Tavix::closeWindowQuiz},
    {"WindowTheme", &Tavix::wTheme, &Tavix::closeWindowTheme},
    {"WindowQnA", &Tavix::wQnA, &Tavix::closeWindowQnA},
    {"WindowList", &Tavix::wList, &Tavix::closeWindowList},
    {"WindowPrefs", &Tavix::wPrefs, &Tavix::closeWindowPrefs},
    {"WindowAbout", &Tavix::wAbout, &Tavix::closeWindowAbout},
    {"WindowHints", &Tavix::wHints, &Tavix::closeWindowHints},
};

} // namespace

QStringList droppedLocalPaths(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    const QList<QUrl> urls = data->urls();
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        // Folders, and files of the program's document type.
        if (!path.isEmpty() && QFileInfo::exists(path) &&
            (QFileInfo(path).isDir() || FileTypes::accepts(path)))
            paths << path;
    }
    return paths;
}

QList<SweepTurn> mainSweepTurns() {
    return QList<SweepTurn>(std::begin(sweepTurns), std::end(sweepTurns));
}

void runSweep(Tavix& app, const std::function<void(const SweepTurn&)>& close) {
    // A window's own close handling may close later ones (fFast), so each flag is read at its turn.
    for (const SweepTurn& turn : sweepTurns)
        if (app.*turn.flag)
            close(turn);
}

void Tavix::sweepWindows() {
    runSweep(*this, [this](const SweepTurn& turn) { (this->*turn.close)(); });
}

bool Tavix::MainCellClick(MainListView& list, int row, int x, bool modifier, bool wasSelected) {
    if (modifier)
        return false; // the list extends or reduces the selection itself
    if (row != trow)
        sweepWindows();
    trow = row;
    // Left of x = 13 lies the disclosure triangle, which the list handles itself.
    if (list.isFolderRow(row) && wasSelected && x > 12)
        list.toggleExpanded(row);
    fSelectall = false;
    SelectTheme();
    return false;
}

void Tavix::MainDoubleClick(MainListView& list) {
    if (trow < 0 || trow >= list.rowCount())
        return;
    if (list.cellText(int(trow), 2).startsWith(QLatin1Char('(')))
        return; // a folder row
    optionsFor({&fFast}, [this] {
        if (tquestions <= 0)
            return QuestionAdd1();
        if (!Quiz1All())
            return false;
        fQuizAll = true;
        return true;
    });
}

void Tavix::MainKeyDown(MainListView& list, int key, Qt::KeyboardModifiers modifiers) {
    const bool ctrl = modifiers & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        MainOpen(list); // Open is the window's default button
        return;
    case Qt::Key_Escape:
        MainQuit();
        return;
    case Qt::Key_Period:
        if (ctrl)
            MainQuit();
        return;
    case Qt::Key_Backspace:
        if (ctrl) {
            optionsFor({&fErase, &fFast}, [this] { return ThemeErase1(); });
        }
        return;
    case Qt::Key_Down:
        // Only from a row the list has: an emptied list keeps an old trow.
        if (trow >= 0 && trow < list.rowCount() - 1) {
            list.setRowSelected(int(trow), false);
            ++trow;
            list.setRowSelected(int(trow), true);
            SelectTheme();
        }
        return;
    case Qt::Key_Up:
        if (trow > 0 && trow < list.rowCount()) {
            list.setRowSelected(int(trow), false);
            --trow;
            list.setRowSelected(int(trow), true);
            SelectTheme();
        }
        return;
    default:
        return;
    }
}

void Tavix::MainOpen(MainListView& list) {
    if (list.rowCount() > 0 && trow >= 0 && trow < list.rowCount() && list.isFolderRow(int(trow))) {
        list.toggleExpanded(int(trow));
        return;
    }
    sweepWindows();
    ListThemes2();
}

void Tavix::MainQuit() {
    requestQuit();
}

bool Tavix::MainVersionClick(const QColor& labelColor) {
    if (labelColor.rgb() != colblack.rgb())
        openUrl(itsite);
    return false;
}

void Tavix::MainMouseDown() {
    fFast = false;
    sweepWindows();
}

void Tavix::MainMouseUp() {
    wMainMove = false;
}

void Tavix::MainActivate() {
    if (fAdd || fEdit || fDelete)
        return;
    if (wMainMove) {
        // A move by the title bar brings no mouse-up into the window: this activation still
        // leaves the windows open, the next one sweeps.
        wMainMove = false;
        return;
    }
    sweepWindows();
}

bool Tavix::MainDragRow() {
    ThemeExport1();
    return true;
}

bool Tavix::MainDrop(const QStringList& localPaths) {
    if (localPaths.isEmpty())
        return false;
    ThemeImport9(localPaths);
    return true;
}

bool Tavix::MainCancelClose() {
    fEnd = true;
    if (!fNew)
        return false;
    ThemeExport9();
    // The offer is shown when the sheet now waits with it.
    const WindowSheet* sheet = openSheet();
    return sheet && sheet->isVisible() && sheet->action() == SheetAction::BackupAtQuit;
}

void Tavix::MainClose() {
    wMain = false;
    finishQuit();
}

bool Tavix::MainWindowClosing() {
    if (!quitGranted && MainCancelClose())
        return false;
    MainClose();
    return true;
}
