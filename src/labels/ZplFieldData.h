#pragma once

#include <QString>

#include <vector>

namespace labels {

// A ZPL template with values placed into it, in order: template text, and values that are data.
struct ZplPiece {
    QString text;
    bool data = false; // a value: printed as characters, never read as commands
};

// Joins the pieces so that a printer prints each value as the characters it holds and runs
// none of it. A value inside a field's data (after ^FD or ^FV) has the format and control
// prefixes in force there (^ and ~ unless ^CC/~CC/^CT/~CT changed them) and the field's hexadecimal
// indicator written as ^FH escapes of their UTF-8 bytes: the field's own ^FH indicator when it
// has one, else a "^FH_" put before its ^FD (a "_" of the template's own data in that field then
// escaped as well). A value anywhere else, where no escape exists, loses those prefixes. Values
// that hold none of them, and the template's text, stay exactly as they are.
QString joinZplData(const std::vector<ZplPiece> &pieces);

} // namespace labels
