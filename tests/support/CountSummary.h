#pragma once

#include "TestDatabase.h"

#include <QString>

namespace testsupport {

// The counts stored for a purchase conference as one line, "material=quantity" by material and
// '-' for a row not counted yet: a whole count compares in one assertion.
inline QString countSummary(int conferenceId)
{
    return scalar(QStringLiteral("SELECT string_agg(codigo_material || '=' || "
                                 "COALESCE(quantidade_conferida::text, '-'), ' ' ORDER BY codigo_material) "
                                 "FROM norax_mat.item_conferencia_fisica_oc WHERE id_conferencia_fisica_oc = %1")
                      .arg(conferenceId));
}

} // namespace testsupport
