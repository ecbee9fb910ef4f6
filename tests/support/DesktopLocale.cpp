/*
 * Switches the process to a locale in the constructor and undoes it in the destructor, so objects
 * whose lives overlap must end in the reverse order of their creation.
 */
#include "support/DesktopLocale.h"

#include <clocale>

namespace {

constexpr const char* kVariables[] = {"LANG", "LC_ALL", "LANGUAGE"};

} // namespace

DesktopLocale::DesktopLocale(const QByteArray& name)
{
    if (name.isEmpty())
        return;
    for (int i = 0; i < 3; ++i) {
        if (qEnvironmentVariableIsSet(kVariables[i]))
            m_saved[i] = qgetenv(kVariables[i]);
    }
    // Copied before the next setlocale call, which may overwrite the text returned here.
    m_savedLocale = std::setlocale(LC_ALL, nullptr);
    m_changed = true;
    for (const char* variable : kVariables)
        qputenv(variable, name);
    m_available = std::setlocale(LC_ALL, name.constData()) != nullptr;
    // As the program does at start: libmpv insists on C's numbers.
    std::setlocale(LC_NUMERIC, "C");
}

DesktopLocale::~DesktopLocale()
{
    if (!m_changed)
        return;
    for (int i = 0; i < 3; ++i) {
        // An empty optional means the variable was not set before, so it is removed again.
        if (m_saved[i])
            qputenv(kVariables[i], *m_saved[i]);
        else
            qunsetenv(kVariables[i]);
    }
    std::setlocale(LC_ALL, m_savedLocale.constData());
}
