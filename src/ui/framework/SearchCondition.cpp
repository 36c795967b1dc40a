/*
 * Turns a column name, an operator and typed text into the two sides of an SQL comparison.
 * columnExpression() writes the left side and predicate() the right side with the value to bind.
 * Both need the same CaseMode, since one changes the case of the column and the other that of the
 * text, and the predicate's like flag tells which form of column is needed.
 */
#include "ui/framework/SearchCondition.h"

#include <QCoreApplication>
#include <QStringList>

namespace ui {

namespace {
// The worded operators; the comparison signs read the same in every language.
const char *const operadoresComTexto[] = {
    QT_TRANSLATE_NOOP("SearchCondition", "Contendo"),
    QT_TRANSLATE_NOOP("SearchCondition", "Iniciado"),
    QT_TRANSLATE_NOOP("SearchCondition", "Finalizado"),
};
} // namespace

QString SearchCondition::operatorCaption(const QString &operador)
{
    // The stored operator is the untranslated source text, so it doubles as the translation key;
    // comparison signs match nothing here and come back unchanged.
    for (const char *texto : operadoresComTexto)
        if (operador == QLatin1String(texto))
            return QCoreApplication::translate("SearchCondition", texto);
    return operador;
}

const QString &SearchCondition::parameterName()
{
    static const QString name = QStringLiteral("WORD_SEARCH");
    return name;
}

QString SearchCondition::identifier(const QString &fieldName)
{
    bool hasLower = false;
    for (QChar c : fieldName)
        hasLower = hasLower || c.isLower();
    // NOME becomes "nome", while Nome keeps its capital and becomes "Nome", because quoting makes
    // PostgreSQL match case exactly.
    QString name = hasLower ? fieldName : fieldName.toLower();
    name.replace(u'"', QStringLiteral("\"\""));
    return u'"' + name + u'"';
}

QString SearchCondition::columnExpression(const QString &fieldName, CaseMode mode, bool like)
{
    const QString column = identifier(fieldName);
    switch (mode) {
    case CaseMode::Upper:
        return QStringLiteral("UPPER(CAST(%1 AS text))").arg(column);
    case CaseMode::Lower:
        return QStringLiteral("LOWER(CAST(%1 AS text))").arg(column);
    case CaseMode::Identical:
        break;
    }
    // Without LIKE the bare column keeps its own type in the comparison.
    return like ? QStringLiteral("CAST(%1 AS text)").arg(column) : column;
}

SearchCondition::Predicate SearchCondition::predicate(const QString &operador, const QString &valor,
                                                      CaseMode mode)
{
    QString text = valor.trimmed();
    if (mode == CaseMode::Upper)
        text = text.toUpper();
    else if (mode == CaseMode::Lower)
        text = text.toLower();
    const QString parameter = u':' + parameterName();
    // With mode Upper, " ana " is bound as %ANA%; blank text gives %%, which matches any non-null
    // text.
    if (operador == QLatin1String("Contendo"))
        return {QStringLiteral(" LIKE ") + parameter, u'%' + text + u'%', true};
    if (operador == QLatin1String("Iniciado"))
        return {QStringLiteral(" LIKE ") + parameter, text + u'%', true};
    if (operador == QLatin1String("Finalizado"))
        return {QStringLiteral(" LIKE ") + parameter, u'%' + text, true};
    static const QStringList operators{"=", "<", "<=", ">", ">=", "<>"};
    // Only the dialog's own fixed list reaches here; anything else compares for equality.
    const QString op = operators.contains(operador) ? operador : QStringLiteral("=");
    return {u' ' + op + u' ' + parameter, text, false};
}

} // namespace ui
