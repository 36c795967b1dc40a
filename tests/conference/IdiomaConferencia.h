#pragma once

// What the language tests of the conference screens share: the session's language, the texts a
// user reads on a window, and which of them are the screens' own Portuguese texts.
#include "data/LangDispatcher.h"
#include "ui/framework/BandedHeader.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QTabBar>
#include <QWidget>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace idioma {

// The session's language for a test's length; Portuguese again at its end, also when the test
// fails halfway.
class Sessao {
public:
    void muda(int numero)
    {
        m_idioma.setActiveLanguage(numero);
        QCoreApplication::processEvents(); // the windows get their LanguageChange
    }
    ~Sessao() { muda(1); }

private:
    LangDispatcher m_idioma;
};

// Every text a user reads on a window, in a stable order: title, labels, buttons, group and
// tab captions, tool tips, grid column captions and the bands that have columns.
inline QStringList textosVisiveis(QWidget &janela)
{
    QStringList textos{janela.windowTitle()};
    for (QWidget *w : janela.findChildren<QWidget *>()) {
        textos << w->toolTip();
        if (auto *rotulo = qobject_cast<QLabel *>(w))
            textos << rotulo->text();
        if (auto *botao = qobject_cast<QAbstractButton *>(w))
            textos << botao->text();
        if (auto *grupo = qobject_cast<QGroupBox *>(w))
            textos << grupo->title();
        if (auto *abas = qobject_cast<QTabBar *>(w))
            for (int i = 0; i < abas->count(); ++i)
                textos << abas->tabText(i);
        if (auto *cabecalho = qobject_cast<ui::BandedHeader *>(w)) {
            QSet<int> bandas;
            for (int c = 0; c < cabecalho->count(); ++c) {
                textos << cabecalho->columnCaption(c);
                bandas << cabecalho->columnBand(c);
            }
            for (int b = 0; b < cabecalho->bandCount(); ++b)
                if (bandas.contains(b))
                    textos << cabecalho->bandCaption(b);
        }
    }
    textos.removeAll(QString());
    return textos;
}

// One message of the committed translations: its context, the Portuguese source and its
// translation (empty while untranslated).
struct Traducao {
    QString contexto;
    QString origem;
    QString traducao;
};

// Every message of the committed translations into `numero` (2 Spanish, 3 English), in the
// file's order; none when the file cannot be read.
inline QList<Traducao> traducoes(int numero)
{
    QList<Traducao> lidas;
    QFile arquivo(QStringLiteral(CONFERENCIA_TRANSLATIONS "/conferencia_%1.ts")
                      .arg(QLatin1String(numero == 2 ? "es" : "en")));
    if (!arquivo.open(QIODevice::ReadOnly))
        return lidas;
    QXmlStreamReader xml(&arquivo);
    QString contexto, origem;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"name")
            contexto = xml.readElementText();
        else if (xml.name() == u"source")
            origem = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (xml.name() == u"translation")
            lidas.append({contexto, origem, xml.readElementText(QXmlStreamReader::IncludeChildElements)});
    }
    return lidas;
}

// The Portuguese source texts of these contexts whose translation into `numero` reads
// differently (a word spelled alike in both languages cannot tell them apart).
inline QSet<QString> textosPortugueses(int numero, const QStringList &contextos)
{
    QSet<QString> textos;
    for (const Traducao &t : traducoes(numero))
        if (contextos.contains(t.contexto) && !t.traducao.isEmpty() && t.traducao != t.origem)
            textos << t.origem;
    return textos;
}

// Fails the test for every text on the window that is still one of `fontes`, the Portuguese
// texts the language reads otherwise.
inline void esperaSemPortugues(QWidget &janela, const QSet<QString> &fontes)
{
    for (const QString &texto : textosVisiveis(janela))
        EXPECT_FALSE(fontes.contains(texto)) << "still in Portuguese: " << texto.toStdString();
}

// The contexts of the main screen, the release and the redispatch count.
inline const QStringList Contextos{
    QStringLiteral("SituacaoConferencia"), QStringLiteral("TF_ConferenciaFisicaRedespacho"),
    QStringLiteral("TF_ConferenciaFisicaRedespachoLiberar"),
    QStringLiteral("TF_ConferenciaFisicaRedespachoDetalhe"), QStringLiteral("TelasConferencia")};

} // namespace idioma
