/*
 * Gives each test an open, seeded database with company 1 current, and the helpers that write and
 * read it. The helpers work through dm.Database1, so they need SetUp to have opened it and see the
 * same session as the screens. criaConferencia builds on exec() and chaveValida() to add a
 * finished conference with its items.
 */
#include "TelasFixture.h"

#include "SeedWorld.h"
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
    // A new QImage holds undefined pixels until it is filled.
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
    // The global points into this fixture object, so TearDown has to clear it before the object
    // goes away.
    DataModule_Library = &dm;
    dm.Database1.open(testsupport::conninfo());
    testsupport::seedCompanyOne();
    testsupport::seedAwaitingOrders();
    db::Query logo(dm.Database1);
    logo.setSql(QStringLiteral("UPDATE norax_fis.empresa SET logotipo = :LOGO WHERE codigo_empresa = 1"));
    logo.paramByName(QStringLiteral("LOGO")).setBytes(logotipo());
    logo.execSql();
    // Comes last, when company 1 and its logo are already stored.
    dm.SetEmpresa(1);
}

void TelasTest::TearDown()
{
    dm.Database1.close();
    DataModule_Library = nullptr;
}

// Values are bound by position, so params must follow the order of the markers in the SQL,
// whatever their names.
int TelasTest::exec(const QString &sql, const QVariantList &params)
{
    db::Query q(dm.Database1);
    q.setSql(sql);
    for (int i = 0; i < params.size(); ++i)
        q.param(i).setValue(params.at(i));
    return q.execSql();
}

// No row and a NULL first field both give an invalid QVariant, which count() turns into 0 and
// text() into an empty string.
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
    // Without a supplier a null of type double is bound, so the column gets NULL through a
    // parameter that still has a type.
    exec(QStringLiteral(
             "INSERT INTO norax_mat.conferencia_fisica_oc (id_conferencia_fisica_oc, "
             "ano_ordem_compra, numero_ordem_compra, situacao, numero_nota_entrada, serie, "
             "codigo_fornecedor_nota, chave_acesso_nfe) "
             "VALUES (:ID, 2026, :NUMERO, 'F', 4711, '1', :FORNECEDOR, :CHAVE)"),
         {double(id), double(numero), fornecedorNota.isValid() ? fornecedorNota : QVariant(QMetaType(QMetaType::Double)),
          chaveValida(4711)});
    // Item ids are id * 100 + seq: the first item of conference 600 is 60001. They stay apart from
    // the next conference's for up to 99 items.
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
    // The parts add up to 43 digits, with the number padded to nine (4711 becomes 000004711), and
    // Modulo11 adds the 44th. A number of more than nine digits would make the key too long.
    const QString base = QStringLiteral("35") + QStringLiteral("2612") + QStringLiteral("11222333000181") +
                         QStringLiteral("55") + QStringLiteral("001") +
                         QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0')) +
                         QStringLiteral("100000001");
    return base + Modulo11(base, 9, false);
}
