#pragma once

#include "db/Statement.h"

#include <QStringList>

// The statements of printing a label (LabelJobPrinting): the layout and its fields, and the
// pieces of the statement that formats a field-layout label's values around the layout's own
// data statement (that one is the layout's data, read from the database, and is not listed).
namespace LabelJobPrintingSql {

db::Statement Layout();
db::Statement CamposLayout();
db::Statement SomenteLeitura(); // a preview's transaction: nothing written

// The positional name the final statement gives the data statement's column `i` (0-based).
QString ColunaDados(int i);
// A field's expression: a constant, or a column of the data statement (`coluna`, as ColunaDados
// names it) as a number, a date or a text. `formato` empty is no format; `tamanho` is the fixed
// width a `fixo` field pads to; `elimina` trims the value instead.
QString Constante(const QString &conteudo, bool fixo, bool elimina, const QString &tamanho);
QString Numero(const QString &coluna, const QString &formato, bool fixo, bool elimina, const QString &tamanho);
QString Data(const QString &coluna, const QString &formato, bool fixo, bool elimina, const QString &tamanho);
QString Texto(const QString &coluna, bool fixo, bool elimina, const QString &tamanho);
// The expression named after its record's order (and the suffix that marks a hex-coded value).
QString Campo(const QString &expressao, const QString &ordem, const QString &sufixo);
// The select list so far with one more field.
QString AcrescentaCampo(const QString &selecao, const QString &campo);
// The select list over the data statement, whose `colunas` columns it renames; without fields,
// one null line per row.
db::Statement Final(const QString &selecao, const QString &dados, int colunas);

db::Statements catalogo();

} // namespace LabelJobPrintingSql
