#pragma once
// Restarting the program and reading its version.

#include <QDateTime>
#include <QString>
#include <QStringList>

// The command line as one text: the program and each argument, quoted when it holds a blank or a quote.
QString CommandLineText(const QStringList& arguments);

// Writes "restart.bat" into folder: five lines in code page 932 with CR LF line ends, which wait a second,
// start commandLine again and delete the batch file. An existing file is replaced. Returns its path, or an
// empty text when it could not be written.
QString WriteRestartBatch(const QString& folder, const QString& programFileName, const QString& commandLine,
                          const QDateTime& now);

// One string of the program's version record: "ProductVersion" and "FileVersion" give the build's version,
// "ProductName" the program's name; any other key gives an empty text.
QString ReadProductVersion(const QString& fileName, const QString& key);
