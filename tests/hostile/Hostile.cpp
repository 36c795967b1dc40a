/*
 * Supplies the hostile values, sends them to an editor as key events or through the clipboard, and
 * checks that the database came through intact. preparaCanario must run first, because it creates
 * the SQL function that estado reads; the caller then keeps an estado() snapshot from before the
 * input. digitaNaCelula opens a cell, passes its editor to digita and returns the text actually
 * shown, which can differ from what was sent. confereIntacto takes a second snapshot and compares
 * it with the first, minus the permitted tables.
 */
#include "Hostile.h"

#include "TestDatabase.h"
#include "KeyboardUser.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

namespace hostile {

const QList<Valor> &valores()
{
    // In "controles" the literal is split after \x7f because the following d would otherwise be
    // read as another hex digit.
    static const QList<Valor> lista = {
        {"vazio", QString()},
        {"brancos", QStringLiteral("     ")},
        {"dezMilLetras", QString(10000, u'M')},
        {"dezMilDigitos", QString(10000, u'9')},
        {"dropTable", QStringLiteral("'; DROP TABLE public.hostil_canario; --")},
        {"updateCanario", QStringLiteral("1'); UPDATE public.hostil_canario SET texto = 'x'; --")},
        {"cifroes", QStringLiteral("$$; DELETE FROM public.hostil_canario; $$")},
        {"parametro", QStringLiteral(":NAME :1 $1 ?")},
        {"barraAspas", QStringLiteral("\\' OR 1=1 --")},
        {"aspasDuplas", QStringLiteral("\"hostil_canario\"\"")},
        {"controles", QStringLiteral("a\tb\r\nc\x1b[2J\x7f" "d"), true},
        {"nul", QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("cd"), true},
        {"naoLatino", QStringLiteral("Ωμέγα мясо 肉 🐄")},
        {"negativo", QStringLiteral("-5")},
        {"e308", QStringLiteral("1e308")},
        {"vinteNoves", QStringLiteral("99999999999999999999")},
        {"doisA31", QStringLiteral("2147483648")},
        {"doisA63", QStringLiteral("9223372036854775808")},
        {"fracaoVirgula", QStringLiteral("1,5")},
        {"fracaoPonto", QStringLiteral("2.75")},
    };
    return lista;
}

// GoogleTest needs these names unique and free of spaces or punctuation, which binds every `nome`
// added to the list.
std::string nome(const ::testing::TestParamInfo<Valor> &info) { return info.param.nome; }

void digita(QWidget *editor, const Valor &valor)
{
    if (valor.colado) {
        QApplication::clipboard()->setText(valor.texto);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QApplication::processEvents();
        return;
    }
    const QString &t = valor.texto;
    // An empty value sends no key at all, so the editor keeps what it held when opened.
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t.at(i).unicode() < 0x80) {
            QTest::keyClick(editor, char(t.at(i).unicode()));
            continue;
        }
        // A character outside the basic plane is one key event, as an input method sends it.
        const qsizetype n = t.at(i).isHighSurrogate() && i + 1 < t.size() ? 2 : 1;
        // The emoji is a surrogate pair: n is 2 and i moves on by 2 in total. A lone high
        // surrogate at the end gives n = 1.
        const QString texto = t.mid(i, n);
        i += n - 1;
        QTest::sendKeyEvent(QTest::Press, editor, Qt::Key_unknown, texto, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, editor, Qt::Key_unknown, texto, Qt::NoModifier);
    }
    QApplication::processEvents();
}

QString digitaNaCelula(QAbstractItemView &grid, const QModelIndex &celula, const Valor &valor)
{
    // Opened and selected as for any typing; the hostile value then goes in as it must.
    QWidget *editor = uitest::KeyboardUser::digitaSemSair(grid, celula, QString());
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value; a null
    // editor falls through to the empty return.
    EXPECT_NE(editor, nullptr);
    auto *linha = qobject_cast<QLineEdit *>(editor);
    if (!linha)
        return {};
    digita(editor, valor);
    return linha->text();
}

void preparaCanario()
{
    // Safe to repeat before each test: the upsert and the delete bring the table back to its
    // single row. Sorting by row text keeps physical row order out of the digest, and regclass
    // already quotes names, hence %s.
    testsupport::exec(QStringLiteral(R"(
CREATE TABLE IF NOT EXISTS public.hostil_canario (id int PRIMARY KEY, texto text NOT NULL);
INSERT INTO public.hostil_canario VALUES (1, 'intacto') ON CONFLICT (id) DO UPDATE SET texto = 'intacto';
DELETE FROM public.hostil_canario WHERE id <> 1;
CREATE OR REPLACE FUNCTION public.hostil_estado() RETURNS TABLE (tabela text, resumo text)
LANGUAGE plpgsql AS $f$
DECLARE t record;
BEGIN
  FOR t IN SELECT c.oid::regclass AS r FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
            WHERE c.relkind IN ('r', 'p') AND (n.nspname LIKE 'norax%' OR n.nspname = 'public')
  LOOP
    tabela := t.r::text;
    EXECUTE format('SELECT md5(coalesce(string_agg(x::text, chr(10) ORDER BY x::text), '''')) FROM %s x', t.r)
      INTO resumo;
    RETURN NEXT;
  END LOOP;
END $f$;
)"));
}

QString estado()
{
    return testsupport::scalar(QStringLiteral(
        "SELECT string_agg(tabela || '=' || resumo, chr(10) ORDER BY tabela) FROM public.hostil_estado()"));
}

void confereIntacto(const QString &antes, const QStringList &podemMudar)
{
    EXPECT_EQ(testsupport::scalar(QStringLiteral(
                  "SELECT string_agg(id || ':' || texto, ',') FROM public.hostil_canario")),
              QStringLiteral("1:intacto"));
    // Each line is cut at its first "=", so "norax_mat.ordem_compra=<digest>" is matched by table
    // name. A table created or dropped in between also fails, as an extra or absent line.
    const QStringList linhasAntes = antes.split(u'\n');
    const QStringList linhasDepois = estado().split(u'\n');
    auto semPermitidas = [&podemMudar](const QStringList &linhas) {
        QStringList resto;
        for (const QString &linha : linhas)
            if (!podemMudar.contains(linha.section(u'=', 0, 0)))
                resto << linha;
        return resto;
    };
    EXPECT_EQ(semPermitidas(linhasDepois).join(u'\n').toStdString(),
              semPermitidas(linhasAntes).join(u'\n').toStdString());
}

} // namespace hostile
