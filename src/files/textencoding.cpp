#include "files/textencoding.h"

#include "store/textlimit.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <array>
#include <cstring>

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

bool isAscii(QByteArrayView bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// The length of the bytes less a UTF-8 sequence that their end cuts short.
qsizetype wholeSequences(QByteArrayView bytes) {
    const qsizetype n = bytes.size();
    for (qsizetype i = n - 1; i >= 0 && i >= n - 3; --i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if ((b & 0xC0) == 0x80)
            continue;
        const qsizetype length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return i + length > n ? i : n;
    }
    return n;
}

// Cuts each field of a line (the text before, between and after its tabs) to the limit, as the
// user sees the text; true when a field lost characters.
bool cutFields(QString& line, qsizetype limit) {
    if (line.size() <= limit)
        return false;
    QString kept; // filled from the first field that is cut
    bool cut = false;
    for (qsizetype start = 0; start <= line.size();) {
        qsizetype end = line.indexOf(QLatin1Char('\t'), start);
        if (end < 0)
            end = line.size();
        const QStringView field = QStringView(line).sliced(start, end - start);
        const qsizetype keep = texts::lineCutLength(field, limit);
        if (keep < field.size() && !cut) {
            cut = true;
            kept = line.left(start);
            kept.reserve(line.size());
        }
        if (cut) {
            kept += field.first(keep);
            if (end < line.size())
                kept += QLatin1Char('\t');
        }
        start = end + 1;
    }
    if (cut)
        line = kept;
    return cut;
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
    if (!scan() || !rewind()) {
        close();
        return false;
    }
    return true;
}

// One look over the bytes, piece by piece: a NUL byte makes the file binary, bytes that are
// not UTF-8 make it Mac Roman. A sequence that a piece's end cuts is looked at with the next.
bool LineReader::scan() {
    binary_ = false;
    encoding_ = platform::TextEncoding::Utf8;
    QByteArray piece(kChunk, Qt::Uninitialized);
    QByteArray carried;
    for (;;) {
        const qint64 got = file_->read(piece.data(), kChunk);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        const QByteArrayView bytes(piece.constData(), got);
        binary_ = binary_ || std::memchr(bytes.data(), 0, size_t(got)) != nullptr;
        if (encoding_ == platform::TextEncoding::Utf8 && !(carried.isEmpty() && isAscii(bytes))) {
            carried += bytes;
            const qsizetype whole = wholeSequences(carried);
            if (!platform::isValidUtf8(carried.left(whole)))
                encoding_ = platform::TextEncoding::MacRoman;
            carried.remove(0, whole);
        }
    }
    if (!carried.isEmpty()) // a sequence cut short by the end of the file
        encoding_ = platform::TextEncoding::MacRoman;
    return true;
}

void LineReader::close() {
    file_.reset();
    buffer_.clear();
    pos_ = 0;
    eof_ = false;
    failed_ = false;
    binary_ = false;
    lineCut_ = false;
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
    lineCut_ = false;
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

// Moves the bytes of the next line out of the buffer as they are found, so that the buffer
// never holds more than a piece of a long line. Of each field, as many characters are kept as
// the field limit may take (each a line-break marker of four) and the two after them, which
// tell where the cut falls (cutFields); the bytes past those are passed over.
bool LineReader::readRawLine(QByteArray& line) {
    line.clear();
    lineCut_ = false;
    const qsizetype budget = texts::kMarkerLength * (fieldLimit_ + 2);
    const bool utf8 = encoding_ == platform::TextEncoding::Utf8;
    qsizetype field = 0;   // characters kept of the current field
    bool skipping = false; // the rest of the current field is passed over
    bool any = false;      // the line has a byte or its end
    for (;;) {
        const char* data = buffer_.constData();
        const qsizetype n = buffer_.size();
        qsizetype kept = pos_; // the first byte not yet moved into line
        qsizetype i = pos_;
        for (; i < n; ++i) {
            const char c = data[i];
            if (c == '\r' || c == '\n') {
                if (c == '\r' && i + 1 == n && !eof_)
                    break; // a LF may follow in the next piece
                if (!skipping)
                    line.append(data + kept, i - kept);
                pos_ = i + 1;
                if (c == '\r' && pos_ < n && data[pos_] == '\n')
                    ++pos_;
                return true;
            }
            if (fieldLimit_ <= 0)
                continue;
            if (c == '\t') {
                if (skipping)
                    kept = i;
                skipping = false;
                field = 0;
                continue;
            }
            const auto b = static_cast<unsigned char>(c);
            if (skipping || (utf8 && (b & 0xC0) == 0x80))
                continue; // a character's later bytes go with its first
            field += utf8 && b >= 0xF0 ? 2 : 1;
            if (field > budget) {
                line.append(data + kept, i - kept);
                skipping = true;
            }
        }
        if (!skipping)
            line.append(data + kept, i - kept);
        any = any || i > pos_;
        pos_ = i;
        if (eof_)
            return any; // a last line without an end counts
        fill();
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
    if (fieldLimit_ > 0)
        lineCut_ = cutFields(line, fieldLimit_);
    return true;
}

} // namespace files
