#include "ui/framework/TF_PesquisaGlobal5ReportSql.h"

#include "ui/framework/SearchCondition.h"
#include "ui/framework/TF_PesquisaGlobal5Report.h"

namespace TF_PesquisaGlobal5ReportSql {

namespace {

const QString marcadorWhere = QStringLiteral("/* Clausula WHERE */");
const QString marcadorOrderBy = QStringLiteral("/* Clausula ORDER BY */");

} // namespace

QStringList ConsultaBase(const QString &sql, const QString &ordem)
{
    QStringList linhas{QStringLiteral("SELECT T.*  FROM ("), sql, QStringLiteral(") T "), marcadorWhere,
                       marcadorOrderBy};
    if (!ordem.isEmpty())
        linhas << ordem;
    return linhas;
}

QString OrdenaPor(int coluna) { return QStringLiteral("ORDER BY %1").arg(coluna); }

QString SemCondicao() { return QStringLiteral("WHERE 1 = 1"); }

QString Condicao(const QString &comparacao) { return QStringLiteral("WHERE ") + comparacao; }

QString FiltroAtivo(const QString &campo, bool ativos)
{
    return QStringLiteral(" AND ") + campo + (ativos ? QStringLiteral(" = 1 ") : QStringLiteral(" = 0 "));
}

QStringList ComCondicao(QStringList linhas, const QString &condicao, const std::optional<QString> &filtro)
{
    const int where = int(linhas.lastIndexOf(marcadorWhere));
    const int orderBy = int(linhas.lastIndexOf(marcadorOrderBy));
    for (int i = orderBy - 1; i >= where; --i)
        linhas.removeAt(i);
    linhas.insert(where, marcadorWhere);
    linhas.insert(where + 1, condicao);
    if (filtro)
        linhas.insert(where + 2, *filtro);
    return linhas;
}

db::Instrucoes catalogo(const QList<Pesquisa> &pesquisas)
{
    using Modo = ui::SearchCondition::CaseMode;
    const auto texto = [](const QStringList &linhas) { return linhas.join(u'\n'); };
    const QString n = QStringLiteral("TF_PesquisaGlobal5Report.");
    const QList<QPair<QString, Modo>> modos = {
        {QStringLiteral("Maiusculas"), Modo::Upper},
        {QStringLiteral("Minusculas"), Modo::Lower},
        {QStringLiteral("Identico"), Modo::Identical},
    };
    db::Instrucoes todas;
    auto acrescenta = [&](const Pesquisa &p) {
        const QString base = n + p.nome + u'.';
        todas << db::consulta(base + "Base", texto(ConsultaBase(p.sql, QString())))
              << db::consulta(base + "BaseOrdenada", texto(ConsultaBase(p.sql, OrdenaPor(2))))
              << db::consulta(base + "SemCondicao",
                              texto(ComCondicao(ConsultaBase(p.sql, QString()), SemCondicao(), std::nullopt)));
        for (const auto &[nomeModo, modo] : modos) {
            int k = 0;
            for (const QString &operador : ui::TF_PesquisaGlobal5Report::operadores()) {
                const auto predicado = ui::SearchCondition::predicate(operador, QStringLiteral("a"), modo);
                const QString condicao =
                    Condicao(ui::SearchCondition::columnExpression(p.coluna, modo, predicado.like) + predicado.sql);
                todas << db::consulta(base + nomeModo + QString::number(++k),
                                      texto(ComCondicao(ConsultaBase(p.sql, OrdenaPor(1)), condicao, std::nullopt)));
            }
        }
    };
    for (const Pesquisa &p : pesquisas)
        acrescenta(p);
    // No caller's search has an active flag yet: a search over the layouts, which have one,
    // stands in for the filter's wrappings.
    const Pesquisa layouts{QStringLiteral("Layouts"),
                           QStringLiteral("SELECT ID_LAYOUT_EXP, DESCRICAO, ATIVO FROM NORAX_VEN.LAYOUT_EXP"),
                           QStringLiteral("DESCRICAO")};
    const QString condicao = Condicao(ui::SearchCondition::columnExpression(layouts.coluna, Modo::Upper, true)
                                      + ui::SearchCondition::predicate(QStringLiteral("Contendo"), {}, Modo::Upper).sql);
    const QList<QPair<QString, std::optional<QString>>> filtros = {
        {QStringLiteral("Ativos"), FiltroAtivo(QStringLiteral("ATIVO"), true)},
        {QStringLiteral("Inativos"), FiltroAtivo(QStringLiteral("ATIVO"), false)},
        {QStringLiteral("AtivosEInativos"), QString()},
    };
    for (const auto &[nome, filtro] : filtros)
        todas << db::consulta(n + layouts.nome + u'.' + nome,
                              texto(ComCondicao(ConsultaBase(layouts.sql, OrdenaPor(2)), condicao, filtro)));
    return todas;
}

} // namespace TF_PesquisaGlobal5ReportSql
