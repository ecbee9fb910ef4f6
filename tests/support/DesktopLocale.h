#pragma once

#include <QByteArray>

#include <optional>

// The process as on a desktop in another language, for as long as this
// lives: the environment's LANG, LC_ALL and LANGUAGE and the C library's
// locale (whose error texts libraries pass on) are set to name, but for the
// numbers, which the program keeps in C's form; then all is put back. An
// empty name changes nothing.
class DesktopLocale
{
public:
    explicit DesktopLocale(const QByteArray& name);
    ~DesktopLocale();
    DesktopLocale(const DesktopLocale&) = delete;
    DesktopLocale& operator=(const DesktopLocale&) = delete;

    // False when the locale is not generated on this machine
    // (scripts/setup.sh generates the ones the tests use).
    bool isAvailable() const { return m_available; }

private:
    std::optional<QByteArray> m_saved[3];
    QByteArray m_savedLocale;
    bool m_changed = false;
    bool m_available = true;
};
