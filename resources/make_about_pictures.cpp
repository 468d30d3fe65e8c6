// Draws the about window's two pictures (run once by hand; not part of the build):
//   g++ -std=c++20 -fPIC make_about_pictures.cpp -o make_about_pictures $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen ./make_about_pictures
// TavixLogo48.jpg is the program logo (TavixLogo.png) made small on white; the long picture is
// the makers' badge: a small open book beside the words "Tavix team".
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);

    const QImage logo(QStringLiteral("TavixLogo.png"));
    if (logo.isNull())
        return 1;
    QImage small(48, 48, QImage::Format_RGB32);
    small.fill(Qt::white);
    QPainter p(&small);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(0, 0, 48, 48), logo);
    p.end();
    if (!small.save(QStringLiteral("TavixLogo48.jpg"), "JPG", 95))
        return 1;

    QImage badge(150, 58, QImage::Format_ARGB32);
    badge.fill(Qt::transparent);
    QPainter b(&badge);
    b.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 150, 58);
    g.setColorAt(0, QColor(0x2B, 0x2F, 0x3A));
    g.setColorAt(1, QColor(0x44, 0x4B, 0x5C));
    QPainterPath frame;
    frame.addRoundedRect(QRectF(1, 1, 148, 56), 12, 12);
    b.fillPath(frame, g);
    QPainterPath left, right;
    left.moveTo(29, 42);
    left.cubicTo(23, 38, 16, 38, 10, 40);
    left.lineTo(10, 18);
    left.cubicTo(16, 16, 23, 16, 29, 21);
    left.closeSubpath();
    right.moveTo(29, 42);
    right.cubicTo(35, 38, 42, 38, 48, 40);
    right.lineTo(48, 18);
    right.cubicTo(42, 16, 35, 16, 29, 21);
    right.closeSubpath();
    b.fillPath(left, QColor(0xFF, 0xB3, 0x2E));
    b.fillPath(right, QColor(0xFF, 0xD0, 0x7A));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(17);
    f.setBold(true);
    b.setFont(f);
    b.setPen(Qt::white);
    b.drawText(QRectF(54, 8, 92, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tavix"));
    f.setBold(false);
    f.setPixelSize(13);
    b.setFont(f);
    b.setPen(QColor(0xC8, 0xD2, 0xE6));
    b.drawText(QRectF(54, 30, 92, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("team"));
    b.end();
    return badge.save(QStringLiteral("jvq_logo-long-small-150-58.png")) ? 0 : 1;
}
