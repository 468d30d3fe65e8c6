// The preferences file: read at start-up, written at quit.
#include "app/tavix.h"
#include "platform/plainfile.h"
#include "store/database.h"
#include "store/prefsformat.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The file holds fourteen short lines, a folder's path the longest of them: anything much larger
// is no preferences file, and is never held whole.
constexpr qint64 largestPrefsFile = 64 * 1024;

// The eight windows of the "Windows" line, in the order they are written.
struct WindowSlot {
    const char* code;
    qint64 Tavix::*top;
    qint64 Tavix::*left;
    qint64 Tavix::*height;
    qint64 Tavix::*width;
};

constexpr WindowSlot windowSlots[] = {
    {"WM", &Tavix::wmt, &Tavix::wml, &Tavix::wmh, &Tavix::wmw},
    {"WH", &Tavix::wht, &Tavix::whl, &Tavix::whh, &Tavix::whw},
    {"WL", &Tavix::wlt, &Tavix::wll, &Tavix::wlh, &Tavix::wlw},
    {"WO", &Tavix::wot, &Tavix::wol, &Tavix::woh, &Tavix::wow},
    {"WP", &Tavix::wpt, &Tavix::wpl, &Tavix::wph, &Tavix::wpw},
    {"WQ", &Tavix::wqt, &Tavix::wql, &Tavix::wqh, &Tavix::wqw},
    {"WT", &Tavix::wtt, &Tavix::wtl, &Tavix::wth, &Tavix::wtw},
    {"WZ", &Tavix::wzt, &Tavix::wzl, &Tavix::wzh, &Tavix::wzw},
};

bool isTrue(const QString& value) {
    return value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

QString trueFalse(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// The file a save writes before it takes the preferences file's place: a name of the program's
// own form, so that the clean-up at the next start can never meet a file the user made.
QString pendingSaveName(const QString& prefsfile) {
    return prefsfile + QStringLiteral(".tavix-save");
}

// The file that is really read and written: where a symbolic link points, also when the file
// there is gone (a user's own preferences link stays a link, as an editor keeps it). Empty for
// links that go round in a loop.
QString realFile(const QString& prefsfile) {
    QString at = prefsfile;
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(at);
        if (!info.isSymLink())
            return at;
        at = info.symLinkTarget();
    }
    return QString();
}

// Renames without ever replacing: false, with errno EEXIST, when anything has the new name.
bool renameNoReplace(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without that rename: a second name, then the old one goes.
    if (::link(source.constData(), target.constData()) != 0)
        return false;
    ::unlink(source.constData());
    return true;
}

// Moves a damaged file out of the way under a name of the program's own form, with the time it
// was found (and a number when that name is taken), so that it never meets a file of the user's
// and never replaces anything.
void setAside(const QString& file, const QDateTime& when) {
    const QString base =
        file + QStringLiteral(".tavix-damaged-") + when.toString(QStringLiteral("yyyyMMdd-hhmmss"));
    for (int n = 1; n <= 100; ++n) {
        const QString name = n == 1 ? base : base + QLatin1Char('-') + QString::number(n);
        if (renameNoReplace(file, name) || errno != EEXIST)
            return;
    }
}

// Writes the bytes to the pending name and renames that over the file in one step, so that the
// file holds the old settings or the new ones, never a part. Empty when it did; otherwise which
// file stood in the way and why ("\"...\" cannot be used: it is a named pipe"). The pending file
// is then gone.
QString replaceWhole(const QString& path, const QByteArray& bytes) {
    const QString pending = pendingSaveName(path);
    const auto unusable = [](const QString& file, const QString& cause) {
        return QLatin1Char('"') + file + QStringLiteral("\" cannot be used: ") + cause;
    };
    // Something other than a plain file under that name (a named pipe would wait for a reader
    // for ever) makes the save fail, and stays.
    QString cause;
    const int fd =
        platform::openPlainFile(pending, O_WRONLY | O_CREAT | O_TRUNC, platform::Links::Refuse, &cause);
    if (fd < 0)
        return unusable(pending, cause);
    // A full disk (or a size limit) lets a write through in part; the next one says why.
    int error = 0;
    for (qsizetype done = 0; done < bytes.size() && error == 0;) {
        const ssize_t wrote = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (wrote > 0)
            done += wrote;
        else if (wrote == 0 || errno != EINTR)
            error = wrote == 0 ? EIO : errno;
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    ::close(fd);
    if (error != 0) {
        QFile::remove(pending);
        return unusable(pending, QStringLiteral("it cannot be written") + platform::systemError(error));
    }
    if (QFileInfo::exists(path))
        QFile::setPermissions(pending, QFile::permissions(path));
    if (::rename(QFile::encodeName(pending).constData(), QFile::encodeName(path).constData()) != 0) {
        const int refused = errno;
        cause = platform::notAPlainFile(path, platform::Links::Refuse);
        if (cause.isEmpty())
            cause = QStringLiteral("it cannot be replaced") + platform::systemError(refused);
        QFile::remove(pending);
        return unusable(path, cause);
    }
    return QString();
}

// Removes what a save cut short (the program killed meanwhile) left beside the file: the pending
// save and nothing else. Only one copy runs (the instance lock is taken first), so no save is
// under way now.
void removeStaleSave(const QString& prefsfile) {
    const QString real = realFile(prefsfile);
    const QString pending = pendingSaveName(real);
    if (!real.isEmpty() && QFileInfo(pending).isFile())
        QFile::remove(pending);
}

} // namespace

void Tavix::PrefsRead() {
    PrefsDefaults();
    // Something other than a plain file there (a named pipe, a device, a folder) is never opened:
    // a pipe waits for a writer, a device may never end. It stays as it is, and the run keeps the
    // defaults without saving them there.
    prefsRefused = platform::notAPlainFile(prefsfile, platform::Links::Follow);
    if (!prefsRefused.isEmpty()) {
        errorMsg(QStringLiteral("Preferences file \"") + prefsfile + QStringLiteral("\" cannot be used: ") +
                 prefsRefused + QLatin1Char('.') + lf +
                 QStringLiteral("The default values are being used, and nothing is saved there."));
        return;
    }
    removeStaleSave(prefsfile);
    if (!QFileInfo::exists(prefsfile)) {
        pVisits = 1;
        PrefsWrite();
        return;
    }

    // A file larger than preferences ever are is read no further than that, and is damaged.
    QString unreadable;
    const std::optional<QByteArray> bytes = platform::readPlainFile(prefsfile, largestPrefsFile, &unreadable);
    const bool whole = bytes && bytes->size() <= largestPrefsFile;
    const QStringList lines = whole ? prefs::splitLines(QString::fromUtf8(*bytes)) : QStringList();

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line == QLatin1String("/*"))
            return; // complete
        if (i == lines.size() - 1)
            break; // the end line is missing: the file is incomplete
        QString key;
        QString value;
        if (!prefs::splitKeyValue(line, &key, &value))
            continue;
        auto is = [&key](const char* name) {
            return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        };
        if (is("Visits")) {
            pVisits = parseCount(value) + 1;
        } else if (is("Last")) {
            pLast = value;
        } else if (is("Debug mode")) {
            pDebug = isTrue(value) && fAdmin;
        } else if (is("Windows")) {
            for (const WindowSlot& slot : windowSlots) {
                qint64 top = 0;
                qint64 left = 0;
                if (prefs::windowPosition(value, QLatin1String(slot.code), &top, &left)) {
                    this->*slot.top = top;
                    this->*slot.left = left;
                }
            }
        } else if (is("Tab")) {
            pPrefTab = parseCount(value);
        } else if (is("Upgrade")) {
            pUpgrade = isTrue(value);
        } else if (is("Scorings")) {
            prefs::readScorings(value, pValue, pColor);
        } else if (is("Import directory")) {
            pImpDir = value;
        }
    }

    // No end line (or an empty, oversized or unreadable file): start again from the defaults. The
    // damaged file is set aside under a new name, so that nothing the user kept there is lost; a
    // link to it stays, and the next save writes where it points.
    if (bytes)
        setAside(realFile(prefsfile), clock->now());
    errorMsg(QStringLiteral("Preferences file is incomplete or corrupted...") + lf +
             QStringLiteral("The default values are being used."));
    PrefsDefaults();
}

void Tavix::PrefsWrite() {
    if (!prefsRefused.isEmpty()) {
        // The user heard why at the start; a start from a terminal hears it again now.
        qWarning().noquote() << QStringLiteral("The preferences are not saved: \"") + prefsfile +
                                    QStringLiteral("\" cannot be used: ") + prefsRefused + QLatin1Char('.');
        return;
    }
    QStringList windows;
    for (const WindowSlot& slot : windowSlots)
        windows << getWindowCorners(QLatin1String(slot.code), this->*slot.top, this->*slot.left,
                                    this->*slot.height, this->*slot.width);
    const QStringList lines = {
        prefsname,
        QStringLiteral("-----------"),
        QString(),
        QStringLiteral("Version: ") + Version,
        QStringLiteral("Visits: ") + QString::number(pVisits),
        QStringLiteral("Last: ") + clock->now().toString(QStringLiteral("d.M.yyyy,hh:mm")),
        QStringLiteral("Debug mode: ") + trueFalse(pDebug),
        QStringLiteral("Windows: ") + windows.join(QLatin1Char(',')),
        QString(),
        QStringLiteral("Upgrade: ") + trueFalse(pUpgrade),
        QStringLiteral("Tab: ") + QString::number(pPrefTab),
        QStringLiteral("Scorings: ") + prefs::scoringsText(pValue, pColor),
        QStringLiteral("Import directory: ") + pImpDir,
        QStringLiteral("/*"),
    };

    // Written beside the old file and swapped in whole: a failed write keeps the old settings.
    QDir().mkpath(QFileInfo(prefsfile).absolutePath());
    const QString real = realFile(prefsfile);
    const QString failure =
        real.isEmpty() ? QLatin1Char('"') + prefsfile + QStringLiteral("\" cannot be used: ") +
                             platform::notAPlainFile(prefsfile, platform::Links::Follow)
                       : replaceWhole(real, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    if (failure.isEmpty()) {
        prefsSaveFailure.clear();
        return;
    }
    // The same failure again (the save at quit after the one at the start): the user has heard
    // it; a box now would only hold up the quit. A start from a terminal hears it again.
    if (failure == prefsSaveFailure) {
        qWarning().noquote() << QStringLiteral("The preferences are not saved: ") + failure +
                                    QLatin1Char('.');
        return;
    }
    prefsSaveFailure = failure;
    errorMsg(QStringLiteral("Unfortunately, the preferences cannot be saved...") + lf + failure +
             QLatin1Char('.'));
}

void Tavix::PrefsDefaults() {
    pPrefTab = 0;
    pImpDir = QStringLiteral("-");
    pUpgrade = true;
    const qint64 values[] = {100, 90, 80, 70, 60, 50};
    const QColor colors[] = {colgreen, colblue, collightblue, colmagenta, coldarkorange, colred};
    for (int k = 1; k <= 6; ++k) {
        pValue[k] = values[k - 1];
        pColor[k] = colors[k - 1];
    }
}

QColor Tavix::makeColor(const QString& text) {
    return prefs::colorFromHex(text.left(6));
}

QString Tavix::getWindowCorners(const QString& code, qint64 t, qint64 l, qint64 h, qint64 w) const {
    return prefs::windowEntry(code, t, l, h, w, screen->size());
}
