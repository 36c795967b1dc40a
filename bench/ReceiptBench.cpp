// The receipt of a conference saved as PDF through ReciboConferencia::SalvarPDF (its query, the
// band layout and the PDF writer, in one pass) for conferences of 100, 1,000 and 5,000 counted
// items: best of 3 at each size, the pages (pdfinfo, against the report's own count), ms per page
// and ms per item. Each PDF must end with its last item (pdftotext). Run on demand:
//   build/bench/receipt_bench CONNINFO
// The database holds the ERP stand-in with a company, a supplier and materials (erp/load --demo
// or erp/bench/generate). The bench makes its own orders, numbers 800000000 + items, replaced on
// each run. Goal: time linear in items, (ms per item at 5,000) / (ms per item at 100) <= 1.25.
#include "conference/ReciboConferencia.h"
#include "data/TDataModule_Library.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr double BaseNumeros = 800000000; // below erp/bench/generate's 900000001 on

// Stdout of a poppler tool on a file; throws when the tool fails.
QString poppler(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(QStringLiteral("%1 falhou: %2")
                                     .arg(programa, QString::fromLocal8Bit(p.readAllStandardError()))
                                     .toStdString());
    return QString::fromUtf8(p.readAllStandardOutput());
}

int paginasPdf(const QString &arquivo)
{
    for (const QString &linha : poppler(QStringLiteral("pdfinfo"), {arquivo}).split(u'\n'))
        if (linha.startsWith(QLatin1String("Pages:")))
            return linha.mid(6).trimmed().toInt();
    return -1;
}

QString nomeUltimoItem(int itens) { return QStringLiteral("ULTIMO ITEM %1").arg(itens); }

// An approved order of today with a closed conference of `itens` counted items; materials repeat,
// the last item alone has the highest material and its own name, so it prints last.
void criaConferencia(db::Connection &banco, int itens)
{
    const double numero = BaseNumeros + itens;
    db::Transaction transacao(banco);
    {
        auto executa = [&](const QString &sql, bool comItens = false) {
            db::Query q(banco);
            q.setSql(sql);
            q.paramByName(QStringLiteral("NUMERO")).setFloat(numero);
            if (comItens)
                q.paramByName(QStringLiteral("ITENS")).setInteger(itens);
            q.execSql();
        };
        for (const char *tabela : {"item_conferencia_fisica_oc", "liberacao_confere_fisica",
                                   "conferencia_fisica_oc", "item_ordem_compra", "ordem_compra"})
            executa(QStringLiteral("DELETE FROM norax_mat.%1 WHERE numero_ordem_compra = :NUMERO")
                        .arg(QLatin1String(tabela)));
        executa(QStringLiteral(R"(
INSERT INTO norax_mat.ordem_compra
  (ano_ordem_compra, numero_ordem_compra, codigo_empresa, codigo_fornecedor, numero_ordem,
   data_emissao, data_aprovado, aprovado, data_criacao, usuario_criacao, previsao_entrega)
SELECT extract(year FROM norax.sysdate()), :NUMERO,
       (SELECT min(codigo_empresa) FROM norax_fis.empresa),
       (SELECT min(codigo_fornecedor) FROM norax_mat.fornecedor), 'BENCH',
       norax.sysdate(), norax.sysdate(), 'S', norax.sysdate(), 'BENCH',
       date_trunc('day', norax.sysdate()))"));
        executa(QStringLiteral(R"(
INSERT INTO norax_mat.conferencia_fisica_oc
  (id_conferencia_fisica_oc, ano_ordem_compra, numero_ordem_compra, situacao,
   numero_nota_entrada, serie, codigo_fornecedor_nota, usuario_criacao, data_criacao,
   usuario_fechamento, data_fechamento)
SELECT nextval('norax_mat.sq_conferencia_fisica_oc'), ano_ordem_compra, numero_ordem_compra,
       'F', 4711, '1', codigo_fornecedor, 'BENCH', norax.sysdate(), 'BENCH', norax.sysdate()
  FROM norax_mat.ordem_compra WHERE numero_ordem_compra = :NUMERO)"));
        executa(QStringLiteral(R"(
WITH m AS (SELECT array_agg(codigo_material ORDER BY codigo_material) cod
             FROM (SELECT codigo_material FROM norax_mat.material
                    ORDER BY codigo_material LIMIT 50) x),
     c AS (SELECT id_conferencia_fisica_oc, ano_ordem_compra, numero_ordem_compra
             FROM norax_mat.conferencia_fisica_oc WHERE numero_ordem_compra = :NUMERO)
INSERT INTO norax_mat.item_conferencia_fisica_oc
  (id_item_conferencia_fisica_oc, id_conferencia_fisica_oc, ano_ordem_compra,
   numero_ordem_compra, codigo_material, quantidade_conferida, quantidade_pedida, origem,
   nome_material)
SELECT nextval('norax_mat.sq_item_conferencia_fisica_oc'), c.id_conferencia_fisica_oc,
       c.ano_ordem_compra, c.numero_ordem_compra,
       CASE WHEN k < CAST(:ITENS AS integer) THEN m.cod[1 + (k - 1) % greatest(cardinality(m.cod) - 1, 1)]
            ELSE m.cod[cardinality(m.cod)] END,
       k * 1.5, k * 1.5,
       CASE WHEN k < CAST(:ITENS AS integer) THEN 'A' ELSE 'M' END,
       CASE WHEN k < CAST(:ITENS AS integer) THEN NULL ELSE 'ULTIMO ITEM ' || k END
  FROM c, m, generate_series(1, CAST(:ITENS AS integer)) k)"),
                true);
        db::Query confere(banco);
        confere.setSql(QStringLiteral(
            "SELECT count(*) FROM norax_mat.item_conferencia_fisica_oc WHERE numero_ordem_compra = :NUMERO"));
        confere.paramByName(QStringLiteral("NUMERO")).setFloat(numero);
        confere.open();
        if (confere.field(0).asInteger() != itens)
            throw std::runtime_error("o banco precisa de uma empresa, um fornecedor e ao menos dois "
                                     "materiais (erp/load --demo ou erp/bench/generate)");
    }
    transacao.commit();
}

struct Medida {
    int itens = 0;
    double melhorMs = 0;
    int paginas = 0;
    int paginasRelatorio = 0;
    bool inteiro = false;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("uso: receipt_bench CONEXAO\n", stderr);
        return 2;
    }
    QList<Medida> medidas;
    try {
        TDataModule_Library dm;
        DataModule_Library = &dm;
        dm.Database1.open(QString::fromLocal8Bit(argv[1]));
        const int tamanhos[] = {100, 1000, 5000};
        for (int itens : tamanhos)
            criaConferencia(dm.Database1, itens);
        {
            db::Query empresa(dm.Database1);
            empresa.setSql(QStringLiteral("SELECT min(codigo_empresa) FROM norax_fis.empresa"));
            empresa.open();
            dm.SetEmpresa(empresa.field(0).asFloat()); // the logo is the session company's
        }

        QTemporaryDir pasta;
        // One receipt for every size, as the main screen keeps one for its whole life.
        ReciboConferencia recibo(dm.Database1);
        for (int itens : tamanhos) {
            db::Query chaves(dm.Database1);
            chaves.setSql(QStringLiteral(
                "SELECT oc.codigo_empresa, oc.ano_ordem_compra, oc.numero_ordem_compra,"
                "       c.id_conferencia_fisica_oc"
                "  FROM norax_mat.ordem_compra oc"
                "  JOIN norax_mat.conferencia_fisica_oc c"
                "    ON c.ano_ordem_compra = oc.ano_ordem_compra"
                "   AND c.numero_ordem_compra = oc.numero_ordem_compra"
                " WHERE oc.numero_ordem_compra = :NUMERO"));
            chaves.paramByName(QStringLiteral("NUMERO")).setFloat(BaseNumeros + itens);
            chaves.open();
            const QString arquivo = pasta.filePath(QStringLiteral("recibo-%1.pdf").arg(itens));
            Medida m;
            m.itens = itens;
            for (int rodada = 0; rodada < 3; ++rodada) {
                QElapsedTimer t;
                t.start();
                recibo.SalvarPDF(chaves, arquivo);
                const double ms = double(t.nsecsElapsed()) / 1e6;
                m.melhorMs = rodada == 0 ? ms : std::min(m.melhorMs, ms);
            }
            m.paginas = paginasPdf(arquivo);
            m.paginasRelatorio = recibo.ppRecibo.pageCount();
            m.inteiro = poppler(QStringLiteral("pdftotext"), {arquivo, QStringLiteral("-")})
                            .contains(nomeUltimoItem(itens));
            medidas << m;
            std::printf("items %5d: %8.1f ms (best of 3), %4d pages (report: %d), %.2f ms/page, "
                        "%.3f ms/item, last item printed: %s\n",
                        itens, m.melhorMs, m.paginas, m.paginasRelatorio, m.melhorMs / m.paginas,
                        m.melhorMs / itens, m.inteiro ? "yes" : "NO");
        }
        DataModule_Library = nullptr;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "receipt_bench: %s\n", e.what());
        return 1;
    }

    const Medida &menor = medidas.first();
    const Medida &maior = medidas.last();
    const double razao = (maior.melhorMs / maior.itens) / (menor.melhorMs / menor.itens);
    bool inteiros = true;
    for (const Medida &m : std::as_const(medidas))
        inteiros = inteiros && m.inteiro && m.paginas == m.paginasRelatorio;
    // A receipt that lost items or pages is no figure of linearity.
    std::printf("goal: receipt PDF time linear in items: %.3f ms/item at %d, %.3f ms/item at %d%s "
                "-> ratio %.2f (goal <= 1.25): %s\n",
                menor.melhorMs / menor.itens, menor.itens, maior.melhorMs / maior.itens, maior.itens,
                inteiros ? "" : ", a receipt is not whole", razao,
                razao <= 1.25 && inteiros ? "met" : "NOT met");
    return 0;
}
