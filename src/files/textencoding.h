#pragma once
// The lines of a text file (its bytes are decoded by platform/encoding.h).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/encoding.h"

class QFile;

namespace files {

// Reads a file line by line without holding the file. A line ends at CR, LF or CR LF, which do
// not belong to the line; a last line without an end counts, and nothing follows a final line
// end. One look over the bytes when it opens tells the encoding (platform/encoding.h's rule)
// and whether the file holds NUL bytes; then each line is decoded as it is read. With a field
// limit, each field of a line (the text before, between and after its tabs) keeps at most that
// many characters as the user sees them (texts::cutLineText: a line-break marker is one), and
// the rest of the field is passed over as it is read, so that a line of many megabytes is never
// held whole.
class LineReader {
public:
    LineReader();
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // False when the file cannot be read; on success the next line is the first.
    bool open(const QString& path);
    void close();
    bool isOpen() const;
    bool isBinary() const { return binary_; }
    platform::TextEncoding encoding() const { return encoding_; }

    // At most `characters` characters of each field of a line (0: no limit), counted and cut as
    // texts::cutLineText counts and cuts them: "<lf>" and "<cr>" are one each, a character
    // outside the basic plane is two, and a cut falls between whole characters as shown.
    void setFieldLimit(qsizetype characters) { fieldLimit_ = characters; }
    // The next line into `line`; false at the end of the file (or on a read error, see failed).
    bool readLine(QString& line);
    // The line last read lost characters to the field limit.
    bool lineCut() const { return lineCut_; }
    // Back to the first line.
    bool rewind();
    bool failed() const { return failed_; }

private:
    bool scan();
    bool readRawLine(QByteArray& line);
    bool fill();

    std::unique_ptr<QFile> file_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    bool eof_ = false;
    bool failed_ = false;
    bool binary_ = false;
    platform::TextEncoding encoding_ = platform::TextEncoding::Utf8;
    qsizetype fieldLimit_ = 0;
    bool lineCut_ = false;
};

} // namespace files
