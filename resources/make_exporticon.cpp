// Draws the export files' icon resources/TavixText48.jpg (run once by hand; not part of the build):
//   g++ -std=c++20 -fPIC make_exporticon.cpp -o make_exporticon $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen ./make_exporticon TavixText48.jpg
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QImage img(48, 48, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A sheet of paper with a folded corner and lines of text.
    QPainterPath sheet;
    sheet.moveTo(9, 3); sheet.lineTo(31, 3); sheet.lineTo(40, 12); sheet.lineTo(40, 45); sheet.lineTo(9, 45);
    sheet.closeSubpath();
    p.fillPath(sheet, QColor(0xF4, 0xF7, 0xFC));
    p.setPen(QPen(QColor(0x1E, 0x5B, 0xC6), 1.5));
    p.drawPath(sheet);
    p.drawLine(QPointF(31, 3), QPointF(31, 12));
    p.drawLine(QPointF(31, 12), QPointF(40, 12));
    p.setPen(QPen(QColor(0x12, 0xA1, 0x8C), 2));
    for (int y = 20; y <= 38; y += 6) {
        p.drawLine(QPointF(13, y), QPointF(22, y));
        p.drawLine(QPointF(25, y), QPointF(36, y));
    }
    p.end();
    return img.save(argc > 1 ? argv[1] : "TavixText48.jpg", "JPG", 95) ? 0 : 1;
}
