// Draws the program logo resources/TavixLogo.png (run once by hand; not part of the build):
//   g++ -std=c++20 -fPIC make_logo.cpp -o make_logo $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen ./make_logo TavixLogo.png
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QImage img(200, 200, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 200, 200);
    g.setColorAt(0, QColor(0x1E, 0x5B, 0xC6));
    g.setColorAt(1, QColor(0x12, 0xA1, 0x8C));
    QPainterPath frame;
    frame.addRoundedRect(QRectF(8, 8, 184, 184), 36, 36);
    p.fillPath(frame, g);
    // An open book.
    QPainterPath left, right;
    left.moveTo(100, 150); left.cubicTo(80, 136, 56, 134, 34, 140); left.lineTo(34, 72);
    left.cubicTo(56, 66, 80, 68, 100, 82); left.closeSubpath();
    right.moveTo(100, 150); right.cubicTo(120, 136, 144, 134, 166, 140); right.lineTo(166, 72);
    right.cubicTo(144, 66, 120, 68, 100, 82); right.closeSubpath();
    p.fillPath(left, QColor(255, 255, 255));
    p.fillPath(right, QColor(0xF2, 0xF6, 0xFF));
    p.setPen(QPen(QColor(0x1E, 0x5B, 0xC6), 3));
    p.drawLine(QPointF(100, 82), QPointF(100, 150));
    // A bright question mark above the book.
    QPen pen(QColor(0xFF, 0xB3, 0x2E), 11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    QPainterPath q;
    q.moveTo(84, 40); q.cubicTo(84, 22, 116, 22, 116, 40); q.cubicTo(116, 52, 100, 52, 100, 64);
    p.drawPath(q);
    p.setPen(Qt::NoPen); p.setBrush(QColor(0xFF, 0xB3, 0x2E));
    p.drawEllipse(QPointF(100, 76), 5.5, 5.5);
    // Lines of text on the pages.
    p.setPen(QPen(QColor(0x9A, 0xB0, 0xD0), 3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i) {
        p.drawLine(QPointF(46, 92 + i * 12), QPointF(88, 96 + i * 12));
        p.drawLine(QPointF(112, 96 + i * 12), QPointF(154, 92 + i * 12));
    }
    p.end();
    return img.save(argv[1]) ? 0 : 1;
}
