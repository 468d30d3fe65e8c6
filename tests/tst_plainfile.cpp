// Opening a file by a fixed name: only a plain file is opened, and anything else is named by
// what it is; a look at the opened file that fails is told as the system's error.
#include "testsupport.h"

#include <QDir>
#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/plainfile.h"

namespace {

// The program's next fstat(2) fails with this error (0: none fails).
int failNextFstat = 0;

} // namespace

extern "C" int fstat(int fd, struct stat* st) noexcept {
    if (const int error = std::exchange(failNextFstat, 0)) {
        errno = error;
        return -1;
    }
    using Real = int (*)(int, struct stat*);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "fstat"));
    return real(fd, st);
}

class TestPlainFile : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void openPlainFile_data() {
        QTest::addColumn<QString>("kind"); // what stands at the path
        QTest::addColumn<int>("fstatError");
        QTest::addColumn<QString>("cause"); // empty: opened
        QTest::newRow("a plain file") << "file" << 0 << "";
        QTest::newRow("a folder") << "folder" << 0 << "it is a folder";
        QTest::newRow("a plain file whose look fails")
            << "file" << EIO << "it cannot be looked at" + platform::systemError(EIO);
    }
    void openPlainFile() {
        QFETCH(QString, kind);
        QFETCH(int, fstatError);
        QFETCH(QString, cause);
        const QString path = dir.filePath(QTest::currentDataTag());
        if (kind == "file") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(makeSpecialFile(path, kind));
        }
        QString told;
        failNextFstat = fstatError;
        const int fd = platform::openPlainFile(path, O_RDONLY, platform::Links::Refuse, &told);
        failNextFstat = 0;
        if (fd >= 0)
            ::close(fd);
        QCOMPARE(fd >= 0, cause.isEmpty());
        QCOMPARE(told, cause);
    }
};

TAVIX_TEST_MAIN(TestPlainFile)
#include "tst_plainfile.moc"
