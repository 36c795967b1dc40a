#pragma once

#include <QDateTime>
#include <QString>

// Checks of the NF-e access key (44 characters: state, year and month, issuer CNPJ/CPF, model,
// series, number, emission type and code, check digit) and the CNPJ formatter.

// Findings about the key, each ended by CR LF; empty when the key passed. With an empty `CNPJ`
// only the length and the check digit are checked.
QString ValidaChaveNFe(const QString &Chave, int UF, const QString &CNPJ, const QDateTime &Data,
                       int Modelo, int Serie, int Numero, const QString &CPF);

// Modulo 11 check digit of `Digitos` with weights 2..PesoMaximo from the right; with `Resto`
// true the raw remainder. Throws std::invalid_argument on a character that is not a digit.
QString Modulo11(const QString &Digitos, int PesoMaximo, bool Resto);

// `Texto` trimmed and left-padded with zeros to `Largura`; longer texts stay whole.
QString StrZero(const QString &Texto, int Largura);

// The digits of `Texto` as "99.999.999/9999-99" (padded to fourteen with leading zeros), stored
// in both `Texto` and `Formatado`. Throws std::invalid_argument when `Texto` holds no digit.
void FormataCNPJ(QString &Texto, QString &Formatado);
