// Hostile text typed into the date filters of the main screen's purchase list: the boxes keep a
// valid date whatever is typed, and the list shows the orders between the dates they show.
#include "ConferenciaFixture.h"
#include "Hostile.h"

#include "conference/TF_ConferenciaFisicaRedespacho.h"
#include "db/Dataset.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

class ListaHostil : public ConferenciaFixture, public ::testing::WithParamInterface<hostile::Valor> {
protected:
    void SetUp() override
    {
        ConferenciaFixture::SetUp();
        hostile::preparaCanario();
        // Expected three days ago, today and in five days.
        ordem(2026, 1, -3);
        ordem(2026, 2, 0);
        ordem(2026, 3, 5);
    }

    // A user types the value over the whole date in `data`, then clicks "&Localiza". Fails the
    // test unless the boxes hold valid dates and the list is the orders between them, or the
    // user was told the final date comes first.
    void busca(QDateEdit *TF_ConferenciaFisicaRedespacho::*campo)
    {
        abre();
        QDateEdit *data = tela.get()->*campo;
        buscaTodas();
        dialogs->shown.clear();
        const QString antes = hostile::estado();
        // A double click on the day in the box's text selects it, and typing replaces it (the
        // click goes to the text, as a user's does: the box itself takes a click sent to it for
        // one on its step buttons).
        QLineEdit *texto = data->findChild<QLineEdit *>();
        ASSERT_NE(texto, nullptr);
        QTest::mouseDClick(texto, Qt::LeftButton, {}, QPoint(4, texto->height() / 2));
        hostile::digita(data, GetParam());
        QTest::mouseClick(tela->B_Localiza, Qt::LeftButton);
        QApplication::processEvents();

        EXPECT_TRUE(erros->messages.isEmpty()) << erros->messages.join('\n').toStdString();
        const QDate inicial = tela->edtDataInicial->date();
        const QDate final = tela->edtDataFinal->date();
        ASSERT_TRUE(inicial.isValid() && final.isValid());
        SCOPED_TRACE((inicial.toString(Qt::ISODate) + " a " + final.toString(Qt::ISODate)).toStdString());
        if (final < inicial) {
            EXPECT_EQ(dialogs->texts(), QStringList{"Data Final deve ser maior que a Data Inicial!"});
        } else {
            EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->texts().join('\n').toStdString();
            QStringList esperadas;
            for (const auto &[numero, dias] : {std::pair{1, -3}, {2, 0}, {3, 5}}) {
                const QDate previsao = QDate::currentDate().addDays(dias);
                if (previsao >= inicial && previsao <= final)
                    esperadas << QStringLiteral("2026/%1").arg(numero);
            }
            QStringList listadas;
            const db::Dataset &q = *tela->Qr_Compras;
            for (int r = 0; r < q.recordCount(); ++r)
                listadas << q.valueAt(r, "DOCUMENTO_OC").toString();
            EXPECT_EQ(listadas, esperadas);
        }
        hostile::confereIntacto(antes, {QStringLiteral("norax.clausula_in_sessao")});
    }
};

} // namespace

TEST_P(ListaHostil, DataInicial)
{
    busca(&TF_ConferenciaFisicaRedespacho::edtDataInicial);
}

TEST_P(ListaHostil, DataFinal)
{
    busca(&TF_ConferenciaFisicaRedespacho::edtDataFinal);
}

INSTANTIATE_TEST_SUITE_P(Valores, ListaHostil, ::testing::ValuesIn(hostile::valores()), hostile::nome);
