/*
 * Maps an outcome's kind to a dialog and to the go-on answer; Ok shows nothing, and only a
 * question's answer comes from the user.
 */
#include "conference/OutcomeDialogs.h"

#include "ui/framework/Dialogs.h"

bool showOutcome(const model::Outcome &outcome)
{
    using Kind = model::Outcome::Kind;
    switch (outcome.kind) {
    case Kind::Ok:
        return true;
    case Kind::Refused:
        ui::dialogs().warning(outcome.message);
        return false;
    case Kind::Error:
        ui::dialogs().error(outcome.message);
        return false;
    case Kind::Question:
        return ui::dialogs().question(outcome.message);
    case Kind::Warning:
        ui::dialogs().warning(outcome.message);
        return true;
    case Kind::Information:
        ui::dialogs().information(outcome.message);
        return true;
    }
    // Reached only by a value outside the listed kinds, which stops the action.
    return false;
}
