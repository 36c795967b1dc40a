#pragma once

#include "ui/framework/TF_PesquisaGlobal5Report.h"

namespace ui {

// An older search dialog of the family: the word search of TF_PesquisaGlobal5Report (its
// comparison list starting with "Contendo") without the active flag or multiple selection; it
// returns one column of the chosen row, and a click on a column title sorts by that column.
class TF_PesquisaGlobal2 : public TF_PesquisaGlobal5Report {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(db::Connection *database = nullptr, QWidget *parent = nullptr);

    // Shows the rows of `sql`; true when a row was chosen, its column `resultField` (1-based)
    // then in `result` (null otherwise).
    bool Open(const QString &sql, int resultField, QVariant &result, pgStyle style = pgStyle::pgWordSearch,
              int defaultOperator = 1, int defaultField = 1);

    static const QStringList &operadores2();

protected:
    bool abrir(const QString &sql, int resultField, QVariant &result, pgStyle style, int defaultOperator,
               int defaultField, const QString &orderBy);
};

} // namespace ui
