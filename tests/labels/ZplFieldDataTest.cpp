// Values filled into ZPL templates are field data: the preview, which reads ZPL as the printer
// does, prints their characters and meets none of their commands.
#include "labels/TParametrosEtiquetaList.h"
#include "labels/ZplFieldData.h"
#include "labels/ZplRenderer.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

QString preenche(const QString &modelo, const QString &valor)
{
    bool unicode = false;
    return TParametrosEtiquetaList::PreencherModelo(
        modelo, {{QStringLiteral("NOME"), valor}, {QStringLiteral("HEX"), valor}}, unicode);
}

} // namespace

TEST(ZplFieldData, ValuesPrintTheirCharactersAndRunNoCommand)
{
    const QString texto = QStringLiteral("^XA^FO10,10^A0N,30,30");
    const struct Caso {
        const char *nome;
        QString modelo;
        QString valor;
        QString impresso;
    } casos[] = {
        {"reset and a new label", texto + "^FD<<NOME>>^FS^XZ", "A^XA~JR", "A^XA~JR"},
        {"a field's end and a box", texto + "^FD<<NOME>>^FS^XZ", "x^FS^FO0,0^GB800,800,800^FS",
         "x^FS^FO0,0^GB800,800,800^FS"},
        {"escapes of its own", texto + "^FD<<NOME>>^FS^XZ", "_5E^_7E~", "_5E^_7E~"},
        {"template data with _", texto + "^FDlote_1 <<NOME>>^FS^XZ", "~JR^", "lote_1 ~JR^"},
        {"a value with _ only", texto + "^FDa_<<NOME>>^FS^XZ", "b_c", "a_b_c"},
        {"the template's ^FH", texto + "^FH^FDx_5F<<NOME>>^FS^XZ", "a_b^c", "x_a_b^c"},
        {"an indicator of its own", texto + "^FH\\^FDx\\5F<<NOME>>^FS^XZ", "a\\b^c_", "x_a\\b^c_"},
        {"^CC changed the prefix", "^XA^CC+" "+FO10,10+A0N,30,30+FD<<NOME>>+FS+XZ", "a+XZb^c~d",
         "a+XZb^c~d"},
        {"~CT changed the control prefix", "^XA~CT#" + texto.mid(3) + "^FD<<NOME>>^FS^XZ",
         "x#JRy~z^", "x#JRy~z^"},
        {"~CC changed the prefix", "^XA~CC!" "!FO10,10!A0N,30,30!FD<<NOME>>!FS!XZ", "s!XZ^t",
         "s!XZ^t"},
        {"UTF-8 and accents", "^XA^CI28^FO10,10^A0N,30,30^FD<<NOME>>^FS^XZ", "São ^ João",
         "São ^ João"},
        {"two fields", texto + "^FD<<NOME>>^FS^FO10,60^A0N,30,30^FD<<NOME>>|<<NOME>>^FS^XZ",
         "~JR", "~JR"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString zpl = preenche(c.modelo, c.valor);
        const labels::ZplResult r = labels::renderZpl(zpl.toUtf8());
        ASSERT_EQ(r.etiquetas.size(), 1) << zpl.toStdString();
        EXPECT_TRUE(r.naoSuportados.isEmpty()) << r.naoSuportados.join(' ').toStdString();
        EXPECT_TRUE(r.avisos.isEmpty()) << r.avisos.join('\n').toStdString();
        const QList<labels::ZplField> &campos = r.etiquetas.first().campos;
        ASSERT_FALSE(campos.isEmpty()) << zpl.toStdString();
        EXPECT_EQ(campos.first().dados, c.impresso) << zpl.toStdString();
        for (const labels::ZplField &f : campos)
            EXPECT_EQ(f.comando, QStringLiteral("^FD")) << zpl.toStdString();
    }
}

// The "<<UNICODE NAME>>" form is field data as well, once decoded.
TEST(ZplFieldData, UnicodeValuesAreFieldDataToo)
{
    // "A^XA~JR" as UTF-16, low byte first.
    const QString hexa = QStringLiteral("41005E00580041007E004A005200");
    bool unicode = false;
    const QString zpl = TParametrosEtiquetaList::PreencherModelo(
        QStringLiteral("^XA^CI28^FO10,10^A0N,30,30^FD<<UNICODE HEX>>^FS^XZ"),
        {{QStringLiteral("HEX"), hexa}}, unicode);
    EXPECT_TRUE(unicode);
    const labels::ZplResult r = labels::renderZpl(zpl.toUtf8());
    ASSERT_EQ(r.etiquetas.size(), 1) << zpl.toStdString();
    EXPECT_TRUE(r.naoSuportados.isEmpty()) << r.naoSuportados.join(' ').toStdString();
    ASSERT_EQ(r.etiquetas.first().campos.size(), 1);
    EXPECT_EQ(r.etiquetas.first().campos.first().dados, QStringLiteral("A^XA~JR"));
}

// A value where no field data takes it (a command's parameter, between commands) cannot be
// escaped: it loses its prefixes, and the label keeps its commands.
TEST(ZplFieldData, ValuesOutsideFieldDataLoseTheirPrefixes)
{
    const struct {
        QString modelo;
        QString valor;
        QString esperado;
    } casos[] = {
        {"^XA^FO<<NOME>>,10^FDok^FS^XZ", "20^XZ~JR", "^XA^FO20XZJR,10^FDok^FS^XZ"},
        {"^XA<<NOME>>^XZ", "^XA~JR^FDa", "^XAXAJRFDa^XZ"},
        {"^XA^FDa^FS<<NOME>>^XZ", "~JR", "^XA^FDa^FSJR^XZ"},
        {"^XA^FXcomentário <<NOME>>^FS^XZ", "^XZ", "^XA^FXcomentário XZ^FS^XZ"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(preenche(c.modelo, c.valor), c.esperado) << c.modelo.toStdString();
}

// Ordinary values leave the template's bytes as they were; escapes only where needed.
TEST(ZplFieldData, OnlyTheFieldsThatNeedEscapesChange)
{
    EXPECT_EQ(preenche(QStringLiteral("^XA^FD<<NOME>>^FS^FD_<<NOME>>^FS^XZ"), QStringLiteral("Peça 1_2")),
              QStringLiteral("^XA^FDPeça 1_2^FS^FD_Peça 1_2^FS^XZ"));
    EXPECT_EQ(preenche(QStringLiteral("^XA^FDa_<<NOME>>^FS^FDb_^FS^XZ"), QStringLiteral("~")),
              QStringLiteral("^XA^FH_^FDa_5F_7E^FS^FDb_^FS^XZ"));
    // With "_" as the prefix the indicator put in is another character.
    EXPECT_EQ(labels::joinZplData({{QStringLiteral("^XA^CC__FD"), false},
                                   {QStringLiteral("a_b"), true},
                                   {QStringLiteral("_FS_XZ"), false}}),
              QStringLiteral("^XA^CC__FH\\_FDa\\5Fb_FS_XZ"));
}
