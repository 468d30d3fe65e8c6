// Filling the theme list, the current theme, sorting, folder rows and fitting the window.
#include "app/dates.h"
#include "app/tavix.h"
#include "platform/windowstack.h"
#include "store/records.h"
#include "ui/common/placement.h"
#include "ui/main/logo.h"
#include "ui/main/themelistmodel.h"
#include "ui/main/themelistview.h"
#include "ui/main/windowmain.h"

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

namespace {
QString withoutIndent(const QString& name) {
    return name.startsWith(QLatin1String("  ")) ? name.mid(2) : name;
}

bool sameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Whether row r shows the theme or folder entry id: a folder row by its tag, a theme row by
// its ID.
bool rowShows(const ThemeListModel& list, int r, const QString& id) {
    const QString tag = list.tag(r);
    return tag.isEmpty() ? sameText(list.cell(r, ColId), id) : sameText(tag, id);
}

// The first row that shows the current theme, or -1.
int currentThemeRow(const ThemeListModel& list, const QString& tid) {
    for (int r = 0; r < list.rowCount(); ++r)
        if (rowShows(list, r, tid))
            return r;
    return -1;
}
} // namespace

QPixmap TavixLogo() {
    static QImage cached;
    if (cached.isNull()) {
        Q_INIT_RESOURCE(tavix);
        cached.load(QStringLiteral(":/TavixLogo.png"));
    }
    return cached.isNull() ? QPixmap() : QPixmap::fromImage(cached);
}

WindowMain* Tavix::mainWindow() {
    if (!windowMain) {
        windowMain = new WindowMain;
        menuAttach(windowMain);
        windowMain->setContentHeight(windowMain->content->height());
        // A click into the window after an activation taken for an echo brings it forward.
        connect(windows(), &platform::WindowStack::usersLateActivation, windowMain, [this](QWidget* w) {
            if (w == windowMain)
                MainActivate();
        });
        // Activated as well: without a window manager nothing else gives it the keyboard.
        platform::bringToFront(windowMain, windows());
    }
    return windowMain;
}

bool Tavix::ListThemes1(ListBusy busy) {
    QList<ThemeRecord> themes;
    if (hthemes != 0) {
        bool ok = false;
        themes = store::readThemes(db, &ok);
        if (!ok) {
            const DbError failed = db.lastError();
            // A database locked by another program leaves the list as it was, to be read again
            // later (at start, the start asks whether to try again).
            if (failed.busy() && busy == ListBusy::Leave)
                return false;
            if (databaseFailed(DbStep::Read, failed, QStringLiteral("DB error listing themes.")) ==
                DbFailure::Busy) {
                renewCurrentThemeWindows(); // the step's own change of the current theme stands
                return false;
            }
        }
    }
    ListThemes1(themes);
    // Every change of themes or questions ends here: what the Quiz menu offers follows it (a
    // step that read the list with its own writes has read this too).
    readQuestionSets();
    return true;
}

void Tavix::ListThemes1(const QList<ThemeRecord>& themes) {
    WindowMain* w = mainWindow();
    ThemeListModel* list = w->themes;

    if (hthemes == 0) {
        w->LabelWelcome->setText(
            QStringLiteral("Hello! No theme is present. Please create or import a theme now..."));
        w->ListBoxTheme->setEnabled(false);
        list->clear();
        return;
    }
    if (hthemes == 1) {
        w->LabelWelcome->setText(QStringLiteral("Please select the theme below:"));
        list->setHeading(ColName, QStringLiteral("    Theme"));
    } else {
        w->LabelWelcome->setText(QStringLiteral("Please select one of these themes:"));
        list->setHeading(ColName, QStringLiteral("    Themes"));
    }
    w->ListBoxTheme->setEnabled(true);
    list->clear();
    w->ListBoxTheme->horizontalHeader()->setSortIndicatorShown(false);

    QList<ThemeRow> rows;
    rows.reserve(themes.size());
    for (const ThemeRecord& theme : themes) {
        ThemeRow row;
        row.cells[ColName] = convert4Text(theme.tname);
        row.cells[ColId] = theme.tid;
        row.cells[ColQuestions] = QString::number(theme.tquestions);
        row.cells[ColDate] = theme.tdate;
        if (row.cells[ColDate].compare(QLatin1String(" "), Qt::CaseInsensitive) > 0)
            row.cells[ColScore] = QString::number(theme.tscore) + QLatin1Char('%');
        rows << row;
    }
    list->setRows(rows);

    if (hthemes > 1) {
        list->setDirection(ColName, ThemeListModel::SortAscending);
        sortTheme(ColName);
        FolderMake();
    }
    updateThemeBox();
    trow = -1;

    if (!tid.isEmpty()) {
        for (int r = 0; r < list->rowCount(); ++r) {
            if (list->isSelected(r))
                list->setSelected(r, false);
            if (!rowShows(*list, r, tid))
                continue;
            list->setSelected(r, true);
            const QString tag = list->tag(r);
            if (!tag.isEmpty()) {
                tname = tag.mid(1);
                list->setExpanded(r, true);
            } else {
                tname = withoutIndent(list->cell(r, ColName));
            }
            trow = r;
        }
    }

    // Nothing matched: the first row becomes current, if there is one, with its theme's
    // record, so that Open acts on what the list shows (the values held before belong to
    // another theme, or to none).
    if (trow == -1 && list->rowCount() > 0) {
        const QString tag = list->tag(0);
        if (!tag.isEmpty()) {
            tname = tag.mid(1);
            tid = tag;
            tquestions = 0;
        } else {
            // The record was read with the list: no second query.
            const QString firstId = list->cell(0, ColId);
            const auto theme = std::find_if(themes.cbegin(), themes.cend(),
                                            [&firstId](const ThemeRecord& t) { return t.tid == firstId; });
            if (theme != themes.cend())
                loadCurrentTheme(*theme);
            tname = withoutIndent(list->cell(0, ColName));
            tid = list->cell(0, ColId);
        }
        trow = 0;
        list->setSelected(0, true);
    }

    w->PushQuit->setDefault(false);
    w->PushOpen->setDefault(true);
    if (pDebug)
        w->LabelTid->setText(QStringLiteral("Tid: ") + tid);
    fSelectall = false;
}

void Tavix::SelectTheme() {
    WindowMain* w = windowMain;
    if (!w || !w->themes->hasRow(trow))
        return;
    const ThemeRow row = w->themes->row(int(trow));
    if (row.isFolder()) {
        tname = row.tag.mid(1);
        tid = f0 + tname;
        tquestions = 0;
    } else {
        bool ok = false;
        const std::optional<ThemeRecord> theme = store::readTheme(db, row.cells[ColId], &ok);
        if (!ok) {
            const DbError failed = db.lastError();
            // A locked or failing database ends nothing: the current theme stays, and the
            // selection goes back to its row before the notice shows.
            w->themes->setSelected(int(trow), false);
            trow = currentThemeRow(*w->themes, tid);
            if (trow >= 0)
                w->themes->setSelected(int(trow), true);
            databaseFailed(DbStep::Read, failed,
                           QStringLiteral("DB error reading clicked theme.") + lf +
                               databaseFailureReason(failed));
            return;
        }
        if (!theme) {
            // The list is older than the database: say so and show the themes as they are now.
            errorMsg(
                QStringLiteral("This theme is no longer in the database. The list of themes is shown anew."));
            ListThemes1();
            return;
        }
        loadCurrentTheme(*theme);
    }
    // What the Quiz menu offers follows; the windows left open (the arrow keys close none) name
    // the new current theme.
    readQuestionSets();
    if (pDebug)
        w->LabelTid->setText(QStringLiteral("Tid: ") + tid);

    // A database that cannot be written (read-only, a full disk) still shows and quizzes: the
    // user is told once, and the selection goes on.
    if (const DbError failed = stampHeaderToday(tid); failed.failed())
        databaseFailed(DbStep::Stamp, failed);
    w->PushOpen->setEnabled(true);
}

void Tavix::sortTheme(int column) {
    if (!windowMain)
        return;
    ThemeListModel* list = windowMain->themes;
    const ThemeListModel::SortDirection direction = list->direction(column);
    const bool ascending = direction == ThemeListModel::SortAscending;
    if (column >= ColName && column <= ColScore)
        list->setColumnTexts(ColKey, themelist::sortKeys(list->rows(), column, ascending, &cx));
    list->setSortColumn(ColKey);
    list->setDirection(ColKey, direction);
    const QList<int> moved = list->sortByKeys(ascending);
    // The current row moves with its theme, so later commands act on the row shown selected.
    if (trow >= 0 && trow < moved.size())
        trow = moved[trow];
}

void Tavix::FolderMake() {
    if (!windowMain)
        return;
    ThemeListModel* list = windowMain->themes;
    const themelist::Folding folding = themelist::foldRows(list->rows(), tid, f0);
    ftab = folding.ftab;
    list->setRows(folding.rows);
    for (int r = 0; r < list->rowCount(); ++r) {
        if (!list->row(r).isFolder())
            continue;
        const qint64 f = parseCount(list->cell(r, ColFolder));
        if (f >= 0 && f < folding.holdsCurrent.size() && folding.holdsCurrent[f]) {
            fFoldmake = true;
            list->setExpanded(r, true);
            fFoldmake = false;
        }
    }
    fFoldmake = false;
}

void Tavix::FolderExpand() {
    if (!windowMain)
        return;
    ThemeListModel* list = windowMain->themes;
    if (!list->hasRow(trow))
        return;
    const qint64 f = parseCount(list->cell(int(trow), ColFolder));
    if (f < 0 || f >= ftab.size() || ftab[f].isEmpty())
        return;
    const QList<QStringList>& folder = ftab[f];
    const qint64 n = std::min<qint64>(parseCount(folder[0].value(1)), folder.size() - 1);
    QList<ThemeRow> children;
    for (qint64 i = 1; i <= n; ++i) {
        ThemeRow child;
        child.cells[ColName] = QStringLiteral("  ") + folder[i].value(0);
        for (int c = ColId; c <= ColFolder; ++c)
            child.cells[c] = folder[i].value(c);
        children << child;
    }
    const int at = int(trow) + 1;
    list->insertRowsAt(at, children);
    int found = -1;
    for (int i = 0; i < children.size(); ++i) {
        if (sameText(children[i].cells[ColId], tid)) {
            list->setSelected(at + i, true);
            found = at + i;
        }
    }
    if (found >= 0) {
        trow = found;
    } else {
        list->clearSelection();
        list->setSelected(int(trow), true);
    }
}

void Tavix::FolderCollapse() {
    if (!windowMain)
        return;
    ThemeListModel* list = windowMain->themes;
    if (!list->hasRow(trow))
        return;
    const int row = int(trow);
    const qint64 f = parseCount(list->cell(row, ColFolder));
    qint64 n = 0;
    if (f >= 0 && f < ftab.size() && !ftab[f].isEmpty())
        n = parseCount(ftab[f][0].value(1));
    // Only the folder's own child rows go, never a row of another kind.
    int children = 0;
    while (children < n && list->hasRow(row + 1 + children) &&
           themelist::rowKind(list->row(row + 1 + children)) == themelist::RowKind::Child)
        ++children;
    list->removeRowsAt(row + 1, children);
    list->clearSelection();
    list->setSelected(row, true);
    list->setExpandedFlag(row, false);
}

void Tavix::updateThemeBox() {
    WindowMain* w = windowMain;
    if (!w)
        return;
    ThemeListView* box = w->ListBoxTheme;
    const double textSize = box->font().pixelSize() > 0 ? box->font().pixelSize() : box->font().pointSizeF();
    const int rest = w->content->height() - box->height();
    const int cap = screenArea().room() - w->menuHeight();
    const themelist::ThemeBoxFit fit = themelist::fitThemeBox(w->themes->rowCount(), textSize, rest, cap);
    box->resize(box->width(), fit.listHeight);
    w->setContentHeight(fit.windowHeight);
    // A window that grew past the bottom of the screen moves up (an opening window is placed whole).
    if (wMain)
        keepOnScreen(w);
    w->LabelVersion->move(w->LabelVersion->x(), fit.versionTop);
    w->Line1->move(w->Line1->x(), fit.lineTop);
    w->LabelCopyright->move(w->LabelCopyright->x(), fit.copyrightTop);
    w->PushOpen->move(w->PushOpen->x(), fit.buttonsTop);
    w->PushQuit->move(w->PushQuit->x(), fit.buttonsTop);
    w->LabelTrace->move(w->LabelTrace->x(), fit.traceTop);
    box->verticalScrollBar()->setValue(int(std::max<qint64>(0, trow)));
}
