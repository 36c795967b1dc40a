#include "TelasFixture.h"

#include "TestDatabase.h"
#include "data/ChaveNFe.h"
#include "db/Query.h"

#include <QBuffer>
#include <QImage>

namespace {

// A small red PNG.
QByteArray logotipo()
{
    QImage imagem(8, 4, QImage::Format_RGB32);
    imagem.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    return bytes;
}

} // namespace

void TelasTest::SetUp()
{
    DataModule_Library = &dm;
    dm.Database1.open(testsupport::conninfo());
    testsupport::exec(QStringLiteral(R"(
INSERT INTO norax_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'EMPRESA UM')
  ON CONFLICT DO NOTHING;
INSERT INTO norax_mat.unidade_medida VALUES ('UN', 'UNIDADE'), ('KG', 'QUILOGRAMA')
  ON CONFLICT DO NOTHING;
INSERT INTO norax_mat.material (codigo_material, nome, codigo_unidade_medida)
  VALUES (10, 'CAIXA PAPELAO', 'UN'), (20, 'SAL GROSSO', 'KG'), (30, 'BARBANTE', 'UN')
  ON CONFLICT DO NOTHING;
INSERT INTO norax_mat.fornecedor (codigo_fornecedor, razao_social, cgc, tipo_pessoa)
  VALUES (1, 'FORNECEDOR UM', '11222333000181', 'J'), (2, 'JOSE DA SILVA', '12345678909', 'F')
  ON CONFLICT DO NOTHING;
DELETE FROM norax_mat.liberacao_confere_fisica;
DELETE FROM norax_mat.item_conferencia_fisica_oc;
DELETE FROM norax_mat.conferencia_fisica_oc;
DELETE FROM norax_mat.ordem_compra_redespacho;
DELETE FROM norax_mat.item_ordem_compra;
DELETE FROM norax_mat.ordem_compra;
INSERT INTO norax_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, codigo_empresa,
  codigo_fornecedor, data_emissao, aprovado, data_criacao, usuario_criacao, previsao_entrega)
  VALUES (2026, 1, 1, 1, '2026-12-01', 'S', '2026-12-01', 'X', '2026-12-15'),
         (2026, 2, 1, 1, '2026-12-02', 'S', '2026-12-01', 'X', '2026-12-15'),
         (2026, 3, 1, 1, '2026-12-03', 'S', '2026-12-01', 'X', '2026-12-15');
)"));
    db::Query logo(dm.Database1);
    logo.setSql(QStringLiteral("UPDATE norax_fis.empresa SET logotipo = :LOGO WHERE codigo_empresa = 1"));
    logo.paramByName(QStringLiteral("LOGO")).setBytes(logotipo());
    logo.execSql();
    dm.SetEmpresa(1);
}

void TelasTest::TearDown()
{
    dm.Database1.close();
    DataModule_Library = nullptr;
}

int TelasTest::exec(const QString &sql, const QVariantList &params)
{
    db::Query q(dm.Database1);
    q.setSql(sql);
    for (int i = 0; i < params.size(); ++i)
        q.param(i).setValue(params.at(i));
    return q.execSql();
}

QVariant TelasTest::value(const QString &sql, const QVariantList &params)
{
    db::Query q(dm.Database1);
    q.setSql(sql);
    for (int i = 0; i < params.size(); ++i)
        q.param(i).setValue(params.at(i));
    q.open();
    if (q.isEmpty() || q.field(0).isNull())
        return {};
    return q.field(0).asVariant();
}

void TelasTest::criaConferencia(int id, int numero, const QList<QPair<int, double>> &itens,
                                const QVariant &fornecedorNota)
{
    exec(QStringLiteral(
             "INSERT INTO norax_mat.conferencia_fisica_oc (id_conferencia_fisica_oc, "
             "ano_ordem_compra, numero_ordem_compra, situacao, numero_nota_entrada, serie, "
             "codigo_fornecedor_nota, chave_acesso_nfe) "
             "VALUES (:ID, 2026, :NUMERO, 'F', 4711, '1', :FORNECEDOR, :CHAVE)"),
         {double(id), double(numero), fornecedorNota.isValid() ? fornecedorNota : QVariant(QMetaType(QMetaType::Double)),
          chaveValida(4711)});
    int seq = 0;
    for (const auto &item : itens)
        exec(QStringLiteral(
                 "INSERT INTO norax_mat.item_conferencia_fisica_oc (id_item_conferencia_fisica_oc, "
                 "id_conferencia_fisica_oc, ano_ordem_compra, numero_ordem_compra, codigo_material, "
                 "quantidade_conferida, origem) VALUES (:I, :ID, 2026, :NUMERO, :M, :Q, 'A')"),
             {double(id * 100 + ++seq), double(id), double(numero), double(item.first), item.second});
}

QString TelasTest::chaveValida(int numero)
{
    const QString base = QStringLiteral("35") + QStringLiteral("2612") + QStringLiteral("11222333000181") +
                         QStringLiteral("55") + QStringLiteral("001") +
                         QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0')) +
                         QStringLiteral("100000001");
    return base + Modulo11(base, 9, false);
}
