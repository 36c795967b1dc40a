#pragma once

#include <QString>

namespace ui {

// The pieces the search dialogs build a search condition from. The typed text never becomes part
// of the statement: it is bound as :WORD_SEARCH.
struct SearchCondition {
    enum class CaseMode { Upper, Lower, Identical };

    static const QString &parameterName(); // "WORD_SEARCH"

    // A result column's name, as the database layer reports it, written as a quoted identifier
    // of the real column: a name without lower-case letters stands for an unquoted (lower-case)
    // name, any other is taken as it is; embedded quotes are doubled.
    static QString identifier(const QString &fieldName);

    // The column side of the comparison: UPPER/LOWER of the column as text, or the column itself
    // (as text for LIKE comparisons, which PostgreSQL does not apply to numbers or dates).
    static QString columnExpression(const QString &fieldName, CaseMode mode, bool like);

    // The comparison (" LIKE :WORD_SEARCH", " >= :WORD_SEARCH") and the value to bind, from the
    // operator's caption ("Contendo", "Iniciado", "Finalizado", "=", "<", ...) and the text,
    // trimmed of blanks and put in the case of the mode.
    struct Predicate {
        QString sql;
        QString value;
        bool like = false;
    };
    static Predicate predicate(const QString &operador, const QString &valor, CaseMode mode);

    // What the comparison list shows for an operator in the current language; the operator
    // itself ("Contendo", ">=") stays the item's data and is what predicate() takes.
    static QString operatorCaption(const QString &operador);
};

} // namespace ui
