// Every window of the module in Portuguese, Spanish and English, opened as a user opens it, at
// the default font: each button's caption and each grid column's and band's caption fits in the
// width it is given and in the part of it the window shows. The texts are measured with the
// widget's own font metrics, the accelerator marks left out and the style's margins added, so the
// check holds for whatever the translation files say. Each text that does not fit is reported
// with its window, its width and the width it needs.
#include "ComprasDetalheFixture.h"
#include "IdiomaConferencia.h"

#include "conference/TF_ConferenciaFisicaRedespachoComprasDetalhe.h"
#include "conference/TF_ConferenciaFisicaRedespachoImprimeEtiqueta.h"
#include "db/Dataset.h"
#include "ui/framework/BandedGrid.h"
#include "ui/framework/BandedHeader.h"
#include "ui/framework/QtDialogs.h"
#include "ui/framework/TF_Erro.h"
#include "ui/framework/TF_PesquisaGlobal2.h"
#include "ui/framework/TF_PesquisaGlobal5.h"
#include "ui/framework/TF_ProcessarContabilizacaoInconsistencia.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTest>
#include <QToolButton>

#include <stdexcept>

namespace {

// A caption as it is drawn: without its accelerator marks ("&&" draws one "&").
QString semAtalho(QString texto)
{
    texto.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    texto.remove(u'&');
    texto.replace(u'\x01', u'&');
    return texto;
}

// The width of `w` the window shows: its rectangle cut by every parent's up to the window.
int larguraVisivel(const QWidget &w, const QWidget &janela)
{
    QRect r = w.rect();
    for (const QWidget *p = &w; p != &janela && p->parentWidget(); p = p->parentWidget()) {
        r.translate(p->pos());
        r &= p->parentWidget()->rect();
    }
    return std::max(0, r.width());
}

// What a button's caption needs beyond the text: the style's margins for its kind.
int margensDoBotao(const QAbstractButton &b)
{
    QStyle *estilo = b.style();
    if (auto *ferramenta = qobject_cast<const QToolButton *>(&b)) {
        QStyleOptionToolButton opcao;
        opcao.initFrom(ferramenta);
        opcao.toolButtonStyle = Qt::ToolButtonTextOnly;
        opcao.features = QStyleOptionToolButton::None;
        return estilo->sizeFromContents(QStyle::CT_ToolButton, &opcao, QSize(0, 0), &b).width();
    }
    if (qobject_cast<const QCheckBox *>(&b))
        return estilo->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &b) +
               estilo->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &b);
    if (qobject_cast<const QRadioButton *>(&b))
        return estilo->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &b) +
               estilo->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, &b);
    return estilo->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &b) +
           2 * estilo->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &b);
}

class LargurasIdioma : public ComprasDetalheFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        ComprasDetalheFixture::SetUp();
        TelasConferencia telas = telasConferencia();
        telas.Recibo = anteriores.Recibo;
        installTelasConferencia(telas);
        TF_ConferenciaFisicaRedespachoImprimeEtiqueta::instalar();
    }

    void cortado(const QString &janela, const QString &texto, int tem, int precisa)
    {
        const QString linha = QStringLiteral("%1: \"%2\" has %3 px, needs %4").arg(janela, texto).arg(tem).arg(precisa);
        if (!cortados.contains(linha))
            cortados << linha;
    }

    // Measures every caption of a shown window.
    void mede(QWidget &janela)
    {
        QApplication::processEvents();
        const QString nome = QString::fromLatin1(janela.metaObject()->className()).section(QStringLiteral("::"), -1);
        vistas << nome;
        for (QAbstractButton *b : janela.findChildren<QAbstractButton *>()) {
            const QString texto = semAtalho(b->text());
            if (!b->isVisibleTo(&janela) || texto.trimmed().isEmpty())
                continue;
            const int precisa = b->fontMetrics().horizontalAdvance(texto) + margensDoBotao(*b);
            const int tem = std::min(b->width(), larguraVisivel(*b, janela));
            if (tem < precisa)
                cortado(nome + u' ' + b->objectName(), texto, tem, precisa);
        }
        for (QHeaderView *h : janela.findChildren<QHeaderView *>()) {
            if (!h->isVisibleTo(&janela) || h->orientation() != Qt::Horizontal || !h->model())
                continue;
            const int margem = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            const QString grade = nome + u' ' + (h->parentWidget() ? h->parentWidget()->objectName() : QString());
            auto *bandas = qobject_cast<ui::BandedHeader *>(h);
            for (int c = 0; c < h->count(); ++c) {
                if (h->isSectionHidden(c))
                    continue;
                const QString texto = bandas ? bandas->columnCaption(c)
                                             : h->model()->headerData(c, Qt::Horizontal).toString();
                if (texto.isEmpty())
                    continue;
                const int precisa = h->fontMetrics().horizontalAdvance(texto) + margem;
                if (h->sectionSize(c) < precisa)
                    cortado(grade + QStringLiteral(" column %1").arg(c), texto, h->sectionSize(c), precisa);
            }
            if (!bandas)
                continue;
            for (int b = 0; b < bandas->bandCount(); ++b) {
                const QString texto = bandas->bandCaption(b);
                const int precisa = h->fontMetrics().horizontalAdvance(texto) + margem;
                for (const QRect &r : bandas->bandRects(b))
                    if (!texto.isEmpty() && r.width() < precisa)
                        cortado(grade + QStringLiteral(" band %1").arg(b), texto, r.width(), precisa);
            }
        }
    }
    // The next modal window is measured, then `acao` acts on it.
    void aoAbrir(std::function<int(QDialog &)> acao = {})
    {
        modal->then([this, acao](QDialog &d) {
            mede(d);
            return acao ? acao(d) : int(QDialog::Rejected);
        });
    }

    void posicionaCompra(int numero)
    {
        principal->PgC_Suprimentos->setCurrentIndex(0);
        for (QCheckBox *c : {principal->CkB_AguardandoCompra, principal->CkB_LiberadoCompra,
                             principal->CkB_ConferenciaFisicaCompra, principal->CkB_ConferidoCompra,
                             principal->CkB_ConcluidoCompra})
            c->setChecked(true);
        principal->B_Localiza->click();
        clica(*principal->Grid_Compras, *principal->Qr_Compras, numero);
    }
    // A user's click on a cell of the order's row.
    static void clica(ui::BandedGrid &grid, db::Dataset &lista, int numero,
                      const QString &campo = QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"))
    {
        int linha = -1;
        for (int r = 0; r < lista.recordCount() && linha < 0; ++r)
            if (lista.valueAt(r, QStringLiteral("NUMERO_ORDEM_COMPRA")).toInt() == numero)
                linha = r;
        ASSERT_GE(linha, 0) << "order " << numero << " is not listed";
        const QModelIndex celula = grid.model()->index(linha, grid.columnOf(campo));
        grid.scrollTo(celula);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(celula).center());
        QApplication::processEvents();
    }

    QStringList vistas;
    QStringList cortados;
};

TEST_P(LargurasIdioma, EveryButtonAndColumnCaptionFitsItsWidth)
{
    // Orders of company 7: 1 awaiting arrival, 2 being counted with its invoice, 3 counted,
    // 4 a redispatch awaiting its count.
    ordem(1);
    conferenciaLiberada(2, true);
    ordem(3);
    ASSERT_GT(conferencia(3, QStringLiteral("F")), 0);
    ordem(4, 1, QStringLiteral("P"));
    testsupport::exec(QStringLiteral("SELECT norax_mat.gera_ordem_compra_redespacho(%1, 4)").arg(Ano));

    idioma::Sessao sessao;
    sessao.muda(GetParam());

    // The main screen, open since before the change, on both tabs.
    posicionaCompra(1);
    mede(*principal);
    principal->PgC_Suprimentos->setCurrentIndex(1);
    mede(*principal);
    principal->PgC_Suprimentos->setCurrentIndex(0);

    // The arrival of order 1, the count of order 2 with both of its searches, the receipt and
    // the labels of order 3, the count of redispatch 4.
    posicionaCompra(1);
    clica(*principal->Grid_Compras, *principal->Qr_Compras, 1, QStringLiteral("SELECIONADO"));
    aoAbrir();
    principal->B_Liberar->click();
    posicionaCompra(2);
    aoAbrir([](QDialog &d) {
        if (auto *detalhe = qobject_cast<TF_ConferenciaFisicaRedespachoComprasDetalhe *>(&d)) {
            detalhe->LocalizarMaterialClick();
            detalhe->LocalizarUnidadeClick();
        }
        return int(QDialog::Rejected);
    });
    aoAbrir();
    aoAbrir();
    principal->B_Conferir->click();
    posicionaCompra(3);
    aoAbrir();
    principal->B_Recibo->click();
    posicionaCompra(3);
    aoAbrir();
    principal->B_ImprimirEtiqueta->click();
    principal->PgC_Suprimentos->setCurrentIndex(1);
    principal->CkB_Aguardando->setChecked(true);
    principal->B_Localiza->click();
    clica(*principal->Grid_Redespacho, *principal->Q_Redespacho, 4);
    aoAbrir();
    principal->B_Conferir->click();
    principal->PgC_Suprimentos->setCurrentIndex(0);

    // The message boxes and the operator's message.
    ui::QtDialogs caixas;
    for (int i = 0; i < 4; ++i)
        aoAbrir([](QDialog &d) {
            auto *caixa = qobject_cast<QMessageBox *>(&d);
            return caixa && caixa->button(QMessageBox::Yes) ? int(QMessageBox::Yes) : int(QMessageBox::Ok);
        });
    caixas.warning(QStringLiteral("-"));
    caixas.question(QStringLiteral("-"));
    caixas.standardMessage(QStringLiteral("-"), 14, false);
    caixas.information(QStringLiteral("-"));
    {
        ui::TF_Erro erro(&dm.Database1);
        aoAbrir();
        erro.Translate(nullptr, std::runtime_error("ERROR: 23505: duplicate key value violates unique constraint"));
    }
    {
        ui::TF_ProcessarContabilizacaoInconsistencia inconsistencias(dm.Database1);
        inconsistencias.show();
        mede(inconsistencias);
    }
    {
        QVariant escolhido;
        ui::TF_PesquisaGlobal2 pesquisa2(&dm.Database1);
        aoAbrir();
        pesquisa2.Open(QStringLiteral("SELECT codigo_material, nome FROM norax_mat.material"), 1, escolhido);
        ui::TF_PesquisaGlobal5 pesquisa5(&dm.Database1);
        aoAbrir();
        pesquisa5.Open(QStringLiteral("SELECT codigo_material, nome FROM norax_mat.material"), 1, escolhido);
    }

    const QStringList esperadas{
        "TF_ConferenciaFisicaRedespacho", "TF_ConferenciaFisicaRedespachoLiberar",
        "TF_ConferenciaFisicaRedespachoComprasDetalhe", "TF_PesquisaGlobal5Report",
        "TF_Preview", "TF_ConferenciaFisicaRedespachoImprimeEtiqueta",
        "TF_ConferenciaFisicaRedespachoDetalhe", "QMessageBox", "TF_MensagemPadrao", "TF_Erro",
        "TF_ProcessarContabilizacaoInconsistencia", "TF_PesquisaGlobal2", "TF_PesquisaGlobal5"};
    for (const QString &classe : esperadas)
        EXPECT_TRUE(vistas.contains(classe)) << "the window " << classe.toStdString() << " was not shown";
    EXPECT_EQ(modal->pending(), 0) << "windows awaited did not open";

    EXPECT_TRUE(cortados.isEmpty()) << cortados.size() << " caption(s) cut off:\n"
                                    << cortados.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Idiomas, LargurasIdioma, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int> &idioma) {
                             return std::string(idioma.param == 1   ? "Portugues"
                                                : idioma.param == 2 ? "Espanhol"
                                                                    : "Ingles");
                         });

} // namespace
