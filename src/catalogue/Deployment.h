#pragma once

#include <QString>
#include <QStringList>

// Where the songs are and which ones there are; fixed for a build.
struct Deployment
{
    QStringList files;   // catalogue order
    QString songBaseUrl; // https, ends in "/"
    QString caFile;      // extra CA to trust for the song server; empty for none
};

// The deployment chosen when the program was configured.
Deployment builtInDeployment();
