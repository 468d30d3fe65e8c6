/*
 * Implements the service interfaces over Qt and the C library. Folders come from QStandardPaths,
 * with home as the desktop fallback. Each message box shows its text as plain text with line feeds
 * only, in front of the owner window. Colour picking, exit, screen geometry and dark mode wrap a
 * single system call each, with fixed fallbacks when no screen exists.
 */
#include "platform/services.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <cstdlib>

namespace platform {

QString Paths::preferencesFolder() const {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString Paths::applicationSupport() const {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString Paths::desktopFolder() const {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // An unset or missing desktop folder falls back to home.
    if (!desktop.isEmpty() && QDir(desktop).exists())
        return desktop;
    return QDir::homePath();
}

QString Paths::applicationFolder() const {
    return QCoreApplication::applicationDirPath();
}

QString Paths::homeName() const {
    return QDir::home().dirName();
}

void SystemBeeper::beep() {
    QApplication::beep();
}

QString displayText(const QString& text) {
    QString shown = text;
    // Carriage-return line-feed pairs must be replaced first: otherwise "a\r\nb" would become
    // "a\n\nb" instead of "a\nb".
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

QWidget* QtMessageSink::owner() const {
    // An empty owner function, or one that returns null, falls back to whichever window is active.
    QWidget* w = owner_ ? owner_() : nullptr;
    return w ? w : QApplication::activeWindow();
}

void QtMessageSink::show(const QString& text) {
    showBox(text, Qt::NoTextInteraction);
}

void QtMessageSink::showCopyable(const QString& text) {
    showBox(text, Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void QtMessageSink::showBox(const QString& text, Qt::TextInteractionFlags flags) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tavix"), displayText(text), QMessageBox::Ok,
                    owner());
    box.setTextFormat(Qt::PlainText); // names of themes and files are shown as typed, never as markup
    // The box's own interaction flags are left alone for a box that is not copyable.
    if (flags != Qt::NoTextInteraction)
        box.setTextInteractionFlags(flags);
    box.exec();
}

bool QtMessageSink::askYesNo(const QString& text, Preset preset) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Tavix"), displayText(text),
                    QMessageBox::Yes | QMessageBox::No, owner());
    box.setTextFormat(Qt::PlainText);
    if (preset == Preset::Yes) {
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        // Neither button becomes the default, not even the one that has the focus.
        for (QAbstractButton* button : box.buttons())
            if (auto* push = qobject_cast<QPushButton*>(button))
                push->setAutoDefault(false);
    }
    // Only the Yes button counts as true; No, Escape or closing the box give false.
    return box.exec() == QMessageBox::Yes;
}

bool QtMessageSink::askChoice(const QString& text, const QString& first, const QString& second) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Tavix"), displayText(text), QMessageBox::NoButton,
                    owner());
    box.setTextFormat(Qt::PlainText);
    QPushButton* firstButton = box.addButton(first, QMessageBox::AcceptRole);
    box.addButton(second, QMessageBox::RejectRole);
    box.setDefaultButton(firstButton);
    box.exec();
    // Only a click on the first button gives true; the second button, or Escape pressing the
    // reject-role button, gives false.
    return box.clickedButton() == firstButton;
}

std::optional<QColor> DialogColorPicker::pick(const QString& prompt, const QColor& start) {
    const QColor chosen = QColorDialog::getColor(start, QApplication::activeWindow(), prompt);
    // QColorDialog returns an invalid colour when the dialog is cancelled.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

void ProcessExiter::exit(int code) {
    // std::_Exit ends the process without running atexit handlers or flushing stdio buffers.
    std::_Exit(code);
}

QSize PrimaryScreen::size() const {
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return screen->size();
    // With no primary screen, a fixed 1280 by 800 size is used.
    return QSize(1280, 800);
}

QRect PrimaryScreen::available() const {
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return QRect(QPoint(0, 0), size());
}

bool PaletteDarkMode::isDark() const {
    // Lightness runs from 0 to 255; a window colour of #202020 has lightness 32, below 128, so it
    // counts as dark.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

} // namespace platform
