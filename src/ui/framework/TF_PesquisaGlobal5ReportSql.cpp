/*
 * Wraps a caller's SELECT as a subquery T and edits the wrapping line by line. ConsultaBase lays
 * out two marker lines, and ComCondicao replaces what stands between them with a WHERE line from
 * SemCondicao or Condicao and, if given, the line from FiltroAtivo. Any ORDER BY stands behind the
 * second marker and is left alone. catalogo runs the same functions over a list of searches to
 * produce their wrapped variants as named statements.
 */
#include "ui/framework/TF_PesquisaGlobal5ReportSql.h"

#include "ui/framework/SearchCondition.h"
#include "ui/framework/TF_PesquisaGlobal5Report.h"

namespace TF_PesquisaGlobal5ReportSql {

namespace {

// SQL comments to the database, but whole lines to ComCondicao, which finds them by exact match.
// Each must therefore stay alone on its line.
const QString marcadorWhere = QStringLiteral("/* Clausula WHERE */");
const QString marcadorOrderBy = QStringLiteral("/* Clausula ORDER BY */");

} // namespace

db::Statement ConsultaBase(const QString &sql, const QString &ordem)
{
    // The three-argument arg replaces in one pass, so a "%1" inside the caller's text, as in a
    // LIKE pattern, stays untouched. The closing parenthesis has its own line, so a trailing "--"
    // comment in that text cannot swallow it.
    QString texto = QStringLiteral(R"(SELECT T.*  FROM (
%1
) T
%2
%3)")
                        .arg(sql, marcadorWhere, marcadorOrderBy);
    if (!ordem.isEmpty())
        texto += u'\n' + ordem;
    return {QStringLiteral("TF_PesquisaGlobal5Report.ConsultaBase"), texto};
}

QString OrdenaPor(int coluna)
{
    return QStringLiteral(R"(ORDER BY %1)").arg(coluna);
}

QString SemCondicao()
{
    // Always true, but it supplies the WHERE that the filter line, beginning with AND, needs
    // before it.
    return QStringLiteral(R"(WHERE 1 = 1)");
}

QString Condicao(const QString &comparacao)
{
    return QStringLiteral(R"(WHERE )") + comparacao;
}

QString FiltroAtivo(const QString &campo, bool ativos)
{
    return QStringLiteral(" AND ") + campo +
           (ativos ? QStringLiteral(" = 1 ") : QStringLiteral(" = 0 "));
}

db::Statement ComCondicao(QStringList linhas, const QString &condicao,
                          const std::optional<QString> &filtro)
{
    const int where = int(linhas.lastIndexOf(marcadorWhere));
    const int orderBy = int(linhas.lastIndexOf(marcadorOrderBy));
    for (int i = orderBy - 1; i >= where; --i)
        linhas.removeAt(i);
    linhas.insert(where, marcadorWhere);
    linhas.insert(where + 1, condicao);
    if (filtro)
        linhas.insert(where + 2, *filtro);
    return {QStringLiteral("TF_PesquisaGlobal5Report.ComCondicao"), linhas.join(u'\n')};
}

// Each search gives 30 statements: three plain wrappings and nine operators in three case modes.
// The layouts add three more, so two searches give 63.
db::Statements catalogo(const QList<Pesquisa> &pesquisas)
{
    using Modo = ui::SearchCondition::CaseMode;
    // Each search and wrapping names a variant of the wrapping's statement.
    const auto variante = [](const QString &nome, const db::Statement &s) {
        return db::Statement(s.name() + u'.' + nome, s.text());
    };
    const QList<QPair<QString, Modo>> modos = {
        {QStringLiteral("Maiusculas"), Modo::Upper},
        {QStringLiteral("Minusculas"), Modo::Lower},
        {QStringLiteral("Identico"), Modo::Identical},
    };
    db::Statements todas;
    auto acrescenta = [&](const Pesquisa &p) {
        // Ordering by column 2 requires each search to select at least two columns.
        todas << variante(p.nome, ConsultaBase(p.sql, QString()))
              << variante(p.nome + QStringLiteral(".Ordenada"), ConsultaBase(p.sql, OrdenaPor(2)))
              << variante(p.nome + QStringLiteral(".SemCondicao"),
                          ComCondicao(ConsultaBase(p.sql, QString()).lines(), SemCondicao(),
                                      std::nullopt));
        for (const auto &[nomeModo, modo] : modos) {
            int k = 0;
            for (const QString &operador : ui::TF_PesquisaGlobal5Report::operadores()) {
                // The value "a" does not enter the text; only the predicate's SQL and its like
                // flag are used.
                const auto predicado =
                    ui::SearchCondition::predicate(operador, QStringLiteral("a"), modo);
                const QString condicao =
                    Condicao(ui::SearchCondition::columnExpression(p.coluna, modo, predicado.like) +
                             predicado.sql);
                todas << variante(
                    p.nome + u'.' + nomeModo + QString::number(++k),
                    ComCondicao(ConsultaBase(p.sql, OrdenaPor(1)).lines(), condicao, std::nullopt));
            }
        }
    };
    for (const Pesquisa &p : pesquisas)
        acrescenta(p);
    // No caller's search has an active flag yet: a search over the layouts, which have one,
    // stands in for the filter's wrappings.
    const Pesquisa layouts{
        QStringLiteral("Layouts"),
        QStringLiteral(R"(SELECT ID_LAYOUT_EXP, DESCRICAO, ATIVO FROM NORAX_VEN.LAYOUT_EXP)"),
        QStringLiteral("DESCRICAO")};
    const QString condicao =
        Condicao(ui::SearchCondition::columnExpression(layouts.coluna, Modo::Upper, true) +
                 ui::SearchCondition::predicate(QStringLiteral("Contendo"), {}, Modo::Upper).sql);
    // The last entry is a set but empty filter, which adds a blank line as the dialog does with
    // both boxes checked; std::nullopt would add none.
    const QList<QPair<QString, std::optional<QString>>> filtros = {
        {QStringLiteral("Ativos"), FiltroAtivo(QStringLiteral("ATIVO"), true)},
        {QStringLiteral("Inativos"), FiltroAtivo(QStringLiteral("ATIVO"), false)},
        {QStringLiteral("AtivosEInativos"), QString()},
    };
    for (const auto &[nome, filtro] : filtros)
        todas << variante(
            layouts.nome + u'.' + nome,
            ComCondicao(ConsultaBase(layouts.sql, OrdenaPor(2)).lines(), condicao, filtro));
    return todas;
}

} // namespace TF_PesquisaGlobal5ReportSql
