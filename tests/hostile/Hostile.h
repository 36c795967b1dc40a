#pragma once

#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>

class QAbstractItemView;
class QModelIndex;
class QWidget;

// Hostile values a user may type or paste into any input of the module, and the checks every
// case ends with: the canary row is untouched and no table changed but the ones the input writes.
namespace hostile {

struct Valor {
    const char *nome;
    QString texto;
    // Only through the clipboard: no key event carries a NUL or a control character.
    bool colado = false;
};

inline void PrintTo(const Valor &v, std::ostream *os) { *os << v.nome; }

// Empty, blanks, 10,000 characters, quotes and SQL fragments, control characters and NUL,
// non-Latin text and emoji, negative, huge and fractional numbers (both separators).
const QList<Valor> &valores();
// Test names: the value's name.
std::string nome(const ::testing::TestParamInfo<Valor> &info);

// A user puts the value into the focused `editor`: typed key by key (each character one key
// event, an emoji one event), or pasted with Ctrl+V when it must be.
void digita(QWidget *editor, const Valor &valor);
// Opens the cell's editor as a user does (a click, F2) and puts the value in; the editor stays
// open. Returns what it shows.
QString digitaNaCelula(QAbstractItemView &grid, const QModelIndex &celula, const Valor &valor);

// The canary table (public.hostil_canario) and the snapshot function, created once per database.
void preparaCanario();
// Per table of the ERP schemas and public: a digest of its rows, one "table=digest" a line.
QString estado();
// Fails the test unless the canary row is there and untouched and, apart from the tables named
// in `podemMudar` (schema.table), the tables hold what `antes` recorded.
void confereIntacto(const QString &antes, const QStringList &podemMudar);

} // namespace hostile
