#include "platform/encoding.h"

#include <QStringDecoder>
#include <cerrno>
#include <iconv.h>

namespace platform {

bool isValidUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

QString decodeMacRoman(const QByteArray& bytes) {
    iconv_t cd = iconv_open("UTF-8", "MACINTOSH");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // Without the conversion module the ASCII half still reads right; mark the rest.
        QString text;
        text.reserve(bytes.size());
        for (char c : bytes)
            text += static_cast<unsigned char>(c) < 0x80 ? QChar(QLatin1Char(c))
                                                         : QChar(QChar::ReplacementCharacter);
        return text;
    }
    QByteArray out;
    out.resize(bytes.size() * 4 + 4); // a Mac Roman byte is at most three UTF-8 bytes
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char* dst = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dst, &outLeft) != size_t(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            break;
        // A byte the table does not map: show a replacement character and go on.
        static const char replacement[] = "\xEF\xBF\xBD";
        if (outLeft < 3)
            break;
        for (char r : QByteArrayView(replacement, 3))
            *dst++ = r;
        outLeft -= 3;
        ++in;
        --inLeft;
    }
    iconv_close(cd);
    out.resize(out.size() - qsizetype(outLeft));
    return QString::fromUtf8(out);
}

} // namespace platform
