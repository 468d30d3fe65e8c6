#include "files/textencoding.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <array>

namespace files {

namespace {

constexpr qint64 kChunk = 256 * 1024;
const QByteArray kBom("\xEF\xBB\xBF");

// Mac Roman maps each byte to one character on its own, so one table decodes any line.
const std::array<QChar, 256>& macRomanTable() {
    static const std::array<QChar, 256> table = [] {
        std::array<QChar, 256> t;
        for (int b = 0; b < 256; ++b) {
            const QString c = platform::decodeMacRoman(QByteArray(1, char(b)));
            t[size_t(b)] = c.size() == 1 ? c.at(0) : QChar(QChar::ReplacementCharacter);
        }
        return t;
    }();
    return table;
}

bool isAscii(const QByteArray& bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

LineReader::LineReader() = default;
LineReader::~LineReader() = default;

bool LineReader::open(const QString& path) {
    close();
    if (!QFileInfo(path).isFile())
        return false;
    file_ = std::make_unique<QFile>(path);
    if (!file_->open(QIODevice::ReadOnly)) {
        file_.reset();
        return false;
    }
    // Line ends never fall inside a UTF-8 sequence, so the file is valid UTF-8 when each of
    // its lines is.
    binary_ = false;
    encoding_ = platform::TextEncoding::Utf8;
    QByteArray raw;
    while (readRawLine(raw)) {
        binary_ = binary_ || raw.contains('\0');
        if (encoding_ == platform::TextEncoding::Utf8 && !isAscii(raw) && !platform::isValidUtf8(raw))
            encoding_ = platform::TextEncoding::MacRoman;
    }
    if (failed_ || !rewind()) {
        close();
        return false;
    }
    return true;
}

void LineReader::close() {
    file_.reset();
    buffer_.clear();
    pos_ = 0;
    eof_ = false;
    failed_ = false;
    binary_ = false;
    encoding_ = platform::TextEncoding::Utf8;
}

bool LineReader::isOpen() const {
    return file_ != nullptr;
}

bool LineReader::rewind() {
    if (!file_ || !file_->seek(0))
        return false;
    buffer_.clear();
    pos_ = 0;
    eof_ = false;
    failed_ = false;
    // A UTF-8 file's byte-order mark is no part of its first line.
    if (encoding_ == platform::TextEncoding::Utf8) {
        while (buffer_.size() < kBom.size() && fill()) {
        }
        if (buffer_.startsWith(kBom))
            pos_ = kBom.size();
    }
    return !failed_;
}

bool LineReader::fill() {
    if (eof_ || !file_)
        return false;
    if (pos_ > 0) {
        buffer_.remove(0, pos_);
        pos_ = 0;
    }
    const qsizetype had = buffer_.size();
    buffer_.resize(had + kChunk);
    const qint64 got = file_->read(buffer_.data() + had, kChunk);
    if (got < 0) {
        failed_ = true;
        eof_ = true;
        buffer_.resize(had);
        return false;
    }
    buffer_.resize(had + got);
    if (got == 0)
        eof_ = true;
    return got > 0;
}

bool LineReader::readRawLine(QByteArray& line) {
    qsizetype scan = pos_;
    for (;;) {
        const char* data = buffer_.constData();
        const qsizetype n = buffer_.size();
        for (qsizetype i = scan; i < n; ++i) {
            const char c = data[i];
            if (c != '\r' && c != '\n')
                continue;
            if (c == '\r' && i + 1 == n && !eof_)
                break; // a LF may follow in the next chunk
            line = buffer_.mid(pos_, i - pos_);
            pos_ = i + 1;
            if (c == '\r' && pos_ < n && data[pos_] == '\n')
                ++pos_;
            return true;
        }
        if (eof_) {
            // A last line without an end counts.
            if (pos_ < n) {
                line = buffer_.mid(pos_);
                pos_ = n;
                return true;
            }
            line.clear();
            return false;
        }
        // fill() moves the unread bytes to the front: go on where the search stopped.
        const qsizetype scanned = n - pos_;
        fill();
        scan = qMax<qsizetype>(0, scanned - 1);
    }
}

bool LineReader::readLine(QString& line) {
    QByteArray raw;
    if (!readRawLine(raw))
        return false;
    if (encoding_ == platform::TextEncoding::Utf8) {
        line = QString::fromUtf8(raw);
    } else {
        const std::array<QChar, 256>& table = macRomanTable();
        line.resize(raw.size());
        QChar* out = line.data();
        for (const char c : std::as_const(raw))
            *out++ = table[static_cast<unsigned char>(c)];
    }
    return true;
}

} // namespace files
