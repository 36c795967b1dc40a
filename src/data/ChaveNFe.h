#pragma once

#include <QDateTime>
#include <QString>

// Checks of the NF-e access key (44 characters: state, year and month, issuer CNPJ/CPF, model,
// series, number, emission type and code, check digit) and the CNPJ formatter. Since July 2026 a
// CNPJ may be alphanumeric: upper-case letters in its first twelve characters, which in a key
// are positions 7 to 18.

// Findings about the key, each ended by CR LF; empty when the key passed. With an empty `CNPJ`
// only the length, the characters and the check digit are checked. Lower-case letters count as
// upper case.
QString ValidaChaveNFe(const QString &ChaveDigitada, int UF, const QString &CNPJ, const QDateTime &Data,
                       int Modelo, int Serie, int Numero, const QString &CPF);

// Modulo 11 check digit of `Digitos` with weights 2..PesoMaximo from the right, each character
// counting as its code minus 48 ('0'..'9' their value, 'A' 17 ... 'Z' 42); with `Resto` true the
// raw remainder. Throws std::invalid_argument on any other character.
QString Modulo11(const QString &Digitos, int PesoMaximo, bool Resto);

// `Texto` trimmed and left-padded with zeros to `Largura`; longer texts stay whole.
QString StrZero(const QString &Texto, int Largura);

// The digits (and upper-case letters of an alphanumeric CNPJ) of `Texto` as "99.999.999/9999-99",
// padded to fourteen with leading zeros, stored in both `Texto` and `Formatado`. Throws
// std::invalid_argument when `Texto` holds no digit or its last two characters are not digits.
void FormataCNPJ(QString &Texto, QString &Formatado);
