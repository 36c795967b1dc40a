// Every window of the module in Spanish and in English, opened as a user opens it with the real
// screens and data: no text a user reads there (titles, labels, buttons, check boxes, group and
// tab captions, tool tips, menus, grid and band headers, the messages given) may still be one of
// the module's Portuguese texts. Each text left in Portuguese is reported with its window.
#include "ComprasDetalheFixture.h"
#include "IdiomaConferencia.h"

#include "conference/TF_ConferenciaFisicaRedespachoComprasDetalhe.h"
#include "conference/TF_ConferenciaFisicaRedespachoImprimeEtiqueta.h"
#include "db/Dataset.h"
#include "db/DatasetModel.h"
#include "ui/framework/BandedGrid.h"
#include "ui/framework/BandedHeader.h"
#include "ui/framework/QtDialogs.h"
#include "ui/framework/TF_Erro.h"
#include "ui/framework/TF_PesquisaGlobal2.h"
#include "ui/framework/TF_PesquisaGlobal5.h"
#include "ui/framework/TF_ProcessarContabilizacaoInconsistencia.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <stdexcept>

namespace {

// A caption as it reads without its accelerator marks ("&&" is a plain "&").
QString semAtalho(QString texto)
{
    texto.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    texto.remove(u'&');
    texto.replace(u'\x01', u'&');
    return texto.trimmed();
}

// The module's Portuguese texts that read otherwise in the language (those still untranslated
// count too): whole texts, and the texts with %1 parts as patterns of any parts.
struct FontesPortuguesas {
    QSet<QString> textos;
    QList<QRegularExpression> modelos;

    explicit FontesPortuguesas(int numero)
    {
        for (const idioma::Traducao &t : idioma::traducoes(numero))
            if (semAtalho(t.traducao) != semAtalho(t.origem))
                acrescenta(semAtalho(t.origem));
    }

    void acrescenta(const QString &origem)
    {
        static const QRegularExpression parte(QStringLiteral("%L?\\d+"));
        if (!origem.contains(parte)) {
            textos << origem;
            return;
        }
        // Too little of its own to tell a text apart ("%1", "%1: %2"): left out.
        QString fixo = origem;
        fixo.remove(parte);
        if (fixo.count(QRegularExpression(QStringLiteral("\\w"))) < 4)
            return;
        QString padrao;
        qsizetype desde = 0;
        for (auto it = parte.globalMatch(origem); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            padrao += QRegularExpression::escape(origem.mid(desde, m.capturedStart() - desde)) +
                      QStringLiteral(".*");
            desde = m.capturedEnd();
        }
        padrao += QRegularExpression::escape(origem.mid(desde));
        modelos << QRegularExpression(QRegularExpression::anchoredPattern(padrao),
                                      QRegularExpression::DotMatchesEverythingOption);
    }

    bool contem(const QString &texto) const
    {
        const QString t = semAtalho(texto);
        if (t.isEmpty())
            return false;
        if (textos.contains(t))
            return true;
        for (const QRegularExpression &m : modelos)
            if (m.match(t).hasMatch())
                return true;
        return false;
    }
};

// Every text a user reads on a window: those of the other language tests, and the column
// captions of plain headers, the items of lists to choose from, the hints of empty edits and the
// entries of its menus.
QStringList textosDaJanela(QWidget &janela)
{
    QStringList textos = idioma::textosVisiveis(janela);
    for (QWidget *w : janela.findChildren<QWidget *>()) {
        auto *cabecalho = qobject_cast<QHeaderView *>(w);
        if (cabecalho && !qobject_cast<ui::BandedHeader *>(w) && cabecalho->model() &&
            cabecalho->orientation() == Qt::Horizontal)
            for (int c = 0; c < cabecalho->count(); ++c)
                textos << cabecalho->model()->headerData(c, Qt::Horizontal).toString();
        if (auto *lista = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < lista->count(); ++i)
                textos << lista->itemText(i);
        if (auto *edicao = qobject_cast<QLineEdit *>(w))
            textos << edicao->placeholderText();
    }
    for (QAction *acao : janela.findChildren<QAction *>())
        textos << acao->text() << acao->toolTip();
    if (auto *caixa = qobject_cast<QMessageBox *>(&janela))
        textos << caixa->text();
    textos.removeAll(QString());
    return textos;
}

class TodasAsTelas : public ComprasDetalheFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        ComprasDetalheFixture::SetUp();
        // The module's receipt and label screens, as the module installs them.
        TelasConferencia telas = telasConferencia();
        telas.Recibo = anteriores.Recibo;
        installTelasConferencia(telas);
        TF_ConferenciaFisicaRedespachoImprimeEtiqueta::instalar();
    }

    // The texts of a window under its name, when it is shown.
    void anota(QWidget &janela)
    {
        QApplication::processEvents();
        const QString nome = QStringLiteral("%1 \"%2\"").arg(QLatin1String(janela.metaObject()->className()),
                                                              janela.windowTitle());
        vistas << QString::fromLatin1(janela.metaObject()->className()).section(QStringLiteral("::"), -1);
        for (const QString &texto : textosDaJanela(janela))
            textos.append({nome, texto});
    }
    // The next modal window: its texts are noted, then `acao` acts on it.
    void aoAbrir(std::function<int(QDialog &)> acao = {})
    {
        modal->then([this, acao](QDialog &d) {
            anota(d);
            return acao ? acao(d) : int(QDialog::Rejected);
        });
    }

    // The purchase list with every situation, the order's row current.
    void posicionaCompra(int numero)
    {
        principal->PgC_Suprimentos->setCurrentIndex(0);
        for (QCheckBox *c : {principal->CkB_AguardandoCompra, principal->CkB_LiberadoCompra,
                             principal->CkB_ConferenciaFisicaCompra, principal->CkB_ConferidoCompra,
                             principal->CkB_ConcluidoCompra})
            c->setChecked(true);
        principal->B_Localiza->click();
        clica(*principal->Grid_Compras, *principal->Qr_Compras, numero, QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"));
    }
    // A user's click on a cell of the order's row.
    static void clica(ui::BandedGrid &grid, db::Dataset &lista, int numero, const QString &campo)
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

    QStringList vistas;                     // class names of the windows seen
    QList<QPair<QString, QString>> textos;  // window, text
};

TEST_P(TodasAsTelas, NoWindowShowsAPortugueseTextOfTheModule)
{
    const int numero = GetParam();
    const FontesPortuguesas fontes(numero);
    ASSERT_GT(fontes.textos.size(), 100) << "the translations file was read";

    // Orders of company 7: 1 awaiting arrival, 2 being checked in with its invoice, 3 checked in,
    // 4 a redispatch awaiting its count.
    ordem(1);
    conferenciaLiberada(2, true);
    ordem(3);
    const int conferida = conferencia(3, QStringLiteral("F"));
    ASSERT_GT(conferida, 0);
    ordem(4, 1, QStringLiteral("P"));
    testsupport::exec(QStringLiteral("SELECT norax_mat.gera_ordem_compra_redespacho(%1, 4)").arg(Ano));

    idioma::Sessao sessao;
    sessao.muda(numero);

    // The main screen, open since before the change, on both tabs.
    posicionaCompra(1);
    anota(*principal);
    principal->PgC_Suprimentos->setCurrentIndex(1);
    anota(*principal);
    principal->PgC_Suprimentos->setCurrentIndex(0);

    // A tick on an order of another situation than the ticked one is refused with a message.
    clica(*principal->Grid_Compras, *principal->Qr_Compras, 1, QStringLiteral("SELECIONADO"));
    clica(*principal->Grid_Compras, *principal->Qr_Compras, 3, QStringLiteral("SELECIONADO"));

    // The release of the awaited order, confirmed without the plate.
    dialogs->answer(true);
    posicionaCompra(1);
    clica(*principal->Grid_Compras, *principal->Qr_Compras, 1, QStringLiteral("SELECIONADO"));
    aoAbrir([](QDialog &d) {
        if (auto *b = d.findChild<QToolButton *>(QStringLiteral("B_Liberar")))
            b->click();
        return int(QDialog::Rejected);
    });
    principal->B_Liberar->click();

    // The check-in of order 2 and both of its searches.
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

    // The receipt and the labels of the checked-in order 3.
    posicionaCompra(3);
    aoAbrir();
    principal->B_Recibo->click();
    posicionaCompra(3);
    aoAbrir();
    principal->B_ImprimirEtiqueta->click();

    // The count of redispatch 4.
    principal->PgC_Suprimentos->setCurrentIndex(1);
    principal->CkB_Aguardando->setChecked(true);
    principal->B_Localiza->click();
    clica(*principal->Grid_Redespacho, *principal->Q_Redespacho, 4, QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"));
    aoAbrir();
    principal->B_Conferir->click();
    principal->PgC_Suprimentos->setCurrentIndex(0);

    // The message boxes of every kind and the operator's message, showing a message of the module.
    const QStringList mensagens = dialogs->texts();
    ASSERT_FALSE(mensagens.isEmpty()) << "the screens gave no message";
    ui::QtDialogs caixas;
    for (int i = 0; i < 5; ++i)
        aoAbrir([](QDialog &d) {
            auto *caixa = qobject_cast<QMessageBox *>(&d);
            return caixa && caixa->button(QMessageBox::Yes) ? int(QMessageBox::Yes) : int(QMessageBox::Ok);
        });
    caixas.warning(mensagens.first());
    caixas.information(mensagens.first());
    caixas.error(mensagens.first());
    caixas.question(mensagens.first());
    caixas.standardMessage(mensagens.first(), 14, false);

    // The error dialog, with a message that the database makes of an error.
    {
        ui::TF_Erro erro(&dm.Database1);
        aoAbrir();
        erro.Translate(nullptr, std::runtime_error("ERROR: 23505: duplicate key value violates unique constraint"));
    }
    // The list of accounting inconsistencies that errors of the online accounting open.
    {
        ui::TF_ProcessarContabilizacaoInconsistencia inconsistencias(dm.Database1);
        inconsistencias.show();
        anota(inconsistencias);
    }
    // The older search dialogs of the family.
    {
        QVariant escolhido;
        ui::TF_PesquisaGlobal2 pesquisa2(&dm.Database1);
        aoAbrir();
        pesquisa2.Open(QStringLiteral("SELECT codigo_material, nome FROM norax_mat.material"),
                       1, escolhido);
        ui::TF_PesquisaGlobal5 pesquisa5(&dm.Database1);
        aoAbrir();
        pesquisa5.Open(QStringLiteral("SELECT codigo_material, nome FROM norax_mat.material"),
                       1, escolhido);
    }

    // The messages the screens gave on the way.
    for (const auto &m : std::as_const(dialogs->shown))
        textos.append({QStringLiteral("mensagem (%1)").arg(QLatin1String(uitest::kindName(m.kind))), m.text});

    const QStringList esperadas{
        "TF_ConferenciaFisicaRedespacho", "TF_ConferenciaFisicaRedespachoLiberar",
        "TF_ConferenciaFisicaRedespachoComprasDetalhe", "TF_PesquisaGlobal5Report",
        "TF_Preview", "TF_ConferenciaFisicaRedespachoImprimeEtiqueta",
        "TF_ConferenciaFisicaRedespachoDetalhe", "QMessageBox", "TF_MensagemPadrao", "TF_Erro",
        "TF_ProcessarContabilizacaoInconsistencia", "TF_PesquisaGlobal2", "TF_PesquisaGlobal5"};
    for (const QString &classe : esperadas)
        EXPECT_TRUE(vistas.contains(classe)) << "the window " << classe.toStdString() << " was not shown";
    EXPECT_EQ(modal->pending(), 0) << "windows awaited did not open";
    EXPECT_TRUE(erros->messages.isEmpty()) << erros->messages.join('\n').toStdString();

    QStringList emPortugues;
    for (const auto &[janela, texto] : std::as_const(textos)) {
        const QString linha = janela + QStringLiteral(": ") + texto;
        if (fontes.contem(texto) && !emPortugues.contains(linha))
            emPortugues << linha;
    }
    EXPECT_TRUE(emPortugues.isEmpty()) << emPortugues.size() << " texts still in Portuguese:\n"
                                       << emPortugues.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Idiomas, TodasAsTelas, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int> &idioma) {
                             return std::string(idioma.param == 2 ? "Espanhol" : "Ingles");
                         });

} // namespace
