// The preferences file: read at start-up, written at quit.
#include "app/tavix.h"
#include "store/database.h"
#include "store/prefsformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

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

// Removes what a save cut short (the program killed meanwhile) left beside the file: the save
// writes a temporary file named after it with "." and six random letters, then swaps it in.
// Only one copy runs (the instance lock is taken first), so no save is under way now.
void removeStaleSaveFiles(const QString& prefsfile) {
    const QFileInfo info(prefsfile);
    QDir folder = info.absoluteDir();
    const QRegularExpression leftover(QStringLiteral("^") + QRegularExpression::escape(info.fileName()) +
                                      QStringLiteral("\\.[A-Za-z]{6}$"));
    const QStringList names =
        folder.entryList({info.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names)
        if (leftover.match(name).hasMatch())
            folder.remove(name);
}

} // namespace

void Tavix::PrefsRead() {
    removeStaleSaveFiles(prefsfile);
    PrefsDefaults();
    if (!QFileInfo::exists(prefsfile)) {
        pVisits = 1;
        PrefsWrite();
        return;
    }

    QFile file(prefsfile);
    const bool readable = file.open(QIODevice::ReadOnly);
    const QStringList lines = readable ? prefs::splitLines(QString::fromUtf8(file.readAll())) : QStringList();
    file.close();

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

    // No end line (or an empty or unreadable file): start again from the defaults. A copy of
    // the damaged file stays beside it, so that nothing the user kept there is lost.
    if (readable) {
        const QString kept = prefsfile + QStringLiteral(".bad");
        QFile::remove(kept);
        QFile::rename(prefsfile, kept);
        QFile::remove(prefsfile);
    }
    errorMsg(QStringLiteral("Preferences file is incomplete or corrupted...") + lf +
             QStringLiteral("The default values are being used."));
    PrefsDefaults();
}

void Tavix::PrefsWrite() {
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
    QSaveFile file(prefsfile);
    // Unbuffered, so that a short write shows in write()'s result: a failed flush inside commit()
    // would go unnoticed.
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (written) {
        const QByteArray bytes = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
        if (file.write(bytes) == bytes.size())
            written = file.commit();
        else {
            file.cancelWriting();
            written = false;
        }
    }
    if (!written)
        errorMsg(QStringLiteral("Unfortunately, the preferences cannot be saved..."));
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
