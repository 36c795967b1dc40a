#pragma once

#include "ui/framework/TF_PesquisaGlobal2.h"

namespace ui {

// An older search dialog of the family: as TF_PesquisaGlobal2 with the comparison list of
// TF_PesquisaGlobal5Report, an optional sort column, and a ROWID column kept out of sight.
class TF_PesquisaGlobal5 : public TF_PesquisaGlobal2 {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(db::Connection *database = nullptr, QWidget *parent = nullptr);

    // `orderField`: 1-based column to sort by; 0 keeps the statement's own order.
    bool Open(const QString &sql, int resultField, QVariant &result, int orderField = 0,
              pgStyle style = pgStyle::pgWordSearch, int defaultOperator = 3, int defaultField = 1);
};

} // namespace ui
