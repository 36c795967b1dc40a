/*
 * Builds the receipt's report once and fills it again for each preview or PDF. The constructor
 * registers the band callbacks, which read Q_Recibo, the logo and the user label when a band is
 * drawn. Both ways of producing it therefore keep one order: open Q_Recibo with the caller's keys,
 * give the report its record count, prepare logo and label, then produce the pages while the
 * dataset is still open. A scope guard closes the dataset at the end. DaTela hands out one
 * instance per screen, which keeps the logo between runs.
 */
#include "conference/ReciboConferencia.h"

#include "conference/ReciboConferenciaSql.h"

#include "conference/DelegateChaveNFe.h"
#include "conference/model/SituacaoConferencia.h"
#include "data/Formatos.h"
#include "data/RotinasBanco.h"
#include "ui/framework/TF_Preview.h"

#include <QFont>
#include <QObject>
#include <QPainter>

#include <memory>

namespace Sql = ReciboConferenciaSql;

using Kind = ui::BandReport::BandKind;

namespace {

// Runs `f` when leaving the scope, also by an exception.
template <class F> struct AoSair {
    F f;
    // `f` must not throw: a destructor is noexcept by default, so an exception leaving it would
    // end the program.
    ~AoSair() { f(); }
};
template <class F> AoSair(F) -> AoSair<F>;

QFont fonte(double pontos, bool negrito = false, bool italico = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    f.setItalic(italico);
    return f;
}

// Holds a screen's receipt as the screen's child, destroyed with it.
class Portador : public QObject {
public:
    Portador(QObject &tela, db::Connection &connection) : QObject(&tela), recibo(connection)
    {
        // DaTela searches for this object name, so the two strings must stay equal.
        setObjectName(QStringLiteral("ReciboConferencia"));
    }
    ReciboConferencia recibo;
};

} // namespace

// Looks among the direct children of `tela` for the holder and creates one if none is found.
// Portador has no Q_OBJECT, so dynamic_cast is what tells it from another child with the same
// name. Once the holder exists, the `connection` argument is ignored; the first one is kept by
// reference and must outlive the receipt's use.
ReciboConferencia &ReciboConferencia::DaTela(QObject &tela, db::Connection &connection)
{
    const auto filhos = tela.findChildren<QObject *>(QStringLiteral("ReciboConferencia"),
                                                     Qt::FindDirectChildrenOnly);
    for (QObject *filho : filhos)
        if (auto *portador = dynamic_cast<Portador *>(filho))
            return portador->recibo;
    return (new Portador(tela, connection))->recibo;
}

ReciboConferencia::~ReciboConferencia() = default;

ReciboConferencia::ReciboConferencia(db::Connection &connection)
    : Q_Recibo(connection), m_connection(connection)
{
    // The release is joined as one row per order and conference (the newest), so that two
    // release rows never print an item twice.
    Q_Recibo.setSql(Sql::Recibo());
    Q_Recibo.afterOpen = [this](db::Dataset &) { Q_ReciboAfterOpen(); };
    montaRelatorio();
}

void ReciboConferencia::AbreRecibo(db::Query &query)
{
    // A receipt still open from an earlier call is closed first, so that open runs the query with
    // the new keys.
    Q_Recibo.close();
    for (const char *campo :
         {"CODIGO_EMPRESA", "ANO_ORDEM_COMPRA", "NUMERO_ORDEM_COMPRA", "ID_CONFERENCIA_FISICA_OC"})
        Q_Recibo.paramByName(QLatin1String(campo))
            .setFloat(query.fieldByName(QLatin1String(campo)).asFloat());
    Q_Recibo.open();
}

void ReciboConferencia::Q_ReciboAfterOpen() { m_chaveComMascara = true; }

void ReciboConferencia::ppReciboBeforePrint()
{
    if (ppImage1.Visible && ppImage1.Tag == 0) {
        // The tag is set before the read, so a read that throws is not tried again on the next
        // run.
        ppImage1.Tag = 1;
        ++m_leiturasLogotipo;
        ppImage1.Picture = LogotipoEmpresa(m_connection); // a missing logo leaves it empty
    }
    ppNomeUsuario = tr("Usuário: %1").arg(UsuarioAtual(m_connection));
}

void ReciboConferencia::VisualizaRecibo(db::Query &query)
{
    // Declared before the open and before the preview, so it also covers a failing open and, as
    // locals are destroyed in reverse order, closes Q_Recibo only after the preview is gone.
    AoSair fechaRecibo{[this] { Q_Recibo.close(); }};
    AbreRecibo(query);
    ppRecibo.setRecordCount(Q_Recibo.recordCount());
    ppReciboBeforePrint();
    // The window is released when the preview closes or fails.
    auto preview = std::make_unique<ui::TF_Preview>();
    preview->Execute(ppRecibo);
}

void ReciboConferencia::SalvarPDF(db::Query &query, const QString &fileName)
{
    AoSair fechaRecibo{[this] { Q_Recibo.close(); }};
    AbreRecibo(query);
    ppRecibo.setRecordCount(Q_Recibo.recordCount());
    ppReciboBeforePrint();
    ppRecibo.savePdf(fileName);
}

QString ReciboConferencia::valorCabecalho(const QString &campo) const
{
    // Row 0 exists only in an open receipt with rows; otherwise the header prints its labels with
    // blank values.
    if (!Q_Recibo.isActive() || Q_Recibo.isEmpty())
        return {};
    const QVariant valor = Q_Recibo.valueAt(0, campo);
    if (valor.isNull() || !valor.isValid())
        return {};
    // Dates are formatted here. Other types take the dataset's own text from stringAt, with
    // QVariant's text as the fallback when the column name is not found.
    if (valor.typeId() == QMetaType::QDateTime)
        return DataParaTexto(valor.toDateTime().date());
    if (valor.typeId() == QMetaType::QDate)
        return DataParaTexto(valor.toDate());
    const int coluna = Q_Recibo.fieldNames().indexOf(campo.toUpper());
    return coluna >= 0 ? Q_Recibo.stringAt(0, coluna) : valor.toString();
}

void ReciboConferencia::montaRelatorio()
{
    ppRecibo.setPageSize(QPageSize(QPageSize::Letter));
    ppRecibo.setMargins(QMarginsF(Margem, Margem, Margem, Margem));
    // Letter is 215.9 mm wide, and two margins of 6.35 mm leave about 203.2 mm.
    const double largura = ppRecibo.pageSizeMm().width() - 2 * Margem;

    ppRecibo.setBand(Kind::Title, 32, [this, largura](const ui::BandReport::Context &c) {
        c.text(0, 0, largura, 8, tr("Recibo Conferência Física Suprimentos"),
               fonte(14, true), Qt::AlignHCenter | Qt::AlignVCenter);
        c.rule(9);
        if (ppImage1.Visible && !ppImage1.Picture.isNull())
            c.painter->drawImage(c.area((largura - 60) / 2, 11, 60, 20), ppImage1.Picture);
    });

    ppRecibo.setBand(Kind::PageHeader, 40, [this, largura](const ui::BandReport::Context &c) {
        const QFont rotulo = fonte(8, true, true);
        const QFont valor = fonte(8, false, true);
        QString chave = valorCabecalho(QStringLiteral("CHAVE_ACESSO_NFE"));
        if (m_chaveComMascara)
            chave = SituacaoConferencia::FormataChaveNFe(chave);
        // Short values share a row; names and the key take the whole width.
        auto par = [&](double x, double larguraValor, double y, const QString &r, const QString &v) {
            // The label takes 33 mm and the value starts right after it. In a row of three, the
            // first pair ends at 0 + 33 + 42 = 75 mm, the second at 76 + 33 + 38 = 147, and the
            // third gets largura - 181, about 22.2 mm, which ends it at the right margin.
            c.text(x, y, 33, 4.5, r, rotulo);
            c.text(x + 33, y, larguraValor, 4.5, v, valor);
        };
        const double cheia = largura - 33;
        par(0, 42, 1, tr("Emissão"), valorCabecalho(QStringLiteral("DATA_EMISSAO")));
        par(76, 38, 1, tr("Previsão Entrega"),
            valorCabecalho(QStringLiteral("PREVISAO_ENTREGA")));
        par(148, largura - 181, 1, tr("Ordem Compra"),
            valorCabecalho(QStringLiteral("ORDEM_COMPRA_RECIBO")));
        par(0, cheia, 5.5, tr("Destino"), valorCabecalho(QStringLiteral("P_EMPRESA")));
        par(0, cheia, 10, tr("Fornecedor Compra"),
            valorCabecalho(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")));
        par(0, cheia, 14.5, tr("Fornecedor Nota"),
            valorCabecalho(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR_NOTA")));
        par(0, cheia, 19, tr("Chave Acesso NFe"), chave);
        par(0, 42, 23.5, tr("Documento"),
            valorCabecalho(QStringLiteral("NUMERO_NOTA_ENTRADA")));
        par(76, 38, 23.5, tr("Série"), valorCabecalho(QStringLiteral("SERIE")));
        par(148, largura - 181, 23.5, tr("Placa Veículo"),
            valorCabecalho(QStringLiteral("PLACA_VEICULO")));
        c.rule(29);
        const QFont titulo = fonte(9, true);
        // The Detail band repeats these x positions and widths; change both together, or the
        // titles no longer stand over their columns.
        c.text(0, 31, 25, 6, tr("Código"), titulo, Qt::AlignRight | Qt::AlignVCenter);
        c.text(30, 31, 110, 6, tr("Material"), titulo);
        c.text(142, 31, 20, 6, tr("Unidade"), titulo);
        c.text(largura - 42, 31, 42, 6, tr("Quantidade Conferida"), titulo,
               Qt::AlignRight | Qt::AlignVCenter);
        c.rule(38);
    });

    ppRecibo.setBand(Kind::Detail, 5, [this, largura](const ui::BandReport::Context &c) {
        const QFont f = fonte(9);
        auto campo = [&](const char *nome) {
            // c.record is the row in Q_Recibo. A column that the query does not return prints as
            // empty text.
            const int coluna = Q_Recibo.fieldNames().indexOf(QLatin1String(nome));
            return coluna >= 0 ? Q_Recibo.stringAt(c.record, coluna) : QString();
        };
        c.text(0, 0, 25, 5, campo("CODIGO_MATERIAL"), f, Qt::AlignRight | Qt::AlignVCenter);
        c.text(30, 0, 110, 5, campo("NOME_MATERIAL"), f);
        c.text(142, 0, 20, 5, campo("CODIGO_UNIDADE_MEDIDA"), f);
        c.text(largura - 42, 0, 42, 5, campo("QUANTIDADE_CONFERIDA"), f,
               Qt::AlignRight | Qt::AlignVCenter);
    });

    ppRecibo.setBand(Kind::PageFooter, 10, [this, largura](const ui::BandReport::Context &c) {
        const QFont f = fonte(8);
        c.rule(1);
        c.text(0, 2, 50, 5, QStringLiteral("CORVANTA - Software"), f); // the product's name, in every language
        c.text(52, 2, 55, 5,
               tr("Emissão: %1").arg(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"))), f);
        c.text(110, 2, 60, 5, ppNomeUsuario, f);
        c.text(largura - 30, 2, 30, 5, tr("Pag.: %1").arg(c.page), f,
               Qt::AlignRight | Qt::AlignVCenter);
    });

    ppRecibo.setBand(Kind::Summary, 30, [largura](const ui::BandReport::Context &c) {
        const QFont f = fonte(9);
        const double linha = 70;
        QPen pen(Qt::black);
        pen.setWidthF(c.mmY(0.3));
        c.painter->save();
        c.painter->setPen(pen);
        // The painter is used directly here, so millimetres are converted and added to the band's
        // corner, while c.text takes millimetres within the band. The left line runs from 15 to 85
        // mm, the right one from about 118.2 to 188.2.
        const double y = c.rect.top() + c.mmY(20);
        const double esquerda = c.rect.left() + c.mmX(15);
        const double direita = c.rect.left() + c.mmX(largura - 15 - linha);
        c.painter->drawLine(QPointF(esquerda, y), QPointF(esquerda + c.mmX(linha), y));
        c.painter->drawLine(QPointF(direita, y), QPointF(direita + c.mmX(linha), y));
        c.painter->restore();
        c.text(15, 21, linha, 5, tr("Portaria"), f, Qt::AlignHCenter | Qt::AlignVCenter);
        c.text(largura - 15 - linha, 21, linha, 5, tr("Almoxarifado"), f,
               Qt::AlignHCenter | Qt::AlignVCenter);
    });
}
