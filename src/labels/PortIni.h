#pragma once

#include <QByteArray>
#include <QString>

namespace labels {

// PORT.INI: a workstation's label port, preset in the label screen's port box.

// The port a PORT.INI holds: its first line from the eighth character on, blanks trimmed
// (UTF-8; a byte order mark before it and a CR at its end are no part of it). Empty when the line is shorter.
QString portFromIni(const QByteArray &conteudo);

// The PORT.INI that counts: $XDG_CONFIG_HOME/conferencia/PORT.INI (~/.config/conferencia/ when
// XDG_CONFIG_HOME is unset or not absolute) when it exists, else PORT.INI in the application's
// folder; never the working folder. Empty when neither exists.
QString portIniPath();

// The port of the PORT.INI that counts; empty when there is none or it cannot be read.
QString readPortIni();

} // namespace labels
