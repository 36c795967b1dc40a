/*
 * Builds the table that pairs parameter names with a type, a value function and two flags saying
 * which kind of layout may use them. Plain label values are copied into their functions while the
 * table is built; the station, line and connected-company values are worked out through the job's
 * connection when their function is called. Those functions keep a pointer to the job, so the job
 * and its connection have to outlive the table. They do not remember results either, so calling
 * one twice repeats its lookup.
 */
#include "labels/LabelParameters.h"

#include "labels/LabelBinds.h"
#include "labels/LabelJob.h"
#include "labels/LabelJobRoutines.h"
#include "labels/LabelParametersSql.h"

#include <QDateTime>

namespace labels {

std::vector<LabelParameter> parametrosEtiqueta(LabelJob &job, bool modelo)
{
    const TEtiqueta &e = job.etiqueta;
    LabelJob *j = &job;
    // The value is captured by copy, so later changes to the label do not reach a table already
    // built.
    auto v = [](const QVariant &x) { return [x] { return x; }; };
    auto d = [](double x) { return [x] { return QVariant(x); }; };
    auto s = [](const QString &x) { return [x] { return QVariant(x); }; };
    auto dt = [](const QDateTime &x) {
        // An unset date becomes a null variant, so the query is offered no value instead of an
        // invalid date.
        return [x] { return x.isValid() ? QVariant(x) : QVariant(); };
    };

    // The scale-parameter id of this workstation.
    auto maquina = [j, modelo] {
        const RotinasBancoSql::Busca b = LabelParametersSql::ParametroBalanca();
        // The station name is upper-cased because the key column is upper(ESTACAO); a mixed-case
        // name would find no row.
        const QVariant id =
            BuscaValor(b.tabela, b.coluna, b.colunaChave, NomeEstacao().toUpper(), b.condicao, j->bd());
        if (modelo)
            return id;
        // Field layouts take the id as text, with an empty string where none was found.
        return QVariant(vazio(id) ? QString() : id.toString());
    };
    // The company of the production line, or the request's company without a line.
    auto empresa = [j, modelo] {
        const TEtiqueta &et = j->etiqueta;
        if (et.idLinhaProducao == 0)
            return et.codigoEmpresa;
        const RotinasBancoSql::Busca b = LabelParametersSql::EmpresaDaLinha();
        const QVariant codigo =
            BuscaValor(b.tabela, b.coluna, b.colunaChave, et.idLinhaProducao, b.condicao, j->bd());
        // A field layout falls back to the request's company when the line has none, even if the
        // lookup returns just blanks; a template gets the lookup's result unchanged, empty or not.
        if (!modelo && (vazio(codigo) || codigo.toString().trimmed().isEmpty()))
            return et.codigoEmpresa;
        return codigo;
    };
    auto empresaConectada = [j] { return EmpresaAtual(j->bd()); };
    const qint32 internas = job.quantidadeEtiquetasInternas;
    const bool interna = e.etiquetaInterna;

    // EMPRESA is listed twice, once as the company and once as the product code in text. For
    // templates, `interna` enables one entry and disables the other, so they see a single meaning;
    // field layouts get the company, because the second entry has campos false. Changing one flag
    // alone could offer a template both or neither.
    return {
        {QStringLiteral("ID_LOTE_ENTRADA"), ptFloat, v(e.idLoteEntrada), true, true},
        {QStringLiteral("NUMERO_CAIXA"), ptString, s(e.numeroCaixa), true, true},
        {QStringLiteral("ID_IDIOMA"), ptFloat, v(e.idIdioma), true, true},
        {QStringLiteral("MAQUINA"), ptString, maquina, true, true},
        {QStringLiteral("DATA_IMPRESSA"), ptDateTime, dt(e.dataImpressa), true, true},
        {QStringLiteral("DATA_PRODUCAO"), ptDateTime, dt(e.dataProducao), true, true},
        {QStringLiteral("DATA"), ptDateTime, dt(e.dataProducao), true, false},
        {QStringLiteral("PESO"), ptFloat, d(e.pesoLiquido), true, true},
        {QStringLiteral("NUMERO_LOTE"), ptFloat, d(e.numeroLote), true, true},
        {QStringLiteral("DATA_VALIDADE"), ptDateTime, dt(e.dataValidade), true, true},
        {QStringLiteral("QUANTIDADE"), ptFloat, d(e.qtdPC), true, true},
        {QStringLiteral("CODIGO_PRODUTO"), ptString, s(e.codigoProduto), true, true},
        {QStringLiteral("TARA_CAIXA"), ptFloat, d(e.taraCaixa), true, true},
        {QStringLiteral("TARA_EMBALAGEM"), ptFloat, d(e.taraEmbalagem), true, true},
        {QStringLiteral("PESO_BRUTO"), ptFloat, d(e.pesoBruto), true, true},
        {QStringLiteral("PESO_LIQUIDO"), ptFloat, d(e.pesoLiquido), true, true},
        {QStringLiteral("SEQUENCIAL_PRODUTO"), ptFloat, d(e.sequencialProduto), true, true},
        {QStringLiteral("CODIGO_EMPRESA"), ptFloat, empresa, true, true},
        {QStringLiteral("EMPRESA"), ptFloat, empresa, !interna, true},
        {QStringLiteral("CLIENTE"), ptFloat, v(e.codigoCliente), true, true},
        {QStringLiteral("CODIGO_FABRICA"), ptString, s(e.codigoFabricaCodBar), true, true},
        {QStringLiteral("PRODUTO_SIMILAR"), ptString,
         [x = e.codigoProdutoSimilar, modelo] {
             // Field layouts receive the similar product as text; templates, and an empty value in
             // either case, keep the original variant.
             return modelo || vazio(x) ? x : QVariant(x.toString());
         },
         true, true},
        {QStringLiteral("SEQUENCIAL_PRODUTO_SIMILAR"), ptFloat, v(e.sequencialProdutoSimilar), true,
         true},
        {QStringLiteral("ID_CARCACA_PESAGEM"), ptFloat, v(e.idCarcacaPesagem), true, true},
        {QStringLiteral("CRACHA"), ptString, s(e.cracha), true, true},
        {QStringLiteral("DATA_ABATE"), ptDateTime, v(e.dataAbate), true, true},
        {QStringLiteral("EMPRESA_CONECTADA"), ptFloat, empresaConectada, true, true},
        {QStringLiteral("ID_PALLET"), ptFloat, v(e.idPallet), true, true},
        {QStringLiteral("ID_GANCHEIRA"), ptFloat, v(e.idGancheira), true, true},
        {QStringLiteral("BANDA"), ptInteger, [b = e.banda] { return QVariant(b); }, true, true},
        {QStringLiteral("RASTREABILIDADE"), ptString, s(e.rastreabilidade), true, false},
        {QStringLiteral("ID_TABELA_PCP"), ptFloat, v(e.idTabelaPcp), true, false},
        {QStringLiteral("ID_ITEM_TABELA_PCP"), ptFloat, v(e.idItemTabelaPcp), true, false},
        {QStringLiteral("REPRESENTANTE"), ptInteger, [internas] { return QVariant(internas); },
         interna, false},
        {QStringLiteral("QUANTIDADE_ETIQUETAS"), ptInteger, [internas] { return QVariant(internas); },
         interna, false},
        {QStringLiteral("EMPRESA"), ptString, s(e.codigoProduto), interna, false},
        {QStringLiteral("CODIGO_BARRA"), ptString, s(e.codigoBarrasEtiquetaInterna), interna, false},
    };
}

} // namespace labels
