// The search dialogs' condition: whatever a user types, the statement's text is the same and the
// text only reaches the bound value; whatever a result column is called, the condition is the
// column as one quoted identifier, compared with the one parameter :WORD_SEARCH.
#include "Fuzz.h"
#include "PostgresLexer.h"

#include "db/SqlScanner.h"
#include "ui/framework/SearchCondition.h"

#include <QStringList>

namespace
{

using fuzz::exige;
using ui::SearchCondition;

// The dialog's operators; any other text is taken as well.
const char *const kOperadores[] = {"Contendo", "Iniciado", "Finalizado", "=", "<",
                                   "<=",       ">",        ">=",         "<>"};

QString condicao(const QString &campo, const SearchCondition::Predicate &p,
                 SearchCondition::CaseMode modo)
{
    return QStringLiteral("SELECT * FROM norax.t WHERE ") +
           SearchCondition::columnExpression(campo, modo, p.like) + p.sql;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    fuzz::Entrada e(dados, tamanho);
    const uint8_t escolha = e.byte();
    const auto modo = static_cast<SearchCondition::CaseMode>(escolha % 3);
    const uint8_t o = e.byte();
    const QString campo = e.texto();
    const QString operador =
        o < std::size(kOperadores) ? QString::fromLatin1(kOperadores[o]) : e.texto();
    const QString digitado = e.texto();
    if (campo.isEmpty())
        return 0; // a result column always has a name

    const SearchCondition::Predicate p = SearchCondition::predicate(operador, digitado, modo);
    const SearchCondition::Predicate vazio = SearchCondition::predicate(operador, QString(), modo);
    const QString sql = condicao(campo, p, modo);
    const auto caso = [&] {
        return QStringLiteral("campo «%1» operador «%2» texto «%3»\n%4")
            .arg(campo, operador, digitado, sql);
    };
    exige(p.sql == vazio.sql && p.like == vazio.like, "o texto digitado não muda a instrução",
          caso);
    exige(p.value.contains(SearchCondition::predicate(QStringLiteral("="), digitado, modo).value),
          "o texto vai no valor", caso);

    const db::sqlscanner::Scanned s = db::sqlscanner::scan(sql);
    exige(s.names == QStringList{SearchCondition::parameterName()}, "um só parâmetro, :WORD_SEARCH",
          caso);

    // The column is one quoted identifier: the name as it is, or in lower case when it has no
    // lower-case letter; nothing of it is read as anything else.
    const fuzz::Lexico l = fuzz::analisaSql(s.text, false);
    exige(!l.erro && !l.aberto && l.protegidos.size() == 1,
          "a coluna é um identificador entre aspas", caso);
    QString identificador =
        s.text.mid(l.protegidos[0].inicio + 1, l.protegidos[0].fim - l.protegidos[0].inicio - 2);
    identificador.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    bool minuscula = false;
    for (QChar c : campo)
        minuscula = minuscula || c.isLower();
    exige(identificador == (minuscula ? campo : campo.toLower()), "o identificador é a coluna",
          caso);
    exige(l.parametros.size() == 1, "o parâmetro é um só", caso);
    return 0;
}
