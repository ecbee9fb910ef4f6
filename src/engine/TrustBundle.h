#pragma once

#include <QString>
#include <QTemporaryFile>

// libmpv takes one CA file and then ignores the system store, so the two are
// joined into one file that lives as long as this object.
class TrustBundle
{
public:
    // Debian's store of the certificates the system trusts.
    static constexpr const char* kSystemStore = "/etc/ssl/certs/ca-certificates.crt";

    // Joins the system store and caFile; returns the joined file's name, or
    // an empty text when caFile is empty, cannot be read (problem() then
    // says so, naming it) or no file could be made.
    QString write(const QString& caFile);

    // Why caFile could not be read; empty when it was, or when there is none.
    const QString& problem() const { return m_problem; }

private:
    QTemporaryFile m_file;
    QString m_problem;
};
