#pragma once

#include <QString>

namespace labels {

// The print files of field layouts live in a folder of the user running the module: its runtime
// folder ($XDG_RUNTIME_DIR/NORAX) when that is the user's own and closed to others, else
// "NORAX-<uid>" in the user's temporary folder. Nobody else can read, replace or fill it.
QString printFolder();

// Creates the print folder when missing (mode 0700) and makes sure it is a folder of this user
// that nobody else can enter; returns its path. Throws std::runtime_error with the system's
// message ("Não foi possível criar a pasta " + path) when it cannot.
QString preparePrintFolder();

// Creates a new, empty print file in `pasta` whose name starts with `nomeBase`: the name itself
// when free, else the name with a time stamp and a counter. The file is created exclusively and
// never through a symbolic link, so two jobs never share one. Returns the open descriptor (the
// caller owns it) and sets `nome` to the path. Throws std::runtime_error with the reason.
int createPrintFile(const QString &pasta, const QString &nomeBase, QString &nome);

} // namespace labels
